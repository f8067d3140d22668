#pragma once
#include "core/UDMSys.h"
#include "placement/StaffCsvFile.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

// "薪酬数据导入": the six-page wizard that brings a staff salary file into the current project,
// then matches and places the rows as the options say. The caller reads ImportSuccess after exec().
class TfrmSalaryColMap : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSalaryColMap(QWidget* owner = nullptr);

  int RowCount = 0;
  int ColumnCount = 0;
  int StepIndex = 0;
  bool ImportSuccess = false;
  QString ErrMsg;

  void ShowStep(int Step);
  // Loads a file as "浏览(&B)" does after the dialog; why a file cannot be read is shown at once.
  void ChooseFile(const QString& FileName);
  // The choices of pages 0-2 as the import takes them.
  TDMSys::TSalaryImportOptions ImportOptions() const;

  QLabel* lblTitle;
  QLabel* imgSide;
  QStackedWidget* stkSteps;
  QWidget* pnlStep0;
  QWidget* pnlStep1;
  QWidget* pnlStep2;
  QWidget* pnlStep3;
  QWidget* pnlStep4;
  QWidget* pnlStep5A;
  QWidget* pnlStep5B;
  QPushButton* btnPrior;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  // page 0
  QLineEdit* edtFileName;
  QPushButton* btnBrowse;
  QLabel* imgSample;
  QLabel* lblSheet;
  QComboBox* cbbSheet; // the sheets of a workbook; hidden for a text file
  // page 1
  QComboBox* cbbCode;
  QComboBox* cbbName;
  QComboBox* cbbDept;
  QComboBox* cbbPosition;
  QComboBox* cbbSalary;
  QComboBox* cbbStartRow;
  QLineEdit* edtStaffClass;
  QTableWidget* grdPreview; // the first rows of the file under their column numbers
  // page 2
  QCheckBox* chkAppend;
  QCheckBox* chkAutoMatch;
  QComboBox* cbbMatchMode;
  QCheckBox* chkCalcSal;
  // page 3
  QPlainTextEdit* mmoConfirm;
  // page 4
  QProgressBar* pbImport;
  QLabel* lblProgress;
  // page 5
  QLabel* lblImportCount;
  QLabel* lblDeptCount;
  QLabel* lblPosCount;
  QLabel* lblCalcCount;
  QLabel* lblError;

  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* BuildStep0();
  QWidget* BuildStep1();
  QWidget* BuildStep2();
  QWidget* BuildStep3();
  QWidget* BuildStep4();
  QWidget* BuildStep5A();
  QWidget* BuildStep5B();
  void btnNextClick();
  void btnPriorClick();
  void btnBrowseClick();
  void FillColumnCombos();
  void FillPreview();
  void LoadChosenFile();
  void FillConfirmation();
  void RunImport();
  void ShowResult();
  TStaffCsvFile FCsvRows;
  bool FRunning = false;
};
