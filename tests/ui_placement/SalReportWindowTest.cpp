// The report window: its grid, the print to a PDF file, the preview, the printer check, the export.
#include "PlacementUiFixture.h"

#include "core/IExportSource.h"
#include "reports/ui/ReportPrinter.h"
#include "reports/ui/USalReport.h"
#include "widgets/DBGrid.h"
#include "widgets/Skin.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QToolBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {
// The pages of a PDF file as its page objects count them.
int PdfPages(const QString& file) {
  // The whole file is read into memory; anything that does not begin with the PDF header yields
  // -1, so a missing or foreign file never reads as a page count of 0.
  const QByteArray pdf = ReadAll(file);
  if (!pdf.startsWith("%PDF")) return -1;
  // The pattern matches "/Type /Page" but not "/Type /Pages", so the page-tree nodes are left out;
  // a two-page file with one "/Pages" node counts 2.
  return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// The text of a PDF file as pdftotext reads it, in reading order.
QString PdfText(const QString& file) {
  QProcess p;
  // "-" as the output file sends the text to standard output, and "-enc UTF-8" matches the
  // fromUtf8 decoding below; pdftotext has to be on the PATH.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
  // Gives an empty string when the process does not finish within 30 s or never starts, so the
  // text checks in the tests then fail rather than hang.
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The report's own page setup is applied first, then the output is turned into a PDF file, so
// whatever PreparePrinter sets, these two settings end as written here.
void SetPdf(QPrinter& printer, const QString& file) {
  TfrmSalReport::PreparePrinter(&printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
}
} // namespace

// Fills project 1 with a generated set of salary rows before each test; every test builds its own
// report window on top of it.
class SalReportWindow : public PlacementUi {
protected:
  // 130 matched employees of project 1 (every third one not placed) and one unmatched.
  void SetUp() override {
    PlacementUi::SetUp();
    // The recursive CTE yields i = 1..130: E001 gets compute_salary 3010 and E130 gets 4300; rows
    // with i divisible by 3 (E003, E006, …, 43 of them) get null sal_level and result_salary, the
    // rest 2 and 3300.
    Exec("insert into tavro_salary(project_id,staff_code,staff_name,staff_class,real_dept_name,real_position,compute_salary,position_id,dept_id,"
         "sal_level,result_salary) "
         "with recursive n(i) as (select 1 union all select i+1 from n where i<130) "
         "select 1, printf('E%03d',i), '员工'||printf('%03d',i), '正式', '财务部', '会计', 3000+i*10, 1, 1, "
         "case when i%3=0 then null else 2 end, case when i%3=0 then null else 3300 end from n");
    // Given no position or department ids, this row is the unmatched one the grid must leave out.
    AddStaff(900, "未匹配", "销售部", "销售", 3000);
    Open(1);
  }
};

TEST_F(SalReportWindow, TheGridListsMatchedStaffByCodeWithTheQueryColumns) {
  TfrmSalReport frm;
  frm.show();
  EXPECT_EQ(frm.windowTitle(), "薪酬报表");
  QStringList toolbar;
  // Separators go in as "|" so the expected list checks where the separator sits, not only the
  // captions.
  for (QAction* a : frm.tlbMain->actions()) toolbar << (a->isSeparator() ? "|" : a->text());
  EXPECT_EQ(toolbar, QStringList({"预览", "打印", "导出", "分析", "|", "关闭"}));
  TDBGrid* grid = frm.dbgrdhReport;
  QStringList titles;
  for (int c = 0; c < grid->ColumnCount(); ++c) {
    titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(grid->columnWidth(c), 65);
    EXPECT_EQ(grid->Column(c).TitleAlignment, Qt::AlignCenter);
  }
  EXPECT_EQ(titles, QStringList({"员工编号", "员工姓名", "员工类型", "部门名称", "岗位名称", "职级", "档位", "原薪资", "套档薪资"}));
  // 130 rows: only the generated rows appear.
  ASSERT_EQ(grid->model()->rowCount(), 130) << "the unmatched employee and the other project stay out";
  EXPECT_EQ(grid->CellText(0, 0), "E001");
  // Grid row 2 is E003 (i = 3), one of the rows with null sal_level, so its 档位 cell in column 6 is
  // empty.
  EXPECT_EQ(grid->CellText(2, 6), "") << "matched, not placed";
  EXPECT_EQ(grid->CellText(2, 8), "");
  EXPECT_EQ(grid->CellText(0, 8), "3300");
  EXPECT_FALSE(grid->verticalHeader()->isVisible()) << "no row indicator";
  EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(SalReportWindow, PrintsToAPdfOnPagesOfTheTableWithItsTitleRow) {
  TfrmSalReport frm;
  frm.show();
  const QString file = dir.Base() + "/report.pdf";
  QPrinter printer(QPrinter::HighResolution);
  SetPdf(printer, file);
  const int pages = frm.PrintReport(&printer);
  // The expected rows per page come from a separate TReportPrinter over an empty nine-column
  // source, on a probe printer set up the same way and in the same skin font, not from PrintReport
  // itself.
  const int perPage = [&] {
    QPrinter probe(QPrinter::HighResolution);
    SetPdf(probe, dir.Base() + "/unused.pdf");
    struct TRows : IExportSource {
      int ColumnCount() const override { return 9; }
      QString ColumnTitle(int) const override { return {}; }
      int RowCount() const override { return 0; }
      QString CellText(int, int) const override { return {}; }
    } none;
    TReportPrinter layout(none, {});
    layout.FontFamily = TSkin::FontFamily();
    return layout.RowsPerPage(&probe);
  }();
  // The two bounds make sure the 130 rows span more than one page but fit a plausible page.
  ASSERT_GT(perPage, 20);
  ASSERT_LT(perPage, 130) << "the fixture must need several pages";
  // Ceiling division: with 40 rows a page, (130 + 39) / 40 = 4 pages.
  EXPECT_EQ(pages, (130 + perPage - 1) / perPage);
  EXPECT_EQ(PdfPages(file), pages);
  // Setting TAVRO_KEEP_REPORT_PDF keeps a copy of the printout for a look by eye.
  if (qEnvironmentVariableIsSet("TAVRO_KEEP_REPORT_PDF")) QFile::copy(file, qEnvironmentVariable("TAVRO_KEEP_REPORT_PDF"));

  // an empty report still prints its page with the title and the column titles
  Exec("delete from tavro_salary");
  // Hiding and showing again makes the grid reflect the emptied table; the assert after it checks
  // that it did.
  frm.hide();
  frm.show();
  ASSERT_EQ(frm.dbgrdhReport->model()->rowCount(), 0);
  QPrinter empty(QPrinter::HighResolution);
  SetPdf(empty, dir.Base() + "/empty.pdf");
  // Even with no rows the print returns one page, with the title and column titles.
  EXPECT_EQ(frm.PrintReport(&empty), 1);
  EXPECT_EQ(PdfPages(dir.Base() + "/empty.pdf"), 1);
}

TEST_F(SalReportWindow, PreviewOpensWithEveryPage) {
  TfrmSalReport frm;
  frm.show();
  int previewPages = -1;
  QString title;
  // The callback runs when the preview dialog comes up modally: it records the title and the page
  // count, then rejects so that trigger returns.
  auto preview = WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
    title = d->windowTitle();
    if (auto* w = d->findChild<QPrintPreviewWidget*>()) previewPages = w->pageCount();
    d->reject();
  });
  frm.actPreview->trigger();
  ASSERT_TRUE(**preview);
  EXPECT_EQ(title, "打印预览 - 员工薪酬套档结果报表");
  QPrinter printer(QPrinter::HighResolution);
  SetPdf(printer, dir.Base() + "/same.pdf");
  // The preview must show as many pages as a PDF print of the same report.
  EXPECT_EQ(previewPages, frm.PrintReport(&printer));
}

TEST_F(SalReportWindow, PrintWithoutAPrinterSaysSo) {
  // With a real printer the print button would print, so the test only runs where none is
  // installed.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer: the button would print on it";
  TfrmSalReport frm;
  frm.show();
  frm.actPrint->trigger();
  ASSERT_EQ(ui.Shown.size(), 1);
  EXPECT_TRUE(ui.LastText().startsWith("本机没有安装打印机，无法打印报表。"));
  EXPECT_EQ(ui.Shown.last().Icon, TMsgIcon::Warning);
}

TEST_F(SalReportWindow, ExportWritesTheGridAndLeavesNoRowSelected) {
  TfrmSalReport frm;
  frm.show();
  // A row selected before the export must not limit the export to that row.
  frm.dbgrdhReport->selectRow(3);
  ui.FileNames = {dir.Base() + "/报表"};
  // Filter index 1 leads to the .csv file read below.
  ui.SaveFilterIndex = 1;
  frm.actExport->trigger();
  EXPECT_TRUE(ui.LastProposedName.startsWith("员工薪酬套档-"));
  const QString csv = QString::fromUtf8(ReadAll(dir.Base() + "/报表.csv"));
  const QStringList lines = csv.split("\r\n", Qt::SkipEmptyParts);
  // 131 = the title line plus the 130 rows.
  ASSERT_EQ(lines.size(), 131) << "every row, not only the one selected before";
  // endsWith leaves room for whatever the file writes before the titles on its first line.
  EXPECT_TRUE(lines[0].endsWith("员工编号,员工姓名,员工类型,部门名称,岗位名称,职级,档位,原薪资,套档薪资"));
  // E001: compute_salary 3000 + 1·10 = 3010, step 2, placed salary 3300.
  EXPECT_EQ(lines[1], "E001,员工001,正式,财务部,会计,50,2,3010,3300");
  // E003 has no step, so those two fields are empty.
  EXPECT_EQ(lines[3], "E003,员工003,正式,财务部,会计,50,,3030,");
  EXPECT_TRUE(frm.dbgrdhReport->SelectedRows().isEmpty());
}

// The export offers the newer workbook and the printout as a PDF beside the older types; the PDF
// holds the same pages as the printout.
TEST_F(SalReportWindow, ExportOffersAndWritesXlsxAndPdf) {
  TfrmSalReport frm;
  frm.show();
  ui.FileNames = {dir.Base() + "/报表"};
  // Index 7 picks the PDF entry of the filter checked next, index 6 below the xlsx one.
  ui.SaveFilterIndex = 7;
  frm.actExport->trigger();
  EXPECT_TRUE(ui.LastFilter.contains("|Excel 工作簿 (*.xlsx)|*.XLSX|PDF 文件 (*.pdf)|*.PDF")) << ui.LastFilter.toStdString();
  const QString pdf = dir.Base() + "/报表.pdf";
  ASSERT_TRUE(ReadAll(pdf).startsWith("%PDF-"));
  QPrinter printer(QPrinter::HighResolution);
  // FitPage sets up the printer as the export does, so the printed page count must match the
  // exported PDF's.
  frm.FitPage(&printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.Base() + "/printed.pdf");
  const int printed = frm.PrintReport(&printer);
  EXPECT_EQ(PdfPages(pdf), printed);
  // the font names some characters by their radicals: U+2F00 on map back under compatibility
  // normalisation (full-width punctuation too), U+2EDA is 页
  const QString text = PdfText(pdf).normalized(QString::NormalizationForm_KC).replace(QChar(0x2EDA), QChar(0x9875));
  EXPECT_TRUE(text.contains("员工薪酬套档结果报表"));
  // "第 N 页，共 N 页" with both numbers equal to the page count only occurs on the last page.
  EXPECT_TRUE(text.contains(QStringLiteral("第 %1 页，共 %1 页").arg(printed).normalized(QString::NormalizationForm_KC))) << "the last page's number";
  EXPECT_TRUE(frm.dbgrdhReport->SelectedRows().isEmpty());

  ui.FileNames = {dir.Base() + "/报表"};
  ui.SaveFilterIndex = 6;
  frm.actExport->trigger();
  // An .xlsx file is a ZIP package, so it begins with the ZIP local-header signature.
  EXPECT_TRUE(ReadAll(dir.Base() + "/报表.xlsx").startsWith("PK\x03\x04"));
  EXPECT_TRUE(ui.Shown.isEmpty()) << ui.LastText().toStdString();
}

TEST_F(SalReportWindow, LongNamesArePrintedWhole) {
  // the longer the names, the more the page has to give: sideways, a smaller font, then
  // wrapped cells
  const struct {
    const char* Dept;
    const char* Position;
    bool Sideways;
  } cases[] = {
      {"人力资源部", "会计", false},
      {"人力资源与行政管理中心综合事务部", "高级人力资源业务合作伙伴兼主管", true},
      {"集团总部人力资源与行政管理中心薪酬福利与绩效考核部", "高级人力资源业务合作伙伴兼薪酬福利与绩效考核主管", true},
      {"集团总部人力资源与行政管理中心薪酬福利与绩效考核部华东大区分部第三业务组综合事务办公室",
       "高级人力资源业务合作伙伴兼薪酬福利与绩效考核主管及华东大区分部第三业务组综合事务负责人", true},
  };
  // Each case renames department 1 and position 1, which the report rows carry, and prints a fresh
  // window.
  for (const auto& c : cases) {
    const QString dept = QString::fromUtf8(c.Dept), position = QString::fromUtf8(c.Position);
    Exec(QStringLiteral("update tavro_depts set dept_name='%1' where id=1").arg(dept));
    Exec(QStringLiteral("update tavro_positions set pos_name='%1' where id=1").arg(position));
    TfrmSalReport frm;
    frm.show();
    const QString file = dir.Base() + "/long.pdf";
    QPrinter printer(QPrinter::HighResolution);
    frm.FitPage(&printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // FitPage has to have chosen the orientation before the print; only the first, shortest names
    // stay upright.
    EXPECT_EQ(printer.pageLayout().orientation() == QPageLayout::Landscape, c.Sideways) << c.Dept;
    ASSERT_GT(frm.PrintReport(&printer), 0);
    if (qEnvironmentVariableIsSet("TAVRO_KEEP_REPORT_PDF")) QFile::copy(file, qEnvironmentVariable("TAVRO_KEEP_REPORT_PDF") + "-" + QString::number(dept.size()) + ".pdf");
    // the font's own character map names some characters by their radicals (U+2F00 on), which
    // compatibility normalisation maps back
    const QString text = PdfText(file).normalized(QString::NormalizationForm_KC);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) reads the file";
    // a wrapped cell comes out as its lines one under the other
    const QString joined = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(joined.contains(dept)) << c.Dept;
    EXPECT_TRUE(joined.contains(position)) << c.Position;
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "nothing is cut short with an ellipsis";
    EXPECT_TRUE(text.contains(QStringLiteral("套档薪资")));
  }
}
