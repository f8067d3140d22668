#pragma once
#include <QDialog>

class QPushButton;
class TDBGrid;

// "部门设置": the departments of the open project, typed straight into the grid.
class TfrmDept : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDept(QWidget* owner = nullptr);

  TDBGrid* dbgrdhDept;
  QPushButton* sbtnDelete;
  QPushButton* sbtnCancel;

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void sbtnDeleteClick();
  bool FShown = false;
};
