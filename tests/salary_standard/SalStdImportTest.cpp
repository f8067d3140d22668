/*
 * Exercises the salary-standard import from end to end: CSV field splitting, ImportSalStd on CSV
 * and workbook files, the separate check and write steps, and the SalaryStdImport dialog flow.
 * Each test builds a fresh TSalStdTestDb and opens a project whose grade range and step count the
 * file must match. It then asserts the return code together with the row and column the import
 * reports, the stored rows, and the scripted progress and message records. For a refused cell, row
 * and col name its record and column. For a count mismatch they carry the two counts, and for a
 * grade gap they carry the record and the grade expected there.
 */
#include "SalStdTestDb.h"
#include "XlsxPackage.h"

#include "core/Ulogs.h"
#include "platform/TextCodec.h"
#include "salary_standard/SalStdText.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The six header titles the import accepts: the grade column followed by five step columns,
// matching a project with five levels.
const QString kHeader = QStringLiteral("职级,最小值,下四分位,中位数,上四分位,最大值");

// Eight grades, 46 to 53, with five steps each, so a full import stores 8 × 5 = 40 rows. Grade 47
// has a decimal, and its amounts fall from 12300.5 to 11500, which the import must keep as
// written.
QStringList ExampleLines() {
  return {kHeader,
          "46,8000,9000,10000,11000,12000",
          "47,9200,12300.5,11500,12650,13800",
          "48,10400,11700,13000,14300,15600",
          "49,11600,13050,14500,15950,17400",
          "50,12800,14400,16000,17600,19200",
          "51,14000,15750,17500,19250,21000",
          "52,15200,17100,19000,20900,22800",
          "53,16400,18450,20500,22550,24600"};
}

// Resolves a fixture under the source tree's test data folder, so tests read the same files
// whatever their working directory.
QString Fixture(const QString& name) { return SourcePath("tests/data/salary_standard/" + name); }

// Project columns for grades 46 to 53. The centre level is the middle step rounded up: 5 levels
// gives (5+1)/2 = 3, and 7 gives 4.
QVariantMap Range46To53(int levels = 5) {
  return {{"levels", levels}, {"center_level", (levels + 1) / 2}, {"start_grade", 46}, {"end_grade", 53}};
}
} // namespace

// Each case shows how SplitCsvLine treats quotes, commas and padding. An empty line gives one
// empty field, a trailing comma adds an empty last field, doubled quotes inside quotes become one
// quote, and an unclosed quote runs to the end of the line. Only commas separate, so a semicolon
// line stays one field.
TEST(SplitCsvLine, QuotesCommasAndTrimming) {
  struct TCase {
    QString Line;
    QStringList Fields;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"", {""}},
      {"a,", {"a", ""}},
      {" 46 , 8000 ,\t9000\t", {"46", "8000", "9000"}},
      {"\"12,300\",5", {"12,300", "5"}},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"ab\"c,d\"e,f", {"abc,de", "f"}},       // a quote opens a quoted part mid-field
      {"\" 12300 \"", {"12300"}},              // quoted values are trimmed too
      {"\"open,to the end", {"open,to the end"}},
      {"职级;最小值", {"职级;最小值"}},
  };
  for (const TCase& c : cases) {
    // The list starts non-empty so the test fails if SplitCsvLine appends instead of replacing its
    // output.
    QStringList fields{"left over"};
    TDMSys::SplitCsvLine(c.Line, fields);
    EXPECT_EQ(fields, c.Fields) << c.Line.toStdString();
  }
}

