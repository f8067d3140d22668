/*
 * Shows the report query's results in a read-only data grid, and previews, prints or exports them
 * through TDBGridExport and TReportPrinter. Each show from the program reloads the report and
 * resets every column. Printing fits the page orientation first, then lays out the pages, with a
 * progress window for long reports. While a print runs the dialog is busy: the toolbar is disabled
 * and both closing and the analysis window are refused. The analysis button opens TfrmSalAnalysis
 * as a modal child.
 */
#include "reports/ui/USalReport.h"

#include "core/UDMSys.h"
#include "platform/IUiServices.h"
#include "reports/ui/DBGridExport.h"
#include "reports/ui/ReportPrinter.h"
#include "reports/ui/USalAnalysis.h"
#include "widgets/DBGrid.h"
#include "widgets/Skin.h"
#include "widgets/ToolImages.h"

#include <QAction>
#include <QDateTime>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Long reports show the progress window while their pages are laid out.
const int kProgressFromPages = 20;
} // namespace

// the same title as the data module's PDF of the report (TDMSys::ReportPageTitle)
const QString TfrmSalReport::PageTitle = QStringLiteral("员工薪酬套档结果报表");

TfrmSalReport::TfrmSalReport(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmSalReport"));
  setWindowTitle(QStringLiteral("薪酬报表"));
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);

  tlbMain = new QToolBar(this);
  tlbMain->setObjectName(QStringLiteral("tlbMain"));
  tlbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tlbMain->setIconSize(QSize(32, 32));
  actPreview = tlbMain->addAction(TToolImages::Icon(QStringLiteral("page_preview")), QStringLiteral("预览"));
  actPreview->setToolTip(QStringLiteral("打印预览"));
  actPrint = tlbMain->addAction(TToolImages::Icon(QStringLiteral("printer")), QStringLiteral("打印"));
  actPrint->setToolTip(QStringLiteral("用默认打印机打印报表"));
  actExport = tlbMain->addAction(TToolImages::Icon(QStringLiteral("export")), QStringLiteral("导出"));
  actExport->setToolTip(QStringLiteral("导出为 CSV、Excel、网页、RTF、文本或 PDF 文件"));
  actAnalysis = tlbMain->addAction(TToolImages::Icon(QStringLiteral("chart_curve")), QStringLiteral("分析"));
  actAnalysis->setToolTip(QStringLiteral("薪酬分析：比较比率、带宽渗透率、带宽外员工、实施成本与薪酬结构"));
  tlbMain->addSeparator();
  actClose = tlbMain->addAction(TToolImages::Icon(QStringLiteral("door_in")), QStringLiteral("关闭"));

  // no column definitions: the columns follow the report query's fields
  dbgrdhReport = new TDBGrid(this);
  dbgrdhReport->setObjectName(QStringLiteral("dbgrdhReport"));
  dbgrdhReport->SetReadOnly(true);
  dbgrdhReport->AllowAppend = false;
  dbgrdhReport->EnterAsTab = false;
  dbgrdhReport->SetRowSelect(true);
  dbgrdhReport->SetDataSource(&DMSys->dsReport);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tlbMain);
  layout->addWidget(dbgrdhReport, 1);
  resize(760, 520);

  connect(actPreview, &QAction::triggered, this, &TfrmSalReport::Preview);
  connect(actPrint, &QAction::triggered, this, &TfrmSalReport::Print);
  connect(actExport, &QAction::triggered, this, &TfrmSalReport::Export);
  connect(actAnalysis, &QAction::triggered, this, &TfrmSalReport::OpenAnalysis);
  connect(actClose, &QAction::triggered, this, &TfrmSalReport::reject);
}

void TfrmSalReport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) LoadReport();
}

// The query's fields decide the columns, so centred titles and a width of 65 are set after every
// load rather than once.
void TfrmSalReport::LoadReport() {
  DMSys->LoadDefReport();
  for (int c = 0; c < dbgrdhReport->ColumnCount(); ++c) {
    dbgrdhReport->Column(c).TitleAlignment = Qt::AlignCenter;
    dbgrdhReport->Column(c).Width = 65;
  }
  dbgrdhReport->ColumnsChanged();
}

// The disabled toolbar stops a second action from starting while busy, and FBusy makes reject and
// OpenAnalysis refuse to act.
void TfrmSalReport::SetBusy(bool busy) {
  FBusy = busy;
  tlbMain->setEnabled(!busy);
}

