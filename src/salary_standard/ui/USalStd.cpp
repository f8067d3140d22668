/*
 * Shows the current project's salary standard as an editable grid and routes the toolbar to the
 * calculation, import, curve and save actions. On the first show the data set is loaded from the
 * database. The header is built next, which sets FSalStdLevels, and the cells are filled after it.
 * FSalStdLevels is then shared by the fill, the column widths and the save. The calculation and
 * import dialogs trigger a full reload from the database when they end accepted. Saving first
 * moves any open editor's text into its cell and then hands the grid to DMSys together with a
 * callback that reloads it.
 */
#include "salary_standard/ui/USalStd.h"

#include "core/UDMSys.h"
#include "platform/IUiServices.h"
#include "salary_standard/ui/SalStdGrid.h"
#include "salary_standard/ui/USalStdCalc.h"
#include "salary_standard/ui/USalStdCurve.h"
#include "salary_standard/ui/USalStdImport.h"
#include "widgets/ToolImages.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Pixel sizes applied after every fill; FitWidthToColumns also adds up the two column widths to
// estimate the window width it needs.
constexpr int kGradeColumnWidth = 70;
constexpr int kStepColumnWidth = 120;
constexpr int kRowHeight = 20;
constexpr int kHeaderRowHeight = 24;
constexpr int kStatusPanelWidth = 50;
} // namespace

