/*
 * Shows a fixed-size dialog holding one picture, drawn by TArtwork from the group address at
 * 430×592, and a cancel button that rejects the dialog.
 */
#include "shell/UContactQRCode.h"

#include "core/UDMSys.h"
#include "shell/Artwork.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

TfrmContactQRCode::TfrmContactQRCode(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmContactQRCode"));
  setWindowTitle(QStringLiteral("请扫Q群二维码"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(434, 651);

  grpQRCode = new QGroupBox(this);
  grpQRCode->setObjectName(QStringLiteral("grpQRCode"));
  grpQRCode->setGeometry(0, 0, 434, 609);
  grpQRCode->setStyleSheet(QStringLiteral("QGroupBox { margin-top: 0px; padding-top: 0px; background: white; }"));
  imgQRCode = new QLabel(grpQRCode);
  imgQRCode->setObjectName(QStringLiteral("imgQRCode"));
  imgQRCode->setGeometry(2, 8, 430, 592);
  imgQRCode->setPixmap(TArtwork::ContactPicture(GroupAddress(), QSize(430, 592)));

  sbtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  sbtnCancel->setObjectName(QStringLiteral("sbtnCancel"));
  sbtnCancel->setGeometry(348, 619, 75, 25);
  connect(sbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmContactQRCode::GroupAddress() {
  // With DMSys null, the empty text gives no host, so the built-in address is used.
  const QUrl help(DMSys ? DMSys->HelpURL : QString());
  // The path is absolute, so resolving replaces the whole path of the help address and keeps only
  // its scheme, host and port.
  if (help.isValid() && !help.host().isEmpty()) return help.resolved(QUrl(QStringLiteral("/community/qq-group"))).toString();
  return QStringLiteral("https://tavro.example.com/community/qq-group");
}
