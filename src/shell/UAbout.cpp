/*
 * Builds the fixed-size about box by hand with absolute positions. The version text and the check
 * box are filled only on the first show. After that, each change the user makes to the check box
 * is written straight to the configuration as LiveUpdate / OnStartCheck.
 */
#include "shell/UAbout.h"

#include "core/UDMSys.h"
#include "shell/Artwork.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("关于"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(412, 276);
  setStyleSheet(QStringLiteral("TAboutBox { background: white; }"));

  sPnl = new QWidget(this);
  sPnl->setObjectName(QStringLiteral("sPnl"));
  sPnl->setGeometry(0, 0, 412, 225);
  sPnl->setAttribute(Qt::WA_StyledBackground);
  sPnl->setStyleSheet(QStringLiteral("#sPnl { background: white; border-bottom: 1px solid #C9DAEE; }"));

  tsimgICON = new QLabel(sPnl);
  tsimgICON->setObjectName(QStringLiteral("tsimgICON"));
  tsimgICON->setGeometry(16, 24, 50, 50);
  tsimgICON->setPixmap(TArtwork::AppIcon(50));

  lblTitle = new QLabel(QStringLiteral("Tavro薪酬设计软件"), sPnl);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont title = font();
  title.setPixelSize(20);
  title.setBold(true);
  lblTitle->setFont(title);
  lblTitle->move(80, 24);
  lblTitle->adjustSize();

  lblSlogan = new QLabel(QStringLiteral("薪酬体系怎么定，一套流程走完"), sPnl);
  lblSlogan->setObjectName(QStringLiteral("lblSlogan"));
  QFont slogan = font();
  slogan.setPixelSize(14);
  lblSlogan->setFont(slogan);
  lblSlogan->move(80, 54);
  lblSlogan->adjustSize();

  QFont bold = font();
  bold.setBold(true);
  lblVersion = new QLabel(QStringLiteral("软件版本："), sPnl);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblVersion->setFont(bold);
  lblVersion->move(16, 98);
  lblVersion->adjustSize();
  lblVersionTxt = new QLabel(sPnl);
  lblVersionTxt->setObjectName(QStringLiteral("lblVersionTxt"));
  lblVersionTxt->setFont(bold);
  // The version text starts 4 pixels right of the label as sized for the bold font, but never left
  // of x 87, so a narrow label still lines up.
  lblVersionTxt->setGeometry(qMax(87, lblVersion->geometry().right() + 4), 98, 200, lblVersion->height());

  schkbxCheckUpdate = new QCheckBox(QStringLiteral("自动更新"), sPnl);
  schkbxCheckUpdate->setObjectName(QStringLiteral("schkbxCheckUpdate"));
  schkbxCheckUpdate->move(16, 192);
  schkbxCheckUpdate->adjustSize();

  sbtnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
  sbtnOK->setObjectName(QStringLiteral("sbtnOK"));
  sbtnOK->setGeometry(328, 240, 75, 25);
  sbtnOK->setDefault(true);

  connect(schkbxCheckUpdate, &QCheckBox::toggled, this, &TAboutBox::schkbxCheckUpdateClick);
  connect(sbtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show loads values; showing the box again after it was hidden keeps what the
  // user set.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TAboutBox::FormShow() {
  lblVersionTxt->setText(DMSys->BuildVersion);
  // setChecked emits toggled only when the state changes, and the toggled handler writes the
  // configuration. The flag turns that handler into a no-op while loading, and the guard clears
  // the flag again even if setChecked throws.
  OnFormShow = true;
  auto done = qScopeGuard([this] { OnFormShow = false; });
  schkbxCheckUpdate->setChecked(DMSys->OnStartCheckUpdate);
}

void TAboutBox::schkbxCheckUpdateClick() {
  if (OnFormShow) return;
  // Saved as the text 1 or 0 at every toggle, without waiting for OK.
  DMSys->SaveIniValue(QStringLiteral("LiveUpdate"), QStringLiteral("OnStartCheck"), schkbxCheckUpdate->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}
