/*
 * Builds the salary analysis dialog: a toolbar over three tabs whose tables are
 * TAnalysisTableModel views of export sources made from one TSalaryAnalysis. Each show from the
 * program reloads the analysis through DMSys and rebuilds the sources. The filter combo refilters
 * the staff source in place, and the grouping radios rebuild the summary source. Models are
 * detached before any source is destroyed because they hold raw pointers into them. Preview, print
 * and export all start from ExportedTable, which picks the current tab's source; printing wraps it
 * in FPrintModel so the paper shows the same percentage texts as the screen.
 */
#include "reports/ui/USalAnalysis.h"

#include "core/UDMSys.h"
#include "platform/IUiServices.h"
#include "reports/AnalysisStaffSource.h"
#include "reports/AnalysisStructureSource.h"
#include "reports/AnalysisSummarySource.h"
#include "reports/SalaryAnalysis.h"
#include "reports/ui/AnalysisRangeChart.h"
#include "reports/ui/AnalysisTableModel.h"
#include "reports/ui/ReportPrinter.h"
#include "reports/ui/SourceExportGrid.h"
#include "widgets/Skin.h"
#include "widgets/ToolImages.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Fill and text colours for staff rows below or above their range. The total fill tints the 合计
// row, and an invalid text colour leaves the view's own.
const QColor kBelowFill(198, 239, 206), kBelowText(0, 97, 0);
const QColor kAboveFill(255, 199, 206), kAboveText(156, 0, 6);
const QColor kTotalFill(235, 241, 250);

// Gives every table on the dialog the same setup: read-only, whole-row selection, 22-pixel rows,
// and columns 92 pixels wide until a page sizes them.
QTableView* MakeView(QWidget* parent, const QString& name, QAbstractItemModel* model) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAlternatingRowColors(false);
  view->setWordWrap(false);
  view->verticalHeader()->setDefaultSectionSize(22);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed); // long tables stay quick
  view->horizontalHeader()->setDefaultSectionSize(92);
  return view;
}

// An amount for the headline: grouped by thousands, two decimals.
QString Money(double value) { return QLocale(QLocale::Chinese, QLocale::China).toString(value, 'f', 2); }
} // namespace

// Print titles indexed by tab number in tab order (员工, 汇总, 结构). PrintTitle and PrintPage clamp the
// index into 0..2 before reading.
const QString TfrmSalAnalysis::PageTitles[3] = {QStringLiteral("员工薪酬分析"), QStringLiteral("薪酬分析汇总"), QStringLiteral("薪酬结构分析")};

