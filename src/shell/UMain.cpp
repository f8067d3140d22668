/*
 * The home screen's behaviour. The constructor lays labels over a fixed 840×599 background
 * picture. An event filter on the clickable labels turns hovering into a highlight image and a
 * left-button release inside a label into that label's click handler. The first show fills in the
 * help links, the version line and the project counts, and may reopen the last project. The
 * department, evaluation, standard, placement, report and analysis windows open only while a
 * project is open; ShowProject copies DMSys's project into the name and ID labels. Dragging in the
 * picture's top 100 pixels moves the frameless window.
 */
#include "shell/UMain.h"

#include "core/UDMSys.h"
#include "core/IUpdateChecker.h"
#include "platform/IUiServices.h"
#include "projects/ui/UDept.h"
#include "projects/ui/UProject.h"
#include "shell/Artwork.h"
#include "shell/AutoUpgrader.h"
#include "shell/UAbout.h"
#include "shell/UContactQRCode.h"
#include "shell/UHelp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <memory>

#include "evaluation/ui/UPosEval.h"
#include "placement/ui/USalEmpMatch.h"
#include "reports/ui/USalAnalysis.h"
#include "reports/ui/USalReport.h"
#include "salary_standard/ui/USalStd.h"

namespace {
// A feature window: created with the main window as owner, shown modally, freed when it closes.
template <typename TWindow> void ShowModal(QWidget* owner) {
  // exec runs the window's own event loop until the window is closed; the unique_ptr then deletes
  // it on return, so each opening builds a fresh window.
  auto window = std::make_unique<TWindow>(owner);
  window->exec();
}

// This is the precondition of the feature clicks below, and ShowProject shows "未选择" whenever it is
// false.
bool ProjectOpen() { return DMSys && !DMSys->ProjectID.isEmpty(); }
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("薪酬设计工具"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // The tiles below are placed by pixel coordinates over a picture of exactly this size, so a
  // different size would misplace them.
  setFixedSize(840, 599);
  QFont f = font();
  f.setPointSize(9);
  setFont(f);

  imgMain = new QLabel(this);
  imgMain->setObjectName(QStringLiteral("imgMain"));
  imgMain->setGeometry(0, 0, 840, 599);
  imgMain->setPixmap(TArtwork::Background());
  // The picture is filtered only for the window drag, in eventFilter's first branch, not for
  // clicks.
  imgMain->installEventFilter(this);

  advpicCtrl = new QLabel(this);
  advpicCtrl->setObjectName(QStringLiteral("advpicCtrl"));
  advpicCtrl->setPixmap(TArtwork::CtrlHighlight());
  advpicCtrl->resize(17, 17);
  advpicCtrl->hide();
  // Without this, the highlight raised over the hovered label would take the mouse, send Leave to
  // the label beneath and be hidden again at once.
  advpicCtrl->setAttribute(Qt::WA_TransparentForMouseEvents);
  advpicFunc = new QLabel(this);
  advpicFunc->setObjectName(QStringLiteral("advpicFunc"));
  advpicFunc->setPixmap(TArtwork::TileHighlight());
  advpicFunc->resize(73, 73);
  advpicFunc->hide();
  advpicFunc->setAttribute(Qt::WA_TransparentForMouseEvents);

  // Passing true installs the event filter, so these are the labels that highlight and react to
  // clicks; the info labels below pass false and stay inert.
  lblClose = MakeLabel(QStringLiteral("lblClose"), QRect(823, 0, 17, 17), true);
  lblClose->setToolTip(QStringLiteral("关闭"));
  lblMin = MakeLabel(QStringLiteral("lblMin"), QRect(805, 0, 17, 17), true);
  lblMin->setToolTip(QStringLiteral("最小化"));
  lblProject = MakeLabel(QStringLiteral("lblProject"), QRect(105, 224, 73, 73), true);
  lblDept = MakeLabel(QStringLiteral("lblDept"), QRect(105, 395, 73, 73), true);
  lblPosEva = MakeLabel(QStringLiteral("lblPosEva"), QRect(308, 308, 73, 73), true);
  lblSalStd = MakeLabel(QStringLiteral("lblSalStd"), QRect(305, 487, 73, 73), true);
  lblSalImp = MakeLabel(QStringLiteral("lblSalImp"), QRect(514, 395, 73, 73), true);
  lblSalReport = MakeLabel(QStringLiteral("lblSalReport"), QRect(677, 397, 73, 73), true);
  lblSalAnalysis = MakeLabel(QStringLiteral("lblSalAnalysis"), QRect(560, 495, 73, 73), true);

  lblPName = MakeLabel(QStringLiteral("lblPName"), QRect(104, 119, 230, 17), false);
  lblPID = MakeLabel(QStringLiteral("lblPID"), QRect(104, 140, 230, 17), false);
  lblPCount = MakeLabel(QStringLiteral("lblPCount"), QRect(432, 119, 140, 17), false);
  lblUPCount = MakeLabel(QStringLiteral("lblUPCount"), QRect(432, 140, 140, 17), false);
  for (QLabel* l : {lblPName, lblPID, lblPCount, lblUPCount}) {
    l->setText(QStringLiteral("未选择"));
    l->setStyleSheet(QStringLiteral("color: #1E4F8A;"));
  }
  // All four start as "未选择" from the loop; the two counts are then overwritten to show zero until
  // RefreshStatistics runs.
  lblPCount->setText(QStringLiteral("0 个"));
  lblUPCount->setText(QStringLiteral("0 个"));

  imgOpenPrj = MakeLabel(QStringLiteral("imgOpenPrj"), QRect(432, 160, 57, 17), true);
  imgOpenPrj->setPixmap(TArtwork::OpenProjectIcon());
  imgRefresh = MakeLabel(QStringLiteral("imgRefresh"), QRect(793, 163, 33, 33), true);
  imgRefresh->setPixmap(TArtwork::RefreshIcon());
  imgRefresh->setToolTip(QStringLiteral("刷新统计"));

  htmlblWebSite = new QLabel(this);
  htmlblWebSite->setObjectName(QStringLiteral("htmlblWebSite"));
  htmlblWebSite->setGeometry(606, 120, 187, 17);
  htmlblWebSite->setTextFormat(Qt::RichText);
  // "使用帮助" opens the guide shipped with the program; "在线帮助" the configured web address
  connect(htmlblWebSite, &QLabel::linkActivated, this, [this](const QString& link) {
    // "tavro:help" is an internal marker rather than a real address; any other link, which here
    // can only be the online help added in FormShow, goes to the system's browser.
    if (link == QLatin1String("tavro:help"))
      TfrmHelp::ShowHelp(this, QStringLiteral("index.html"));
    else
      QDesktopServices::openUrl(QUrl(link));
  });
  QFont bold = font();
  bold.setBold(true);
  htmlblWebSite->setFont(bold);

  tslblQRCode = MakeLabel(QStringLiteral("tslblQRCode"), QRect(672, 140, 100, 17), true);
  tslblQRCode->setText(QStringLiteral("QQ群扫码"));
  tslblQRCode->setStyleSheet(QStringLiteral("color: #1560D0; text-decoration: underline;"));
  tslblQRCode->adjustSize();

  lblAbout = MakeLabel(QStringLiteral("lblAbout"), QRect(779, 554, 60, 17), true);
  lblAbout->setText(QStringLiteral("关于软件"));
  lblAbout->setFont(bold);
  lblAbout->setStyleSheet(QStringLiteral("color: #1E4F8A;"));
  lblAbout->adjustSize();

  schkbxAutoOpenPrj = new QCheckBox(QStringLiteral("自动打开最新项目"), this);
  schkbxAutoOpenPrj->setObjectName(QStringLiteral("schkbxAutoOpenPrj"));
  schkbxAutoOpenPrj->setGeometry(8, 552, 127, 17);
  schkbxAutoOpenPrj->setFont(bold);
  schkbxAutoOpenPrj->setStyleSheet(QStringLiteral("QCheckBox { background: white; color: #1F2D3D; }"));
  schkbxAutoOpenPrj->adjustSize();
  // Keeps a width of at least 127 after adjustSize, with the height forced back to 17.
  schkbxAutoOpenPrj->resize(qMax(127, schkbxAutoOpenPrj->width()), 17);

  tslblVersion = MakeLabel(QStringLiteral("tslblVersion"), QRect(8, 582, 500, 17), true);
  tslblVersion->setFont(bold);
  tslblVersion->setStyleSheet(QStringLiteral("color: white;"));

  connect(schkbxAutoOpenPrj, &QCheckBox::toggled, this, &TfrmMain::schkbxAutoOpenPrjClick);
  // Centres the window on the primary screen's free area; with no screen the window stays where Qt
  // puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

// The translucent background lets the picture show through. Only labels made with hand get the
// pointing cursor and the filter, which is what makes a label clickable.
QLabel* TfrmMain::MakeLabel(const QString& name, const QRect& rect, bool hand) {
  auto* l = new QLabel(this);
  l->setObjectName(name);
  l->setGeometry(rect);
  l->setAttribute(Qt::WA_TranslucentBackground);
  if (hand) {
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
  }
  return l;
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // showEvent also runs when the window is restored after minimising; FShown makes FormShow run on
  // the first show only.
  if (FShown) return;
  FShown = true;
  FormShow();
}

// Reads DMSys without a null check, so the data module must exist before the window is first
// shown.
void TfrmMain::FormShow() {
  QString links = QStringLiteral("<a href=\"tavro:help\" style=\"color:#1560D0;\">使用帮助</a>");
  const QString online = TfrmHelp::OnlineHelpUrl(DMSys->HelpURL);
  // The address is HTML-escaped before it goes into href, so a quote or ampersand in HelpURL
  // cannot break the link markup.
  if (!online.isEmpty()) links += QStringLiteral("&nbsp;&nbsp;<a href=\"%1\" style=\"color:#1560D0;\">在线帮助</a>").arg(online.toHtmlEscaped());
  htmlblWebSite->setText(links);
  htmlblWebSite->setToolTip(online.isEmpty() ? QStringLiteral("打开随程序安装的使用帮助（任何窗口中按 F1 打开该窗口的说明）") : online);
  RefreshInterval = 60;
  tslblVersion->setText(QStringLiteral("程序版本：") + DMSys->BuildVersion + QStringLiteral("(单击这里获取最新程序)"));
  RefreshStatistics();
  if (DMSys->AutoOpenPrj) {
    // Without blocking signals, toggled would call schkbxAutoOpenPrjClick and write the setting
    // back to the ini file; the previous block state is restored rather than cleared.
    const bool blocked = schkbxAutoOpenPrj->blockSignals(true); // ticking it from the setting is no change by the user
    schkbxAutoOpenPrj->setChecked(true);
    schkbxAutoOpenPrj->blockSignals(blocked);
    // The project labels change only when the last project actually loads; otherwise they keep
    // "未选择".
    if (DMSys->LoadLastPrj()) ShowProject();
  }
}

void TfrmMain::RefreshStatistics() {
  int total = 0, monthly = 0;
  // Both counts start at 0 before GetProjectStatic is called to fill them by reference.
  DMSys->GetProjectStatic(total, monthly);
  lblPCount->setText(QString::number(total) + QStringLiteral(" 个"));
  lblUPCount->setText(QString::number(monthly) + QStringLiteral(" 个"));
  // imgRefreshClick measures its throttle interval from this time.
  LastRefreshDT = QDateTime::currentDateTime();
}

void TfrmMain::ShowProject() {
  lblPName->setText(ProjectOpen() ? DMSys->ProjectName : QStringLiteral("未选择"));
  lblPID->setText(ProjectOpen() ? DMSys->ProjectID : QStringLiteral("未选择"));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // The ini file is already written on each toggle; this only brings the in-memory flag up to
  // date.
  DMSys->AutoOpenPrj = schkbxAutoOpenPrj->isChecked();
  QWidget::closeEvent(event);
}

void TfrmMain::schkbxAutoOpenPrjClick() {
  DMSys->SaveIniValue(QStringLiteral("Configure"), QStringLiteral("AutoOpenProject"), schkbxAutoOpenPrj->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  // the picture's title band moves the frameless window
  if (watched == imgMain) {
    const QEvent::Type type = event->type();
    // Returning false on every path lets the picture go on handling its events normally.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(event); // only mouse events reach this cast
    // Only a press above y = 100 starts a drag. The offset is the cursor minus the window's
    // corner: with the cursor at (500,330) and the window at (400,300) it is (100,30), and a move
    // to (600,350) places the window at (500,320).
    if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton && me->position().y() < 100) {
      FDragging = true;
      FDragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
    } else if (type == QEvent::MouseMove && FDragging) {
      move(me->globalPosition().toPoint() - FDragOffset);
    } else if (type == QEvent::MouseButtonRelease) {
      // A release anywhere ends the drag, even below the title band.
      FDragging = false;
    }
    return false;
  }
  auto* label = qobject_cast<QLabel*>(watched);
  if (!label) return QWidget::eventFilter(watched, event);
  // tile and ctrl choose which highlight image to use; the other clickable labels, such as
  // imgOpenPrj or lblAbout, get no highlight.
  const bool tile = label == lblProject || label == lblDept || label == lblPosEva || label == lblSalStd || label == lblSalImp || label == lblSalReport ||
                    label == lblSalAnalysis;
  const bool ctrl = label == lblClose || label == lblMin;
  switch (event->type()) {
  case QEvent::Enter:
    if (tile) {
      advpicFunc->move(label->pos());
      advpicFunc->show();
      advpicFunc->raise();
    } else if (ctrl) {
      advpicCtrl->move(label->pos());
      advpicCtrl->show();
      advpicCtrl->raise();
    }
    break;
  case QEvent::Leave:
    if (tile) advpicFunc->hide();
    if (ctrl) advpicCtrl->hide();
    break;
  case QEvent::MouseButtonRelease: {
    auto* me = static_cast<QMouseEvent*>(event);
    // Both rect() and position() are in the label's own coordinates, so pressing on a label and
    // releasing outside it cancels the click.
    if (me->button() != Qt::LeftButton || !label->rect().contains(me->position().toPoint())) break;
    if (label == lblClose) lblCloseClick();
    else if (label == lblMin) lblMinClick();
    else if (label == lblProject || label == imgOpenPrj) lblProjectClick();
    else if (label == lblDept) lblDeptClick();
    else if (label == lblPosEva) lblPosEvaClick();
    else if (label == lblSalStd) lblSalStdClick();
    else if (label == lblSalImp) lblSalImpClick();
    else if (label == lblSalReport) lblSalReportClick();
    else if (label == lblSalAnalysis) lblSalAnalysisClick();
    else if (label == lblAbout) lblAboutClick();
    else if (label == tslblQRCode) tslblQRCodeClick();
    else if (label == tslblVersion) tslblVersionClick();
    else if (label == imgRefresh) imgRefreshClick();
    // Every label with a filter is listed above, so an accepted release is consumed here.
    return true;
  }
  default:
    break;
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmMain::lblCloseClick() { close(); }
void TfrmMain::lblMinClick() { showMinimized(); }

void TfrmMain::lblProjectClick() {
  // Opens without a project, since this is the window where a project is chosen.
  ShowModal<TfrmProject>(this);
  // also when the window was left without choosing: the earlier project is still the open one,
  // unless it was deleted there
  ShowProject();
}

void TfrmMain::lblDeptClick() {
  // With no project open the click does nothing and shows no message; the same holds for the next
  // five feature tiles.
  if (ProjectOpen()) ShowModal<TfrmDept>(this);
}

void TfrmMain::lblPosEvaClick() {
  if (ProjectOpen()) ShowModal<TfrmPosEval>(this);
}

void TfrmMain::lblSalStdClick() {
  if (ProjectOpen()) ShowModal<TfrmSalStd>(this);
}

void TfrmMain::lblSalImpClick() {
  if (ProjectOpen()) ShowModal<TfrmSalEmpMatch>(this);
}

void TfrmMain::lblSalReportClick() {
  if (ProjectOpen()) ShowModal<TfrmSalReport>(this);
}

void TfrmMain::lblSalAnalysisClick() {
  if (ProjectOpen()) ShowModal<TfrmSalAnalysis>(this);
}

void TfrmMain::lblAboutClick() { ShowModal<TAboutBox>(this); }
void TfrmMain::tslblQRCodeClick() { ShowModal<TfrmContactQRCode>(this); }

void TfrmMain::imgRefreshClick() {
  // Whole minutes since the last refresh, using integer division, so 119 seconds counts as 1. If
  // no refresh has happened, RefreshInterval + 1 forces one. With a refresh 90 minutes ago, 90 >
  // 60 and the counts reload; 30 minutes ago, nothing happens.
  const qint64 minutes = LastRefreshDT.isValid() ? LastRefreshDT.secsTo(QDateTime::currentDateTime()) / 60 : RefreshInterval + 1;
  // The test is strict, so exactly RefreshInterval minutes is still too soon.
  if (minutes > RefreshInterval) RefreshStatistics();
}

void TfrmMain::tslblVersionClick() {
  // The update component may be absent; then only a warning is shown.
  IUpdateChecker* updater = DMSys->atupgrd;
  if (!updater) {
    DMSys->UI()->ShowWarning(QStringLiteral("检查更新失败：本程序没有配置更新组件。"));
    return;
  }
  // The address and the current version must be set before CheckUpdate, which compares against
  // them.
  updater->SetInfoFileURL(DMSys->AUInfoFileURL);
  updater->SetVersionNumber(DMSys->BuildVersion);
  const bool newer = updater->CheckUpdate();
  // a check that did not get an answer says so: only an answer can tell that nothing is newer
  if (!updater->LastError().isEmpty()) {
    DMSys->UI()->ShowWarning(QStringLiteral("检查更新失败：%1\r\n\r\n请检查网络连接或 Tavro.ini 中的更新地址后再试。").arg(updater->LastError()));
    return;
  }
  if (!newer) {
    DMSys->UI()->ShowInfo(QStringLiteral("程序已经是最新版本！"));
    return;
  }
  // the check only finds out; the user fetches the new version from its page himself
  if (!updater->DownloadPage().isEmpty() &&
      DMSys->UI()->AskYesNo(QStringLiteral("发现新版本 %1，是否打开下载页面？").arg(updater->NewestVersion())))
    QDesktopServices::openUrl(QUrl(updater->DownloadPage()));
}