// Closing is ignored while busy. ProcessMessages during page layout would otherwise let the dialog
// be destroyed under the running print.
void TfrmSalReport::reject() {
  if (FBusy) return;
  QDialog::reject();
}

void TfrmSalReport::PreparePrinter(QPrinter* printer) { TReportPrinter::PreparePrinter(printer, PageTitle); }

// Orientation is chosen from the grid's on-screen widths with the same font PrintReport uses, so
// the fitted page matches the later layout.
void TfrmSalReport::FitPage(QPrinter* printer) {
  PreparePrinter(printer);
  TDBGridExport source(dbgrdhReport);
  TReportPrinter report(source, source.ColumnWidths());
  report.FontFamily = TSkin::FontFamily();
  report.FitOrientation(printer);
}

int TfrmSalReport::PrintReport(QPrinter* printer) {
  TDBGridExport source(dbgrdhReport);
  TReportPrinter report(source, source.ColumnWidths());
  report.Title = PageTitle;
  report.FontFamily = TSkin::FontFamily();
  report.FooterLeft = QStringLiteral("项目：") + DMSys->ProjectName;
  report.FooterRight = QStringLiteral("打印时间：") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  std::unique_ptr<IProgress> progress;
  // Counting pages lays the report out once before printing, only to decide on the progress
  // window. For example, 19 pages print without it and 20 show it.
  if (report.PageCount(printer) >= kProgressFromPages) {
    progress = DMSys->UI()->ShowProgress();
    progress->SetTitle(QStringLiteral("正在生成报表页面... ..."));
  }
  // The callback captures progress by reference and always returns true. It updates only when a
  // progress window exists, and ProcessMessages keeps that window painting during layout.
  report.OnPage = [&progress](int page, int pages) {
    if (progress) {
      progress->SetRange(0, pages);
      progress->SetPosition(page);
      progress->SetInfo(QStringLiteral("第 %1 / %2 页").arg(page).arg(pages));
      DMSys->UI()->ProcessMessages();
    }
    return true;
  };
  // The earlier state is restored rather than false, so a call made while already busy leaves the
  // flag set. The catch restores it too before rethrowing.
  const bool wasBusy = FBusy;
  SetBusy(true);
  int pages = 0;
  try {
    pages = report.Print(printer);
  } catch (...) {
    SetBusy(wasBusy);
    throw;
  }
  SetBusy(wasBusy);
  return pages;
}

void TfrmSalReport::Preview() {
  QPrinter printer(QPrinter::HighResolution);
  FitPage(&printer);
  QPrintPreviewDialog dlg(&printer, this);
  dlg.setWindowTitle(QStringLiteral("打印预览 - ") + PageTitle);
  dlg.resize(900, 700);
  // Each paint request prints the whole report again onto the dialog's printer.
  connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintReport(p); });
  dlg.exec();
}

bool TfrmSalReport::Print() {
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    DMSys->UI()->MessageBox(QStringLiteral("本机没有安装打印机，无法打印报表。\r\n\r\n请先在系统中添加打印机；也可以点击“预览”查看报表，"
                                           "或点击“导出”将报表保存为文件后再打印。"),
                            QStringLiteral("提示"), TMsgIcon::Warning, TMsgButtons::Ok);
    return false;
  }
  // straight to the default printer, as the button promises: no dialog
  QPrinter printer(QPrinter::HighResolution);
  FitPage(&printer);
  // Zero pages means the printer could not be started.
  if (PrintReport(&printer) == 0) {
    DMSys->UI()->MessageBox(QStringLiteral("无法开始打印，请检查打印机「") + printer.printerName() + QStringLiteral("」是否可用。"),
                            QStringLiteral("提示"), TMsgIcon::Warning, TMsgButtons::Ok);
    return false;
  }
  return true;
}

void TfrmSalReport::Export() {
  // The adapter reads the grid's columns as they stand, and SelectAllRows reads them again if the
  // user moved or resized any.
  TDBGridExport source(dbgrdhReport);
  DMSys->ExportReport(&source, PageTitle); // the PDF carries the printout's pages
}

void TfrmSalReport::OpenAnalysis() {
  // Refused while a print runs. The analysis dialog is modal and is destroyed when exec returns.
  if (FBusy) return;
  TfrmSalAnalysis dlg(this);
  dlg.exec();
}
