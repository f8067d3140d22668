#pragma once
#include <QDialog>
#include <QList>

class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;
class TSalStdGrid;

// "薪酬标准": the current project's salary standard, one row per grade and one column per step,
// edited in place and saved back; its toolbar opens the calculation, the import and the curve.
class TfrmSalStd : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSalStd(QWidget* owner = nullptr);

  // Reloads the data set and rebuilds the header and the cells from the database.
  void RefreshSalStdGrid();
  int SalStdLevels() const; // the step columns the grid was last built with

  QToolBar* tlbSalStd;
  QToolButton* btnExport;
  QToolButton* btnImport;
  QToolButton* btnCurve;
  QToolButton* btnSave;
  QToolButton* btnExit;
  TSalStdGrid* advstrgrdSalStd;
  QStatusBar* tstsbrSalStd;
  QList<QLabel*> StatusPanels; // "挡位", levels, "中档", centre step, empty

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void ShowSalStdData();
  void BuildSalStdHeader();
  void FillSalStdGrid();
  void FitWidthToColumns();
  void btnExportClick();
  void btnImportClick();
  void btnCurveClick();
  void btnSaveClick();
  void btnExitClick();
  int FSalStdLevels = 5;
  bool FShown = false;
};