// FAnalysis lives as long as the dialog, so the lambdas and sources below can refer to it before
// anything is loaded.
TfrmSalAnalysis::TfrmSalAnalysis(QWidget* owner) : QDialog(owner), FAnalysis(std::make_unique<TSalaryAnalysis>()) {
  setObjectName(QStringLiteral("frmSalAnalysis"));
  setWindowTitle(QStringLiteral("薪酬分析"));
  // Drops the context help button and adds a maximize button.
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);

  tlbMain = new QToolBar(this);
  tlbMain->setObjectName(QStringLiteral("tlbMain"));
  tlbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tlbMain->setIconSize(QSize(32, 32));
  actPreview = tlbMain->addAction(TToolImages::Icon(QStringLiteral("page_preview")), QStringLiteral("预览"));
  actPreview->setToolTip(QStringLiteral("打印预览当前页"));
  actPrint = tlbMain->addAction(TToolImages::Icon(QStringLiteral("printer")), QStringLiteral("打印"));
  actPrint->setToolTip(QStringLiteral("用默认打印机打印当前页"));
  actExport = tlbMain->addAction(TToolImages::Icon(QStringLiteral("export")), QStringLiteral("导出"));
  actExport->setToolTip(QStringLiteral("导出当前页的表格"));
  tlbMain->addSeparator();
  actClose = tlbMain->addAction(TToolImages::Icon(QStringLiteral("door_in")), QStringLiteral("关闭"));

  // The models have no source until LoadAnalysis. FPrintModel is never shown in a view and only
  // serves PrintedTable.
  StaffModel = new TAnalysisTableModel(this);
  SummaryModel = new TAnalysisTableModel(this);
  TotalModel = new TAnalysisTableModel(this);
  StructureModel = new TAnalysisTableModel(this);
  FPrintModel = new TAnalysisTableModel(this);

  pgcMain = new QTabWidget(this);
  pgcMain->setObjectName(QStringLiteral("pgcMain"));

  // 员工
  auto* staffPage = new QWidget(pgcMain);
  cbbStaffFilter = new QComboBox(staffPage);
  cbbStaffFilter->setObjectName(QStringLiteral("cbbStaffFilter"));
  // FilterChanged turns the current index, clamped to 0..4, into a TAnalysisStaffSource::TFilter,
  // so the order of these five items decides which filter each one selects.
  cbbStaffFilter->addItems({QStringLiteral("全部"), QStringLiteral("低于带宽"), QStringLiteral("高于带宽"), QStringLiteral("带宽内"), QStringLiteral("未套档")});
  auto* filterLabel = new QLabel(QStringLiteral("筛选："), staffPage);
  filterLabel->setBuddy(cbbStaffFilter);
  auto* legend = new QLabel(QStringLiteral("<span style='background:#C6EFCE;color:#006100'>&nbsp;低于带宽&nbsp;</span>&nbsp;&nbsp;"
                                           "<span style='background:#FFC7CE;color:#9C0006'>&nbsp;高于带宽&nbsp;</span>"),
                            staffPage);
  grdStaff = MakeView(staffPage, QStringLiteral("grdStaff"), StaffModel);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(cbbStaffFilter);
  filterRow->addSpacing(16);
  filterRow->addWidget(legend);
  filterRow->addStretch();
  auto* staffBox = new QVBoxLayout(staffPage);
  staffBox->addLayout(filterRow);
  staffBox->addWidget(grdStaff, 1);
  pgcMain->addTab(staffPage, QStringLiteral("员工"));

  // 汇总
  auto* summaryPage = new QWidget(pgcMain);
  lblHeadline = new QLabel(summaryPage);
  lblHeadline->setObjectName(QStringLiteral("lblHeadline"));
  lblHeadline->setTextFormat(Qt::RichText);
  lblHeadline->setWordWrap(true);
  rbByDept = new QRadioButton(QStringLiteral("按部门"), summaryPage);
  rbByDept->setObjectName(QStringLiteral("rbByDept"));
  rbByGrade = new QRadioButton(QStringLiteral("按职级"), summaryPage);
  rbByGrade->setObjectName(QStringLiteral("rbByGrade"));
  rbByDept->setChecked(true);
  auto* grouping = new QButtonGroup(summaryPage);
  grouping->addButton(rbByDept);
  grouping->addButton(rbByGrade);
  grdSummary = MakeView(summaryPage, QStringLiteral("grdSummary"), SummaryModel);
  grdTotal = MakeView(summaryPage, QStringLiteral("grdTotal"), TotalModel);
  grdSummary->verticalHeader()->hide(); // no row numbers, so the 合计 row below lines up with the columns
  grdTotal->horizontalHeader()->hide();
  grdTotal->verticalHeader()->hide();
  // The 合计 strip is a one-row table 24 pixels high with no headers or scroll bars. Its columns and
  // horizontal position are driven from grdSummary.
  grdTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grdTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grdTotal->setFixedHeight(24);
  grdTotal->setStyleSheet(QStringLiteral("QTableView { font-weight: bold; }"));
  auto* groupRow = new QHBoxLayout;
  groupRow->addWidget(new QLabel(QStringLiteral("汇总方式："), summaryPage));
  groupRow->addWidget(rbByDept);
  groupRow->addWidget(rbByGrade);
  groupRow->addStretch();
  auto* summaryBox = new QVBoxLayout(summaryPage);
  summaryBox->addWidget(lblHeadline);
  summaryBox->addLayout(groupRow);
  summaryBox->addWidget(grdSummary, 1);
  summaryBox->setSpacing(4);
  summaryBox->addWidget(grdTotal);
  pgcMain->addTab(summaryPage, QStringLiteral("汇总"));

  // 结构
  auto* structurePage = new QWidget(pgcMain);
  grdStructure = MakeView(structurePage, QStringLiteral("grdStructure"), StructureModel);
  grdStructure->horizontalHeader()->setDefaultSectionSize(82);
  chtRanges = new TAnalysisRangeChart(structurePage);
  chtRanges->setObjectName(QStringLiteral("chtRanges"));
  chkPlaced = new QCheckBox(QStringLiteral("显示套档薪资（默认显示原薪资）"), structurePage);
  chkPlaced->setObjectName(QStringLiteral("chkPlaced"));
  auto* chartSide = new QWidget(structurePage);
  auto* chartBox = new QVBoxLayout(chartSide);
  chartBox->setContentsMargins(0, 0, 0, 0);
  chartBox->addWidget(chkPlaced);
  chartBox->addWidget(chtRanges, 1);
  auto* split = new QSplitter(Qt::Horizontal, structurePage);
  split->addWidget(grdStructure);
  split->addWidget(chartSide);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  auto* structureBox = new QVBoxLayout(structurePage);
  structureBox->addWidget(split);
  pgcMain->addTab(structurePage, QStringLiteral("结构"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tlbMain);
  layout->addWidget(pgcMain, 1);
  resize(1080, 640);

  // The row passed in is a source row, already shifted by the model. The band picks fill and text
  // colours. Rows inside the range, and any call with no FStaff or past its rows, get invalid
  // colours and keep the view's own.
  StaffModel->RowColours = [this](int row) -> QPair<QColor, QColor> {
    if (!FStaff || row >= FStaff->RowCount()) return {};
    switch (FStaff->BandAt(row)) {
    case TSalaryAnalysis::TBand::Below:
      return {kBelowFill, kBelowText};
    case TSalaryAnalysis::TBand::Above:
      return {kAboveFill, kAboveText};
    default:
      return {};
    }
  };
  // TotalModel shows only the 合计 row, so every row it asks about gets the tint.
  TotalModel->RowColours = [](int) { return QPair<QColor, QColor>(kTotalFill, QColor()); };

  connect(actPreview, &QAction::triggered, this, &TfrmSalAnalysis::Preview);
  connect(actPrint, &QAction::triggered, this, &TfrmSalAnalysis::Print);
  connect(actExport, &QAction::triggered, this, &TfrmSalAnalysis::Export);
  connect(actClose, &QAction::triggered, this, &TfrmSalAnalysis::reject);
  // FilterChanged reads the combo itself and does not take the index from the signal.
  connect(cbbStaffFilter, &QComboBox::currentIndexChanged, this, &TfrmSalAnalysis::FilterChanged);
  // In the exclusive group, switching either way toggles rbByGrade, so this one connection
  // rebuilds the summary for both choices.
  connect(rbByGrade, &QRadioButton::toggled, this, &TfrmSalAnalysis::GroupingChanged);
  // Redraws the chart from the analysis already loaded; nothing is read again.
  connect(chkPlaced, &QCheckBox::toggled, this, [this](bool placed) { chtRanges->ShowAnalysis(*FAnalysis, placed); });
  // the 合计 row keeps the columns of the groups above it
  connect(grdSummary->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) { grdTotal->setColumnWidth(col, size); });
  // grdTotal has no scroll bar of its own to drag, so grdSummary's bar alone moves both.
  connect(grdSummary->horizontalScrollBar(), &QScrollBar::valueChanged, grdTotal->horizontalScrollBar(), &QScrollBar::setValue);
}

