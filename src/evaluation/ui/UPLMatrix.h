#pragma once
#include <QDialog>

class QToolBar;
class QToolButton;
class TStringGrid;

// "职位职级矩阵": the positions of the current project by grade (rows, highest first) and
// department (columns), built once when the window opens; it can be exported to a workbook.
class TfrmPLMatrix : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPLMatrix(QWidget* owner = nullptr);

  QToolBar* sToolBar;
  QToolButton* btnExport;
  QToolButton* btnExit;
  TStringGrid* AdvStrGrdMatrix;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void FitCells(); // centred, and every column and row as large as its texts
  void btnExportClick();
  bool FShown = false;
};
