#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;

// "薪酬项目": edits the current row of the project data set, a new one (EditMod 3) or an existing
// one (EditMod 4); the mode is handed on as the save action.
class TfrmProjectEdit : public QDialog {
  Q_OBJECT
public:
  explicit TfrmProjectEdit(QWidget* owner = nullptr);

  int EditMod = 4;

  QGroupBox* grpBasic;
  TDBEdit* edtName;
  TDBComboBox* tscbbLevels;
  TDBComboBox* tscbbMidLevels;
  TDBLookupComboBox* tsdblkcbbIndusCls;
  TDBLookupComboBox* tsdblkcbbIndustries;
  TDBComboBox* cbbVersion;
  TDBComboBox* cbbPosEv;
  TDBMemo* tsdbMmoDescription;
  TDBCheckBox* dbchckbxhHide;
  // a new project only: save it as the complete sample engagement
  QCheckBox* chkSample;
  QPushButton* sbtnSave;
  QPushButton* sbtnCancel;

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void sbtnSaveClick();
  void SaveSample();
  void IndusClsChange();
  bool FShown = false;
};