TfrmSalStd::TfrmSalStd(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmSalStd"));
  setWindowTitle(QStringLiteral("薪酬标准"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  tlbSalStd = new QToolBar(this);
  tlbSalStd->setObjectName(QStringLiteral("tlbSalStd"));
  tlbSalStd->setIconSize(QSize(20, 20));
  tlbSalStd->setMovable(false);
  // Maps the caption, name, image order used below onto AddToolButton's name, caption, image
  // order.
  auto tool = [this](const QString& caption, const QString& name, const QString& image) {
    return TToolImages::AddToolButton(tlbSalStd, name, caption, image);
  };
  // This button opens the calculation dialog, as its caption says.
  btnExport = tool(QStringLiteral("计算"), QStringLiteral("btnExport"), QStringLiteral("calculator"));
  btnImport = tool(QStringLiteral("导入"), QStringLiteral("btnImport"), QStringLiteral("table_import"));
  btnCurve = tool(QStringLiteral("曲线"), QStringLiteral("btnCurve"), QStringLiteral("chart_curve"));
  btnSave = tool(QStringLiteral("保存"), QStringLiteral("btnSave"), QStringLiteral("disk"));
  tlbSalStd->addSeparator();
  btnExit = tool(QStringLiteral("关闭"), QStringLiteral("btnExit"), QStringLiteral("door_in"));

  advstrgrdSalStd = new TSalStdGrid(this);
  advstrgrdSalStd->setObjectName(QStringLiteral("advstrgrdSalStd"));

  tstsbrSalStd = new QStatusBar(this);
  tstsbrSalStd->setObjectName(QStringLiteral("tstsbrSalStd"));
  tstsbrSalStd->setSizeGripEnabled(false);
  // Five fixed-width panels: indices 0 and 2 hold labels, ShowSalStdData writes the step count
  // into 1 and the centre step into 3, and 4 stays empty.
  for (const QString& text : {QStringLiteral("挡位"), QString(), QStringLiteral("中档"), QString(), QString()}) {
    auto* panel = new QLabel(text, tstsbrSalStd);
    panel->setFixedWidth(kStatusPanelWidth);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::StyledPanel);
    tstsbrSalStd->addWidget(panel);
    StatusPanels << panel;
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tlbSalStd);
  // Stretch factor 1 gives all extra height to the grid; the toolbar and status bar keep their own
  // heights.
  layout->addWidget(advstrgrdSalStd, 1);
  layout->addWidget(tstsbrSalStd);
  resize(720, 480);

  connect(btnExport, &QToolButton::clicked, this, &TfrmSalStd::btnExportClick);
  connect(btnImport, &QToolButton::clicked, this, &TfrmSalStd::btnImportClick);
  connect(btnCurve, &QToolButton::clicked, this, &TfrmSalStd::btnCurveClick);
  connect(btnSave, &QToolButton::clicked, this, &TfrmSalStd::btnSaveClick);
  connect(btnExit, &QToolButton::clicked, this, &TfrmSalStd::btnExitClick);
}

int TfrmSalStd::SalStdLevels() const { return FSalStdLevels; }

// showEvent runs on every show; FShown limits the load to the first one, so showing a hidden
// window again does not reload it.
void TfrmSalStd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfrmSalStd::FormShow() {
  DMSys->LoadSalStdData();
  ShowSalStdData();
}

// The header must come first because it sets FSalStdLevels, which the fill uses.
void TfrmSalStd::ShowSalStdData() {
  BuildSalStdHeader();
  FillSalStdGrid();
  // the panels keep the values of when the window opened; a refresh does not touch them
  const TDMSys::TSalStdCalcInput project = DMSys->ReadSalStdCalcInput();
  // The panels show the project's stored column text as it is, so an empty column leaves the panel
  // blank.
  StatusPanels[1]->setText(project.Levels);
  StatusPanels[3]->setText(project.CenterLevel);
}

void TfrmSalStd::RefreshSalStdGrid() {
  DMSys->LoadSalStdData();
  BuildSalStdHeader();
  FillSalStdGrid();
}

// Editing is switched off while the grid is rebuilt; only a fill that reports success switches it
// back on.
void TfrmSalStd::BuildSalStdHeader() {
  FSalStdLevels = DMSys->GetSalStdLevels();
  advstrgrdSalStd->SetEditing(false);
  DMSys->BuildSalStdHeader(advstrgrdSalStd, FSalStdLevels);
}

void TfrmSalStd::FillSalStdGrid() {
  // When the fill returns false the grid stays read-only.
  if (DMSys->FillSalStdGrid(advstrgrdSalStd, FSalStdLevels)) advstrgrdSalStd->SetEditing(true);
  // the grid's sizes are set after the fill: resizing the grid resets its rows and columns
  advstrgrdSalStd->SetDefaultRowHeight(kRowHeight);
  advstrgrdSalStd->SetRowHeight(0, kHeaderRowHeight);
  advstrgrdSalStd->SetColWidth(0, kGradeColumnWidth);
  // Step columns are 1 to FSalStdLevels, with column 0 holding the grade.
  for (int c = 1; c <= FSalStdLevels; ++c) advstrgrdSalStd->SetColWidth(c, kStepColumnWidth);
  FitWidthToColumns();
}

void TfrmSalStd::FitWidthToColumns() {
  // wide enough for every step column when the screen allows, never narrower than it is
  int needed = kGradeColumnWidth + FSalStdLevels * kStepColumnWidth + 2 * advstrgrdSalStd->frameWidth() +
               advstrgrdSalStd->verticalScrollBar()->sizeHint().width() + 4;
  // The cap leaves 40 pixels of the screen's available width free, and the next line only widens
  // the window, never narrows it.
  if (const QScreen* screen = this->screen()) needed = std::min(needed, screen->availableGeometry().width() - 40);
  if (width() < needed) resize(needed, height());
}

void TfrmSalStd::btnExportClick() {
  TfrmSalStdCalc dialog(this);
  // The calculation dialog accepts after every run, so the grid reloads even when the user
  // declined or the calculation failed.
  if (dialog.exec() == QDialog::Accepted) RefreshSalStdGrid();
}

void TfrmSalStd::btnImportClick() {
  TfrmSalStdImport dialog(this);
  if (dialog.exec() == QDialog::Accepted) RefreshSalStdGrid();
}

// The curve dialog changes no data, so its result is ignored and nothing is reloaded.
void TfrmSalStd::btnCurveClick() {
  TfrmSalStdCurve dialog(this);
  dialog.exec();
}

void TfrmSalStd::btnSaveClick() {
  advstrgrdSalStd->PostEditor(); // the amount still being typed belongs to the save
  if (!DMSys->UI()->AskYesNo(QStringLiteral("是否将表格修改的薪酬标准保存到数据库？"))) return;
  // FSalStdLevels tells the save how many step columns to read; the callback lets DMSys reload the
  // grid after it has written.
  DMSys->SaveSalStdGrid(advstrgrdSalStd, FSalStdLevels, [this] { RefreshSalStdGrid(); });
}

void TfrmSalStd::btnExitClick() { close(); }