// The three fixtures hold the same standard as UTF-8, UTF-8 with a BOM and GBK, and each must
// store identical amounts.
TEST(ImportSalStd, ExampleFileInUtf8BomAndGbkImportsTheSame) {
  const QMap<int, std::vector<double>> expected{
      {46, {8000, 9000, 10000, 11000, 12000}},  {47, {9200, 12300.5, 11500, 12650, 13800}}, {48, {10400, 11700, 13000, 14300, 15600}},
      {49, {11600, 13050, 14500, 15950, 17400}}, {50, {12800, 14400, 16000, 17600, 19200}}, {51, {14000, 15750, 17500, 19250, 21000}},
      {52, {15200, 17100, 19000, 20900, 22800}}, {53, {16400, 18450, 20500, 22550, 24600}}};
  // Guards the test itself: if the GBK fixture were byte-identical to the UTF-8 one, the loop
  // would not exercise decoding.
  ASSERT_NE(ReadAll(Fixture("std_46_53_gbk.csv")), ReadAll(Fixture("std_46_53_utf8.csv")));
  for (const char* file : {"std_46_53_utf8.csv", "std_46_53_utf8_bom.csv", "std_46_53_gbk.csv"}) {
    SCOPED_TRACE(file);
    TSalStdTestDb db;
    const QString id = db.NewProject(Range46To53());
    // A row for grade 1, outside the project's range, is stored first. The count of 40 afterwards
    // shows the import replaces the whole standard rather than merging into it.
    db.Exec("insert into tavro_salarystd(project_id,sal_grade,sal_level,salary) values(" + id + ",1,1,5)");
    int row = -1, col = -1;
    EXPECT_EQ(db.DM->ImportSalStd(Fixture(file), row, col), 0);
    // A success leaves row and col at 0 even though they were set to -1 beforehand.
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(db.RowCount(id), 40);
    EXPECT_EQ(db.Standard(id), expected) << "decreasing amounts and decimals are kept as written";
    EXPECT_EQ(db.DM->FDQrySalaryStd.RecordCount(), 40) << "the data set is reloaded";
    // The scripted progress counts windows still alive, so 0 means the import destroyed its
    // progress window before returning.
    EXPECT_EQ(db.Ui.ProgressOpen, 0);
    EXPECT_TRUE(db.Ui.ProgressLog.contains("info:导入完成，共 8 个职级，每级 5 档。"));
  }
}

TEST(ImportSalStd, FileErrorsReportTheFirstProblemAndLeaveTheStandard) {
  // Takes the lines by value, so each case edits its own copy of the example.
  auto with = [](QStringList lines, int index, const QString& replacement) {
    lines[index] = replacement;
    return lines;
  };
  QStringList skipped48 = ExampleLines();
  // Index 3 is the grade-48 line, because index 0 is the header.
  skipped48.removeAt(3); // 46, 47, 49 … 53: seven grades
  QStringList gap = skipped48;
  // With grade 54 appended, the row count matches again, so the gap check rather than the count
  // check must catch the missing grade.
  gap << "54,1,2,3,4,5"; // eight lines, but 48 is missing
  QStringList blankBeforeGap = gap;
  // The whitespace-only line sits after grade 46, which shifts the 49 line from record 4 to record
  // 5.
  blankBeforeGap.insert(2, "   ");
  struct TCase {
    const char* Name;
    QStringList Lines;
    int Code, Row, Col;
  } cases[] = {
      {"an amount missing", with(ExampleLines(), 2, "47,9200,12300.5,11500,12650"), 2, 3, 5},
      {"12,300 without quotes", with(ExampleLines(), 3, "48,10400,12,300,13000,14300,15600"), 2, 4, 7},
      {"\"12,300\" in quotes", with(ExampleLines(), 3, "48,10400,\"12,300\",13000,14300,15600"), 3, 4, 3},
      {"0 in the third step", with(ExampleLines(), 2, "47,9200,9300,0,12650,13800"), 3, 3, 4},
      {"-5 in the third step", with(ExampleLines(), 2, "47,9200,9300,-5,12650,13800"), 3, 3, 4},
      {"an empty amount", with(ExampleLines(), 2, "47,9200,,11500,12650,13800"), 3, 3, 3},
      {"a grade that is not an integer", with(ExampleLines(), 2, "47.0,9200,9300,11500,12650,13800"), 3, 3, 1},
      {"one grade missing", skipped48, 5, 7, 8},
      {"a gap in the grades", gap, 6, 4, 48},
      {"a gap after a blank line reports the line it is on", blankBeforeGap, 6, 5, 48},
      {"header 等级", with(ExampleLines(), 0, "等级,最小值,下四分位,中位数,上四分位,最大值"), 2, 0, 0},
      {"separated by semicolons", QStringList{"职级;最小值;下四分位;中位数;上四分位;最大值", "46;1;2;3;4;5"}, 2, 0, 0},
      {"first line blank", QStringList{""} + ExampleLines(), 2, 0, 0},
      {"only the header", QStringList{kHeader}, 2, 0, 0},
      {"only blanks", QStringList{"  ", "\t"}, 2, 0, 0},
      {"four step columns", with(ExampleLines(), 0, "职级,最小值,下四分位,中位数,上四分位"), 4, 4, 5},
  };
  QTemporaryDir tmp;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSalStdTestDb db;
    const QString id = db.NewProject(Range46To53());
    // The single pre-existing row must survive every refused file, which the count of 1 checks
    // below.
    db.Exec("insert into tavro_salarystd(project_id,sal_grade,sal_level,salary) values(" + id + ",46,1,5)");
    const QString file = tmp.filePath("case.csv");
    // Written as UTF-8 without a BOM, with CRLF line ends.
    WriteAll(file, c.Lines.join("\r\n").toUtf8());
    int row = -1, col = -1;
    EXPECT_EQ(db.DM->ImportSalStd(file, row, col), c.Code);
    EXPECT_EQ(row, c.Row);
    EXPECT_EQ(col, c.Col);
    EXPECT_EQ(db.RowCount(id), 1) << "the stored standard is untouched";
    EXPECT_EQ(db.Ui.ProgressOpen, 0);
  }
}