TfrmSalAnalysis::~TfrmSalAnalysis() {
  // the models point into the tables: they let go first
  for (TAnalysisTableModel* m : {StaffModel, SummaryModel, TotalModel, StructureModel, FPrintModel}) m->SetSource(nullptr);
}

// Spontaneous show events come from the window system, for example on restoring from minimised.
// Only a show issued by the program reloads the figures.
void TfrmSalAnalysis::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) LoadAnalysis();
}

// Order matters. Every model lets go before the sources are reset, since the models keep raw
// pointers. FStaff must exist again before FilterChanged and GroupingChanged run, because both
// return early without it.
void TfrmSalAnalysis::LoadAnalysis() {
  for (TAnalysisTableModel* m : {StaffModel, SummaryModel, TotalModel, StructureModel, FPrintModel}) m->SetSource(nullptr);
  FStaff.reset();
  FSummary.reset();
  FStructure.reset();
  DMSys->LoadSalaryAnalysis(*FAnalysis, true);
  FStaff = std::make_unique<TAnalysisStaffSource>(*FAnalysis);
  FStructure = std::make_unique<TAnalysisStructureSource>(*FAnalysis);
  FilterChanged();
  GroupingChanged();
  StructureModel->SetSource(FStructure.get());
  grdStructure->resizeColumnsToContents(); // a row a grade: measuring them all is cheap
  chtRanges->ShowAnalysis(*FAnalysis, chkPlaced->isChecked());
  // the employee table may run to a million rows: fixed widths, never measured
  grdStaff->setColumnWidth(0, 80);
  grdStaff->setColumnWidth(1, 70);
  grdStaff->setColumnWidth(12, 70);
}

