#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBGrid;

// The grid's find dialog: finds the next cell whose text contains what was typed.
class TGridFindDialog : public QDialog {
  Q_OBJECT
public:
  explicit TGridFindDialog(TDBGrid* grid);

  QLineEdit* edtFind;
  QCheckBox* chkCase;
  QPushButton* btnFindNext;
  QPushButton* btnClose;
  QLabel* lblResult;

private:
  void FindNext();
  TDBGrid* FGrid;
};
