#pragma once
#include <QDialog>
#include <QList>
#include <QVariant>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class TDBComboBox;
class TDBEdit;
class TDBGridColumn;
class TDBGridExport;
class TPosEvalGrid;

// "职位评估": the positions of the current project typed, rated, graded, deleted and exported in
// one grid, under the organisation-size group. In scored mode every rating typed is scored at
// once; in hand-graded mode the ratings are hidden and the grade is typed.
class TfrmPosEval : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPosEval(QWidget* owner = nullptr);
  ~TfrmPosEval() override;

  QToolBar* sToolBar;
  QToolButton* btnDelPosting;
  QToolButton* btnCalcPosition;
  QToolButton* btnMatrix;
  QToolButton* btnExport;
  QToolButton* btnPERefresh;
  QToolButton* btnExit;

  QGroupBox* grpOrgScale;
  TDBComboBox* cbbOrgClass;
  QLabel* lblOrgType;
  TDBEdit* edtOrgAmt;
  QPushButton* sbtnCurrConvert;
  TDBEdit* edtStaffs;
  TDBEdit* sDBEdtOrgSize;
  QPushButton* btnSaveOrgScale;

  TPosEvalGrid* dbgrdhPosting;
  QStatusBar* sStatusBar;
  QList<QLabel*> sStatusPanels; // "岗位总数", the count, "当前项目", the project's name

  bool Inited() const; // the set-up on show has finished
  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void ShowPositionCount(int count);
  void FinishGridEdit(); // the open cell editor stored, an untouched new row dropped
  void cbbOrgClassChange();
  void sBBtn1Click();
  void sbtnCurrConvertClick();
  void dbgrdhPostingColumnsUpdateData(TDBGridColumn& column, QVariant& value, bool& handled);
  void btnDelPostingClick();
  void btnCalcPositionClick();
  void btnMatrixClick();
  void btnExportClick();
  void btnPERefreshClick();
  void btnExitClick();

  bool CtrlInited = false;
  bool FShown = false;
  std::unique_ptr<TDBGridExport> FExportGrid;
};