// Three texts with the same records: LF with trailing empty lines, bare CR, and CRLF with an empty
// line and a whitespace-only line in between. All three must import all 40 rows.
TEST(ImportSalStd, BlankLinesAndLineEndingsAreAccepted) {
  QTemporaryDir tmp;
  const QStringList lines = ExampleLines();
  QStringList spaced = lines;
  spaced.insert(4, "");
  spaced.insert(2, " \t ");
  const QString cases[] = {lines.join("\n") + "\n\n\n", lines.join("\r"), spaced.join("\r\n")};
  for (const QString& text : cases) {
    TSalStdTestDb db;
    const QString id = db.NewProject(Range46To53());
    WriteAll(tmp.filePath("ok.csv"), text.toUtf8());
    int row = 0, col = 0;
    EXPECT_EQ(db.DM->ImportSalStd(tmp.filePath("ok.csv"), row, col), 0) << row << "," << col;
    EXPECT_EQ(db.RowCount(id), 40);
  }
}

// One database goes through several project states in turn; each NewProject makes the new project
// current.
TEST(ImportSalStd, ProjectStateCodes) {
  TSalStdTestDb db;
  int row = -1, col = -1;
  const QString file = Fixture("std_46_53_utf8.csv");
  // Code 1 is returned before any project is open.
  EXPECT_EQ(db.DM->ImportSalStd(file, row, col), 1) << "no project open";

  const QString seven = db.NewProject(Range46To53(7));
  EXPECT_EQ(db.DM->ImportSalStd(file, row, col), 4);
  // For code 4, row and col carry the file's step count and the project's step count, 5 and 7,
  // which the message formats.
  EXPECT_EQ(TDMSys::SalStdImportMessage(4, row, col), "CSV 有 5 个档位，与项目的 7 个薪酬档位不一致，请先调整项目档位或修改文件！");
  EXPECT_EQ(db.RowCount(seven), 0);

  db.NewProject({{"levels", 0}, {"start_grade", 46}, {"end_grade", 53}});
  // A project with zero levels also gives code 4, but row and col stay 0 rather than carrying the
  // counts.
  EXPECT_EQ(db.DM->ImportSalStd(file, row, col), 4);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);

  db.NewProject({{"levels", 5}, {"start_grade", 0}, {"end_grade", 0}});
  // Both a 0 to 0 range and a reversed range, 50 to 49, give code 8.
  EXPECT_EQ(db.DM->ImportSalStd(file, row, col), 8);
  db.NewProject({{"levels", 5}, {"start_grade", 50}, {"end_grade", 49}});
  EXPECT_EQ(db.DM->ImportSalStd(file, row, col), 8);

  db.NewProject(Range46To53());
  const int windows = db.Ui.ProgressWindows;
  EXPECT_EQ(db.DM->ImportSalStd(Fixture("no_such_file.csv"), row, col), 1);
  EXPECT_EQ(db.DM->ImportSalStd(SourcePath("tests/data/salary_standard"), row, col), 1) << "a folder is no file";
  // A missing file and a folder both give code 1 without opening a progress window.
  EXPECT_EQ(db.Ui.ProgressWindows, windows) << "no progress window before the file is read";
}