// Refilters the existing source and sets it again. The model reset that follows makes the view
// re-read the filtered rows.
void TfrmSalAnalysis::FilterChanged() {
  if (!FStaff) return;
  // An index outside 0..4, such as -1 from an empty combo, is clamped before the enum cast.
  FStaff->SetFilter(TAnalysisStaffSource::TFilter(qBound(0, cbbStaffFilter->currentIndex(), 4)));
  StaffModel->SetSource(FStaff.get());
}

// The summary source is rebuilt rather than refiltered. Both models are detached first because
// they point into the old FSummary, which the assignment destroys.
void TfrmSalAnalysis::GroupingChanged() {
  if (!FStaff) return; // nothing loaded yet
  SummaryModel->SetSource(nullptr);
  TotalModel->SetSource(nullptr);
  FSummary = std::make_unique<TAnalysisSummarySource>(*FAnalysis, rbByGrade->isChecked() ? TSalaryAnalysis::TGroupBy::Grade : TSalaryAnalysis::TGroupBy::Department);
  // The summary's last row is the 合计 row. With 12 rows, SummaryModel shows source rows 0 to 10 and
  // TotalModel shows row 11 alone.
  const int groups = FSummary->RowCount() - 1;
  SummaryModel->SetSource(FSummary.get(), 0, groups);
  TotalModel->SetSource(FSummary.get(), groups, 1);
  // Must run after both models are set, because resizeColumnsToContents measures the rows they now
  // hold.
  SyncTotalColumns();
  ShowHeadline();
}

void TfrmSalAnalysis::SyncTotalColumns() {
  // a column as wide as its widest text among the groups, the 合计 row and the title
  grdSummary->resizeColumnsToContents();
  grdTotal->resizeColumnsToContents();
  for (int c = 0; c < SummaryModel->columnCount(); ++c) {
    // The 合计 width gets 8 extra pixels, and no column is narrower than 60. For example, a group
    // width of 70 and a total text width of 75 give 83 in both tables.
    const int width = std::max({grdSummary->columnWidth(c), grdTotal->columnWidth(c) + 8, 60});
    grdSummary->setColumnWidth(c, width);
    grdTotal->setColumnWidth(c, width);
  }
}

// Reads FSummary's total group, so GroupingChanged must have built FSummary first. The rate shows
// "—" when AdjustRate has no value, and otherwise shows as a percentage through the model's
// ShownText.
void TfrmSalAnalysis::ShowHeadline() {
  const TSalaryAnalysis::TGroup& t = FSummary->Total();
  const std::optional<double> rate = t.AdjustRate();
  lblHeadline->setText(QStringLiteral("<b>人数</b> %1（已套档 %2）&nbsp;&nbsp; <b>套档前薪资总额</b> %3 &nbsp;&nbsp; <b>套档后薪资总额</b> %4<br>"
                                      "<b>实施净成本</b> %5（%6）&nbsp;&nbsp; <b>低于带宽</b> %7 人 &nbsp;&nbsp; <b>高于带宽</b> %8 人")
                           .arg(t.Count)
                           .arg(t.Placed)
                           .arg(Money(t.Original), Money(t.Result), Money(t.Net()),
                                rate ? TAnalysisTableModel::ShownText(TSalaryAnalysis::RatioText(rate), true) : QStringLiteral("—"))
                           .arg(t.Below)
                           .arg(t.Above));
}

