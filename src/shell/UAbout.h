#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

// "关于": product title and version, and the switch for the update check at start.
class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* owner = nullptr);

  bool OnFormShow = false; // set while the box loads its check box from the configuration

  QWidget* sPnl;
  QLabel* tsimgICON;
  QLabel* lblTitle;
  QLabel* lblSlogan;
  QLabel* lblVersion;
  QLabel* lblVersionTxt;
  QCheckBox* schkbxCheckUpdate;
  QPushButton* sbtnOK;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void schkbxCheckUpdateClick();
  bool FShown = false;
};
