#pragma once
#include <QDialog>

class QCheckBox;
class QPushButton;
class TDBGrid;

// "打开项目": the project list, from which projects are created, edited, deleted and opened.
class TfrmProject : public QDialog {
  Q_OBJECT
public:
  explicit TfrmProject(QWidget* owner = nullptr);

  TDBGrid* dbgrdhProject;
  QCheckBox* chkDisplayAll;
  QPushButton* sbtnNew;
  QPushButton* sbtnEdit;
  QPushButton* sbtnDelete;
  QPushButton* sbtnOpen;
  QPushButton* sbtnCancel;

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void chkDisplayAllClick();
  void sbtnNewClick();
  void sbtnEditClick();
  void sbtnDeleteClick();
  void sbtnOpenClick();
  bool FShown = false;
};
