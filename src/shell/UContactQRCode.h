#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

// "请扫Q群二维码": the QR code for joining the users' chat group.
class TfrmContactQRCode : public QDialog {
  Q_OBJECT
public:
  explicit TfrmContactQRCode(QWidget* owner = nullptr);

  // The address the code leads to: the users' group page beside the help pages.
  static QString GroupAddress();

  QGroupBox* grpQRCode;
  QLabel* imgQRCode;
  QPushButton* sbtnCancel;
};