TEST(ImportSalStd, WriteFailureRollsBackAndReturns7) {
  TSalStdTestDb db;
  const QString id = db.NewProject(Range46To53());
  int row = 0, col = 0;
  ASSERT_EQ(db.DM->ImportSalStd(Fixture("std_46_53_utf8.csv"), row, col), 0);
  const auto before = db.Standard(id);
  QTemporaryDir tmp;
  QStringList lines = ExampleLines();
  // The 46 line is changed so the new file differs from what is stored, which makes the rollback
  // visible.
  lines[1] = "46,1,2,3,4,5";
  WriteAll(tmp.filePath("new.csv"), lines.join("\n").toUtf8());
  // The trigger aborts only grade 53, the last grade written, so earlier grades are already
  // inserted when the write fails. The comparison with before proves those inserts were taken
  // back.
  db.Exec("create trigger fail_53 before insert on tavro_salarystd when new.sal_grade=53 begin select raise(abort,'no space'); end");
  EXPECT_EQ(db.DM->ImportSalStd(tmp.filePath("new.csv"), row, col), 7);
  EXPECT_EQ(db.Standard(id), before);
  EXPECT_FALSE(db.DM->FDConn.InTransaction());
  EXPECT_EQ(db.Ui.ProgressOpen, 0);
  // The failure is written to the application log file as well as returned as code 7.
  EXPECT_TRUE(QString::fromUtf8(ReadAll(Logger.CurrentFileName())).contains("导入薪酬标准"));
}

