#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TDBComboBox;

// "计算规则": the placement rules with their descriptions; the chosen one is stored in the project
// row by "保存(&S)" and discarded by "取消(&C)".
class TfrmCalcRule : public QDialog {
  Q_OBJECT
public:
  explicit TfrmCalcRule(QWidget* owner = nullptr);

  TDBComboBox* cbbCalcName;
  QPlainTextEdit* mmoDesc;
  QPushButton* btnSave;
  QPushButton* btnCancel;
  bool InitFormEnd = false;

  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void cbbCalcNameChange();
  void btnSaveClick();
};
