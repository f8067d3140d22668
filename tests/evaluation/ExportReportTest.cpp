// The grid export: the dialog, the file name rule, the selection, and the positions grid's
// columns and shown texts.
#include "EvalFixture.h"
#include "XlsReader.h"

#include "reports/DataSetExportSource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Filters 1 to 7 map to csv, xls, htm, rtf, txt, xlsx and pdf, while 0 and 8 give an empty name.
// The type's extension is kept only when the name already ends in a dot plus that extension,
// compared case-insensitively. So "报表csv" still gains ".csv", and "报表.csv" under filter 2 becomes
// "报表.csv.xls".
TEST(ExportReportNames, ExtensionOfTheChosenTypeIsAppendedUnlessTheNameEndsInIt) {
  struct Case {
    const char* name;
    int filter;
    const char* expected;
  } cases[] = {
      {"报表", 1, "报表.csv"},         {"报表.csv", 1, "报表.csv"},   {"报表.CsV", 1, "报表.CsV"},
      {"报表.csv", 2, "报表.csv.xls"}, {"报表.xls", 2, "报表.xls"},   {"报表", 3, "报表.htm"},
      {"报表.RTF", 4, "报表.RTF"},     {"报表.rtf", 5, "报表.rtf.txt"}, {"报表csv", 1, "报表csv.csv"},
      {"报表", 6, "报表.xlsx"},        {"报表.XLSX", 6, "报表.XLSX"}, {"报表.xls", 6, "报表.xls.xlsx"},
      {"报表", 7, "报表.pdf"},         {"报表", 8, ""},               {"报表", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TDMSys::ExportFileName(QString::fromUtf8(c.name), c.filter), QString::fromUtf8(c.expected)) << c.name << " " << c.filter;
  // The proposed name is the prefix plus a zero-padded 24-hour yyyyMMddhhmm stamp, so 09:05 on 7
  // March gives 202403070905.
  EXPECT_EQ(TDMSys::ExportProposedName(QDateTime(QDate(2024, 3, 7), QTime(9, 5))), QStringLiteral("员工薪酬套档-202403070905"));
  EXPECT_EQ(TDMSys::ExportProposedName(QDateTime(QDate(2024, 12, 31), QTime(21, 59))), QStringLiteral("员工薪酬套档-202412312159"));
}

class ExportReport : public ::testing::Test {
protected:
  // There are three positions in a scored project of size 3. 会计 has nine ratings, 工程师 has all
  // eleven, and 新人 has no ratings, total or grade. The apostrophe in O'Brien部 checks that the name
  // comes out unchanged.
  void SetUp() override {
    project = f.AddProject(QStringLiteral("导出"), true, 3);
    const qint64 d1 = f.AddDept(project, "01", QStringLiteral("财务部"));
    const qint64 d2 = f.AddDept(project, "02", QStringLiteral("O'Brien部"));
    f.AddPosition(d1, QStringLiteral("会计"), Ratings({2, 2.5, 2, 1, 1, 2, 1, 1, 1}), 203, 42);
    f.AddPosition(d2, QStringLiteral("工程师"), Ratings({3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 2}), 411, 87);
    f.AddPosition(d2, QStringLiteral("新人"), {});
  }
  TEvalFixture f;
  qint64 project = 0;
  QTemporaryDir dir;
};

TEST_F(ExportReport, PositionsGridGoesToAWorkbookWithItsColumnsAndShownTexts) {
  f.Open(project);
  TDataSetExportSource grid(&f.DM->FDQryPostion);
  // FillPosEvalExport must run before ExportReport, because it sets the columns the export reads
  // from the grid.
  f.DM->FillPosEvalExport(&grid);
  ASSERT_EQ(grid.ColumnCount(), 17);
  // A .csv name with the xls filter (2) checks that the chosen type wins. The file lands at
  // positions.csv.xls, and positions.csv is never created.
  f.Ui.FileNames = {dir.filePath("positions.csv")};
  f.Ui.SaveFilterIndex = 2;
  f.DM->ExportReport(&grid);
  EXPECT_TRUE(grid.Focused());
  EXPECT_TRUE(f.Ui.Shown.isEmpty()) << "a one-sheet export needs no message";
  EXPECT_EQ(grid.SelectedRowCount(), 0);
  EXPECT_TRUE(f.Ui.LastProposedName.startsWith(QStringLiteral("员工薪酬套档-")));
  // Twelve characters follow the prefix, which is the yyyyMMddhhmm stamp.
  EXPECT_EQ(f.Ui.LastProposedName.size(), QStringLiteral("员工薪酬套档-").size() + 12);
  EXPECT_FALSE(QFile::exists(dir.filePath("positions.csv")));

  TXlsReader book;
  QString error;
  ASSERT_TRUE(book.Read(dir.filePath("positions.csv.xls"), &error)) << error.toStdString();
  const QStringList titles = {"岗位编号", "岗位名称", "所属部门", "岗位类别", "影响(1-5)", "贡献(1-5)", "沟通(1-5)", "框架(1-4)", "创新(1-6)",
                              "复杂性(1-4)", "知识(1-8)", "团队(1-3)", "范围(1-3)", "危险(0-3)", "环境(1-3)", "总分", "职级"};
  // There is one title row plus the three positions.
  ASSERT_EQ(book.Rows(0).size(), 4);
  for (int c = 0; c < 17; ++c) EXPECT_EQ(book.Cell(0, 0, c), titles[c]);
  // highest grade first; departments by name; ratings and results as numbers
  const QStringList first = {"", "工程师", "O'Brien部", "", "3", "3", "3", "3", "3", "3", "3", "3", "3", "1", "2", "411", "87"};
  // 会计's last two ratings were never given, so those cells are empty.
  const QStringList second = {"", "会计", "财务部", "", "2", "2.5", "2", "1", "1", "2", "1", "1", "1", "", "", "203", "42"};
  for (int c = 0; c < 17; ++c) {
    EXPECT_EQ(book.Cell(0, 1, c), first[c]) << c;
    EXPECT_EQ(book.Cell(0, 2, c), second[c]) << c;
  }
  // 新人 has no grade, so it sorts after both graded rows.
  EXPECT_EQ(book.Cell(0, 3, 1), QStringLiteral("新人"));
  // Column 15 (总分) is written as a numeric cell, not as text.
  EXPECT_TRUE(book.Rows(0)[1].toArray()[15].isDouble());
}

TEST_F(ExportReport, HandGradedProjectsExportWithoutRatingsAndTotal) {
  // PE_mode 0 turns off scoring, so the grid keeps only the five non-rating columns.
  f.Exec(QStringLiteral("UPDATE tavro_projects SET PE_mode=0 WHERE id=%1").arg(project));
  f.Open(project);
  ASSERT_FALSE(f.DM->IPEEnable);
  TDataSetExportSource grid(&f.DM->FDQryPostion);
  f.DM->FillPosEvalExport(&grid);
  QStringList titles;
  for (int c = 0; c < grid.ColumnCount(); ++c) titles << grid.ColumnTitle(c);
  EXPECT_EQ(titles, (QStringList{"岗位编号", "岗位名称", "所属部门", "岗位类别", "职级"}));

  f.Ui.FileNames = {dir.filePath("hand")};
  f.Ui.SaveFilterIndex = 1;
  f.DM->ExportReport(&grid);
  const QString csv = QString::fromUtf8(ReadAll(dir.filePath("hand.csv")));
  // The row reads position, department, empty category, grade. The leading empty number cell sits
  // before the matched text.
  EXPECT_TRUE(csv.contains(QStringLiteral("工程师,O'Brien部,,87"))) << csv.toStdString();
}

TEST_F(ExportReport, CancelOrAnUnknownTypeWritesNothingAndClearsTheSelection) {
  f.Open(project);
  TDataSetExportSource grid(&f.DM->FDQryPostion);
  f.DM->FillPosEvalExport(&grid);
  // An empty FileNames list makes the save dialog return as if cancelled.
  f.Ui.FileNames.clear();
  f.DM->ExportReport(&grid);
  EXPECT_EQ(grid.SelectedRowCount(), 0);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "cancelled";

  f.Ui.FileNames = {dir.filePath("x")};
  // Filter 8 has no extension, so ExportFileName returns an empty name and nothing is written.
  f.Ui.SaveFilterIndex = 8;
  f.DM->ExportReport(&grid);
  EXPECT_EQ(grid.SelectedRowCount(), 0);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "unknown type";
  EXPECT_TRUE(f.Ui.Shown.isEmpty());
}

TEST_F(ExportReport, AFailedWriteReachesTheCallerAndStillClearsTheSelection) {
  f.Open(project);
  TDataSetExportSource grid(&f.DM->FDQryPostion);
  f.DM->FillPosEvalExport(&grid);
  // The parent folders do not exist, so the write fails with an exception, and the selection must
  // still be cleared afterwards.
  f.Ui.FileNames = {dir.filePath("no/such/folder/x.csv")};
  f.Ui.SaveFilterIndex = 1;
  EXPECT_THROW(f.DM->ExportReport(&grid), std::exception);
  EXPECT_EQ(grid.SelectedRowCount(), 0);
}

// A report of n staff rows, made up as it is read.
class TLongReport : public IExportGrid {
public:
  explicit TLongReport(int rows) : FRows(rows) {}
  int ColumnCount() const override { return 2; }
  QString ColumnTitle(int col) const override { return col == 0 ? QStringLiteral("员工编号") : QStringLiteral("套档薪资"); }
  int RowCount() const override { return FRows; }
  // Cells are generated on demand. For example, row 10 gives "000010" and 3000 + 10 % 7 = 3003.
  QString CellText(int row, int col) const override { return col == 0 ? QStringLiteral("%1").arg(row, 6, 10, QChar('0')) : QString::number(3000 + row % 7); }
  bool ColumnIsNumeric(int col) const override { return col == 1; }
  void SetFocus() override {}
  void SelectAllRows() override {}
  void ClearSelectedRows() override {}

private:
  int FRows;
};

// A sheet of a legacy workbook holds 65,536 rows, the titles among them: a longer report goes on
// on further sheets, and the export says so, or the first sheet passes for the whole report.
TEST(ExportReportSheets, AReportLongerThanOneSheetSaysWhereItWentOn) {
  TEvalFixture f;
  QTemporaryDir dir;
  struct {
    int Rows;
    int Filter;
    const char* Name;
    int Sheets; // 0: no workbook
  } cases[] = {{65535, 2, "fits.xls", 1}, {65536, 2, "over.xls", 2}, {70000, 1, "text.csv", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TLongReport report(c.Rows);
    // All cases share one fixture, so messages from an earlier case would otherwise still be
    // counted.
    f.Ui.Shown.clear();
    f.Ui.FileNames = {dir.filePath(c.Name)};
    f.Ui.SaveFilterIndex = c.Filter;
    f.DM->ExportReport(&report);
    ASSERT_TRUE(QFile::exists(dir.filePath(c.Name)));
    if (c.Sheets > 1) {
      ASSERT_EQ(f.Ui.Shown.size(), 1);
      // The path is shown with native separators, and the count is the data rows without the
      // title.
      EXPECT_EQ(f.Ui.Shown[0].Text, QStringLiteral("已导出到 %1，共 %2 行，超过单个工作表的行数，已续写到第 2 个工作表。")
                                        .arg(QDir::toNativeSeparators(dir.filePath(c.Name)))
                                        .arg(c.Rows));
      EXPECT_EQ(f.Ui.Shown[0].Caption, QStringLiteral("提示"));
    } else {
      EXPECT_TRUE(f.Ui.Shown.isEmpty()) << f.Ui.LastText().toStdString();
    }
    if (c.Sheets > 0) {
      TXlsReader book;
      QString error;
      ASSERT_TRUE(book.Read(dir.filePath(c.Name), &error)) << error.toStdString();
      EXPECT_EQ(book.SheetCount(), c.Sheets);
      // The last row of the last sheet holds the final generated id, for example "065535" when
      // there are 65536 rows.
      EXPECT_EQ(book.Cell(c.Sheets - 1, book.Rows(c.Sheets - 1).size() - 1, 0), QStringLiteral("%1").arg(c.Rows - 1, 6, 10, QChar('0')));
    }
  }
}

} // namespace