TEST(ImportSalStd, QuotedLineBreaksKeepTheRowNumbersTheSpreadsheetShows) {
  QTemporaryDir tmp;
  // a header title written on two lines in its cell: the file has one line more than rows
  QStringList rows = ExampleLines();
  // The header has quoted line breaks in two cells. The file therefore has more physical lines
  // than records, yet reported rows count records, the way a spreadsheet numbers them.
  rows[0] = "职级,\"最小值\n（元）\",下四分位,中位数,上四分位,\"最大\"\"值\"\"\r\n（元）\"";
  struct TCase {
    const char* Name;
    QStringList Rows;
    int Code, Row, Col;
  } cases[] = {
      {"imports", rows, 0, 0, 0},
      {"a bad amount is on row 3", [&] { QStringList r = rows; r[2] = "47,9200,0,11500,12650,13800"; return r; }(), 3, 3, 3},
      {"a gap after a blank row is on row 5", [&] { QStringList r = rows; r.insert(2, ""); r[4] = "49,1,2,3,4,5"; return r; }(), 6, 5, 48},
      {"a break inside a quoted amount is no number", [&] { QStringList r = rows; r[4] = "49,11600,\"130\n50\",1,2,3"; return r; }(), 3, 5, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSalStdTestDb db;
    const QString id = db.NewProject(Range46To53());
    WriteAll(tmp.filePath("std.csv"), c.Rows.join("\r\n").toUtf8());
    int row = -1, col = -1;
    EXPECT_EQ(db.DM->ImportSalStd(tmp.filePath("std.csv"), row, col), c.Code);
    EXPECT_EQ(row, c.Row);
    EXPECT_EQ(col, c.Col);
    // Any refused file stores nothing, because the project starts with no standard.
    EXPECT_EQ(db.RowCount(id), c.Code == 0 ? 40 : 0);
  }
  EXPECT_EQ(TSalStdText::SplitRecords("a,\"b\nc\"\r\nd\"e\nf\"\n"), QStringList({"a,\"b\nc\"", "d\"e\nf\""}))
      << "a quote opens wherever it stands, as the line splitter reads it";
  EXPECT_EQ(TSalStdText::SplitRecords("a\n\"b\nc"), QStringList({"a", "\"b", "c"})) << "a quote never closed ends at its line";
}

TEST(ImportSalStd, AWorkbookSheetImportsAsTheSameCsvWould) {
  QTemporaryDir tmp;
  // the example standard on its second sheet: headings as shared strings, amounts as numbers
  // shown with separators and decimals, one grade a formula's stored result, a blank row
  // between two grades; a notes sheet first
  TXlsxPackage p;
  p.SetSharedStrings({"职级", "最小值", "下四分位", "中位数", "上四分位", "最大值"});
  p.SetStyles(R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="4"/></cellXfs>)");
  p.AddSheet("说明", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>薪酬标准见下一页</t></is></c></row>)");
  QString rows = "<row r=\"1\">";
  // Header cells A1 to F1 each refer to shared string indexes 0 to 5 in order.
  for (int c = 0; c < 6; ++c) rows += QString("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(QString(QChar('A' + c)) + "1").arg(c);
  rows += "</row>";
  const QStringList lines = ExampleLines();
  for (int i = 1; i < lines.size(); ++i) {
    // For i = 1 to 3, grades 46 to 48 land on rows 2 to 4. From i = 4, one is added, so grade 49
    // is on row 6 and grade 53 on row 10, leaving row 5 empty.
    const int row = i + 1 + (i >= 4 ? 1 : 0); // row 5 left empty
    const QStringList cells = lines[i].split(',');
    rows += QString("<row r=\"%1\">").arg(row);
    for (int c = 0; c < cells.size(); ++c)
      rows += QString("<c r=\"%1%2\" s=\"%3\">%4<v>%5</v></c>").arg(QChar('A' + c)).arg(row).arg(c ? 1 : 0).arg(c == 3 ? "<f>B2*1</f>" : "").arg(cells[c]);
    rows += "</row>";
  }
  p.AddSheet("标准", rows);
  const QString workbook = tmp.filePath("标准.xlsx");
  ASSERT_TRUE(p.Write(workbook));

  TSalStdTestDb db;
  const QString id = db.NewProject(Range46To53());
  int row = -1, col = -1;
  QString reason;
  // Without a sheet name, the first sheet is read, and its single note cell does not form a valid
  // header.
  EXPECT_EQ(db.DM->ImportSalStd(workbook, row, col, &reason), 2) << "the first sheet holds no standard";
  // The optional reason text is streamed so a failure shows why.
  EXPECT_EQ(db.DM->ImportSalStd(workbook, row, col, &reason, "标准"), 0) << reason.toStdString();
  EXPECT_EQ(db.Standard(id)[47], std::vector<double>({9200, 12300.5, 11500, 12650, 13800}));
  EXPECT_EQ(db.RowCount(id), 40);

  // a cell the check refuses is named by the sheet's own row and column
  TXlsxPackage bad;
  // Row 2 is absent and row 3 has only A3 = 46 and B3 = -5. Code 3 at 3,2 points to B3 in the
  // sheet's own coordinates.
  bad.AddSheet("Sheet1", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>职级</t></is></c><c r=\"B1\"><v>1</v></c><c r=\"C1\"><v>2</v></c>"
                         "<c r=\"D1\"><v>3</v></c><c r=\"E1\"><v>4</v></c><c r=\"F1\"><v>5</v></c></row>"
                         "<row r=\"3\"><c r=\"A3\"><v>46</v></c><c r=\"B3\"><v>-5</v></c></row>");
  ASSERT_TRUE(bad.Write(tmp.filePath("bad.xlsx")));
  EXPECT_EQ(db.DM->ImportSalStd(tmp.filePath("bad.xlsx"), row, col, &reason), 3);
  EXPECT_EQ(QString("%1,%2").arg(row).arg(col), "3,2") << "the empty cells up to the header's width are the sheet's, as Excel saves them";
  EXPECT_EQ(db.RowCount(id), 40) << "the refused file changed nothing";
}

TEST(ImportSalStd, BrokenWorkbooksAreRefusedWithTheReason) {
  QTemporaryDir tmp;
  TSalStdTestDb db;
  const QString id = db.NewProject(Range46To53());
  const QString workbook = tmp.filePath("标准.xlsx");
  // CSV bytes under an .xlsx name, so the content check rather than the extension decides.
  WriteAll(workbook, ReadAll(Fixture("std_46_53_utf8.csv"))); // a CSV with the workbook's name
  int row = -1, col = -1;
  QString reason;
  EXPECT_EQ(db.DM->ImportSalStd(workbook, row, col, &reason), 1);
  EXPECT_EQ(reason, "无法读取工作簿 标准.xlsx：文件内容不是 Excel 工作簿（.xlsx/.xls），可能是改了扩展名的其他文件");
  // No progress window opens for an unreadable workbook.
  EXPECT_EQ(db.Ui.ProgressWindows, 0);
  EXPECT_TRUE(QString::fromUtf8(ReadAll(Logger.CurrentFileName())).contains("异常[读取薪酬标准文件]"));

  // the dialog's message says it after its usual text; nothing is written
  EXPECT_EQ(db.DM->SalaryStdImport(workbook), 1);
  // The dialog shows its usual unreadable-file text, then an empty line, then the reason
  // ImportSalStd reported.
  EXPECT_EQ(db.Ui.LastText(), "文件不存在或无法读取，请重新选择！\r\n\r\n" + reason);
  EXPECT_EQ(db.RowCount(id), 0);
}

TEST(ImportSalStd, CheckAndWriteStandOnTheirOwn) {
  TSalStdTestDb db;
  const QString id = db.NewProject({{"levels", 2}, {"center_level", 1}, {"start_grade", 3}, {"end_grade", 4}});
  // Records are passed in memory, with 2 levels and grades 3 to 4. The empty second record is
  // skipped but still counted, so the grades sit on records 3 and 4.
  TDMSys::TSalStdImportCheck check = db.DM->CheckSalStdImport({{"职级", "低", "高"}, {}, {"3", "100", "200"}, {"4", "300", "400.5"}}, 2, 3, 4, nullptr);
  ASSERT_EQ(check.Code, 0);
  ASSERT_EQ(check.Rows.size(), 2u);
  EXPECT_EQ(check.Rows[0].Row, 3);
  EXPECT_EQ(check.Rows[1].Row, 4);
  EXPECT_EQ(check.Rows[1].Grade, 4);
  EXPECT_EQ(check.Rows[1].Salary, std::vector<double>({300, 400.5}));
  // Here the empty record comes third, so grade 5 is on record 4 where grade 4 is expected. This
  // gives code 6 with ErrCol carrying the expected grade, and a failed check returns no rows.
  check = db.DM->CheckSalStdImport({{"职级", "低", "高"}, {"3", "100", "200"}, {}, {"5", "300", "400"}}, 2, 3, 4, nullptr);
  EXPECT_EQ(check.Code, 6);
  EXPECT_EQ(check.ErrRow, 4);
  EXPECT_EQ(check.ErrCol, 4);
  EXPECT_TRUE(check.Rows.empty());

  // the write inside a caller's transaction: a failure takes back its own statements only
  db.Exec("insert into tavro_salarystd(project_id,sal_grade,sal_level,salary) values(" + id + ",3,1,1)");
  // The caller's own transaction is opened first; the project rename inside it must outlive the
  // failed write.
  db.DM->FDConn.StartTransaction();
  db.Exec("update tavro_projects set project_name='改名' where id=" + id);
  db.Exec("create trigger no_4 before insert on tavro_salarystd when new.sal_grade=4 begin select raise(abort,'no space'); end");
  const qint64 key = id.toLongLong();
  const std::vector<TDMSys::TSalStdImportRow> rows = {{3, 3, {100, 200}}, {4, 4, {300, 400}}};
  EXPECT_THROW(db.DM->WriteSalStdImport(key, rows, 2, nullptr), std::exception);
  EXPECT_TRUE(db.DM->FDConn.InTransaction());
  // Only the pre-existing 3:1.0 row remains. The write's removal of old rows and its insert of
  // grade 3 were both undone, while the transaction stays open.
  EXPECT_EQ(db.Scalar("select group_concat(sal_grade||':'||salary) from tavro_salarystd where project_id=" + id).toString(), "3:1.0");
  EXPECT_EQ(db.Scalar("select project_name from tavro_projects where id=" + id).toString(), "改名") << "the caller's change stays";
  db.Exec("drop trigger no_4");
  // After the trigger is dropped, the same rows are written in the still-open transaction and
  // committed. The old row for grade 3, step 1 is replaced.
  db.DM->WriteSalStdImport(key, rows, 2, nullptr);
  db.DM->FDConn.Commit();
  EXPECT_EQ(db.Standard(id), (QMap<int, std::vector<double>>{{3, {100, 200}}, {4, {300, 400}}}));
}

TEST(SalaryStdImport, DialogFlowAndMessages) {
  TSalStdTestDb db;
  const QString id = db.NewProject(Range46To53());
  // A name of spaces counts as no file and returns -1 after the prompt.
  EXPECT_EQ(db.DM->SalaryStdImport("  "), -1);
  EXPECT_EQ(db.Ui.Texts(), QStringList({"请先选择要导入的 CSV 文件！"}));

  db.Ui.Shown.clear();
  // Declining the overwrite question returns -1 and writes nothing. Later questions fall back to
  // the scripted default answer once this queue is empty.
  db.Ui.Answers = {TMsgResult::No};
  EXPECT_EQ(db.DM->SalaryStdImport(Fixture("std_46_53_gbk.csv")), -1);
  EXPECT_EQ(db.Ui.Texts(), QStringList({"导入将覆盖本项目现有的全部薪酬标准数据，是否继续？"}));
  EXPECT_EQ(db.RowCount(id), 0);

  QTemporaryDir tmp;
  QStringList lines = ExampleLines();
  lines[2] = "47,9200,9300,-5,12650,13800";
  // GBK-encoded, so the dialog path also decodes GBK before checking.
  WriteAll(tmp.filePath("bad.csv"), TextCodec::EncodeGbk(lines.join("\r\n")));
  db.Ui.Shown.clear();
  EXPECT_EQ(db.DM->SalaryStdImport(tmp.filePath("bad.csv")), 3);
  EXPECT_EQ(db.Ui.LastText(), "第 3 行第 4 列数据不规范，请填写正数后再试！");
  // Validation refusals are shown with the information icon.
  EXPECT_EQ(db.Ui.Shown.last().Icon, TMsgIcon::Information);

  lines = ExampleLines();
  // Index 5 is grade 50, leaving seven grade records against eight expected.
  lines.removeAt(5);
  WriteAll(tmp.filePath("short.csv"), lines.join("\r\n").toUtf8());
  EXPECT_EQ(db.DM->SalaryStdImport(tmp.filePath("short.csv")), 5);
  EXPECT_EQ(db.Ui.LastText(), "CSV 有 7 行职级数据，与项目职级区间应有的 8 行不一致，请先在职位评估中确认职级区间！");

  lines = ExampleLines();
  // Record 4 now says 49 where 48 is expected, giving code 6.
  lines[3] = "49,10400,11700,13000,14300,15600";
  WriteAll(tmp.filePath("gap.csv"), lines.join("\r\n").toUtf8());
  EXPECT_EQ(db.DM->SalaryStdImport(tmp.filePath("gap.csv")), 6);
  EXPECT_EQ(db.Ui.LastText(), "第 4 行职级不规范：应从这里开始填写第 48 级，且必须逐级递增！");

  EXPECT_EQ(db.DM->SalaryStdImport(Fixture("std_46_53_utf8_bom.csv")), 0);
  EXPECT_EQ(db.Ui.LastText(), "薪酬标准导入成功！");
  EXPECT_EQ(db.RowCount(id), 40);
}