// Tab 0, and any other index, falls to the staff table. The reference points into a source owned
// by the dialog and stays valid until the next LoadAnalysis or grouping change.
const IExportSource& TfrmSalAnalysis::ExportedTable() const {
  switch (pgcMain->currentIndex()) {
  case 1:
    return *FSummary;
  case 2:
    return *FStructure;
  default:
    return *FStaff;
  }
}

// FPrintModel is pointed at the current tab's source on every call, so the returned reference
// follows the tab shown and formats ratio columns as the screen does.
const IExportSource& TfrmSalAnalysis::PrintedTable() {
  FPrintModel->SetSource(&ExportedTable());
  return *FPrintModel;
}

QString TfrmSalAnalysis::PrintTitle() const {
  // The staff title adds the filter's text unless 全部 (index 0) is chosen, for example
  // "员工薪酬分析（低于带宽）". The summary title adds the grouping.
  QString title = PageTitles[qBound(0, pgcMain->currentIndex(), 2)];
  if (pgcMain->currentIndex() == 0 && cbbStaffFilter->currentIndex() > 0) title += QStringLiteral("（") + cbbStaffFilter->currentText() + QStringLiteral("）");
  if (pgcMain->currentIndex() == 1) title += rbByGrade->isChecked() ? QStringLiteral("（按职级）") : QStringLiteral("（按部门）");
  return title;
}

// Column widths come from the current tab's view, so the printout keeps the proportions on screen.
// Print treats a returned page count of 0 as a failure.
int TfrmSalAnalysis::PrintPage(QPrinter* printer) {
  const IExportSource& table = PrintedTable();
  QList<int> widths;
  const QTableView* views[] = {grdStaff, grdSummary, grdStructure};
  const QTableView* view = views[qBound(0, pgcMain->currentIndex(), 2)];
  for (int c = 0; c < table.ColumnCount(); ++c) widths << view->columnWidth(c);
  TReportPrinter report(table, widths);
  report.Title = PrintTitle();
  report.FontFamily = TSkin::FontFamily();
  report.FooterLeft = QStringLiteral("项目：") + DMSys->ProjectName;
  report.FooterRight = QStringLiteral("打印时间：") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  return report.Print(printer);
}

void TfrmSalAnalysis::Preview() {
  QPrinter printer(QPrinter::HighResolution);
  TReportPrinter::PreparePrinter(&printer, PrintTitle());
  {
    const IExportSource& table = PrintedTable();
    QList<int> widths;
    // Orientation is fitted from equal 80-pixel columns rather than the view's widths. The inner
    // block ends the temporary report before the dialog runs.
    for (int c = 0; c < table.ColumnCount(); ++c) widths << 80;
    TReportPrinter(table, widths).FitOrientation(&printer);
  }
  QPrintPreviewDialog dlg(&printer, this);
  dlg.setWindowTitle(QStringLiteral("打印预览 - ") + PrintTitle());
  dlg.resize(900, 700);
  // The preview calls back for every repaint, for example after a page setup change, and each call
  // lays out the current tab again.
  connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintPage(p); });
  dlg.exec();
}

// With no printer installed it warns and returns false before any QPrinter is built. Otherwise it
// prints straight to the printer QPrinter starts with, without a print dialog.
bool TfrmSalAnalysis::Print() {
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    DMSys->UI()->MessageBox(QStringLiteral("本机没有安装打印机，无法打印。\r\n\r\n请先在系统中添加打印机；也可以点击“预览”查看，或点击“导出”保存为文件后再打印。"),
                            QStringLiteral("提示"), TMsgIcon::Warning, TMsgButtons::Ok);
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  TReportPrinter::PreparePrinter(&printer, PrintTitle());
  // The report's Print returning 0 pages is taken to mean the printer could not start.
  if (PrintPage(&printer) == 0) {
    DMSys->UI()->MessageBox(QStringLiteral("无法开始打印，请检查打印机「") + printer.printerName() + QStringLiteral("」是否可用。"), QStringLiteral("提示"),
                            TMsgIcon::Warning, TMsgButtons::Ok);
    return false;
  }
  return true;
}

void TfrmSalAnalysis::Export() {
  // There is nothing to export before the first load. The adapter hands ExportReport the source's
  // own texts and percent flags, not the model's shown texts.
  if (!FStaff) return;
  TSourceExportGrid grid(ExportedTable());
  DMSys->ExportReport(&grid);
}
