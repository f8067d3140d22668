/*
 * Tests TStaffCsvFile, which cuts text into records that match spreadsheet rows even when quoted
 * cells hold line breaks, cuts each record into fields, and serves trimmed fields by 1-based row
 * and column. LoadCsvFile picks the reading from the file's first bytes: workbooks go to workbook
 * readers, UTF-16 needs a byte-order mark, and a failed load leaves no rows with LoadError set.
 * TDMSys's own tests follow: NormalizeStaffName, the column and row choices for the import pages,
 * and the confirmation lines built from the options.
 */
#include "core/UDMSys.h"
#include "placement/StaffCsvFile.h"
#include "reports/OleCompoundFile.h"

#include "PlacementFixture.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Rows holds the expected records for SplitRecords and the expected fields for SplitFields.
struct TLineCase {
  const char* Name;
  QString Text;
  QStringList Rows;
};
} // namespace

TEST(StaffCsvRecords, LineBreaksTrailingBlanksAndTheDroppedLastLine) {
  const QList<TLineCase> cases = {
      {"CR LF", "a,b\r\nc,d\r\n", {"a,b", "c,d"}},
      {"LF", "a,b\nc,d", {"a,b", "c,d"}},
      {"CR", "a,b\rc,d\r", {"a,b", "c,d"}},
      {"mixed, CR LF counts once", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"trailing blanks, tabs and controls go", "a, b \t\x01\r\nc", {"a, b", "c"}},
      {"leading blanks stay", "  a\n", {"  a"}},
      {"blank line in the middle keeps its row number", "title\n\nrow3\n", {"title", "", "row3"}},
      {"two breaks at the end: no extra row", "a\n\n", {"a"}},
      {"three breaks at the end: one empty row", "a\n\n\n", {"a", ""}},
      {"a last line of blanks is dropped", "a\n   ", {"a"}},
      {"only a break", "\r\n", {}},
      {"empty text", "", {}},
  };
  // Every line break ends a record, and a CR LF pair counts once. A last line left empty or blank
  // is dropped, so "a\n\n" gives one row and "a\n\n\n" gives "a" plus one empty row. Trailing
  // blanks and control characters are cut, and leading ones stay.
  for (const TLineCase& c : cases) EXPECT_EQ(TStaffCsvFile::SplitRecords(c.Text), c.Rows) << c.Name;
}

TEST(StaffCsvRecords, AQuotedCellHoldsLineBreaks) {
  const QList<TLineCase> cases = {
      {"LF inside quotes, as a spreadsheet writes Alt+Enter", "1,\"a\nb\",c\r\n2,d\r\n", {"1,\"a\nb\",c", "2,d"}},
      {"CR LF and CR inside quotes", "1,\"a\r\nb\rc\"\n2", {"1,\"a\r\nb\rc\"", "2"}},
      {"several breaks and doubled quotes in one cell", "\"say \"\"hi\"\"\n\nthere\",x\ny", {"\"say \"\"hi\"\"\n\nthere\",x", "y"}},
      {"a doubled quote does not close the cell", "\"a\"\"\nb\"\nc", {"\"a\"\"\nb\"", "c"}},
      {"an empty quoted cell closes at once", "\"\",1\n2", {"\"\",1", "2"}},
      {"a quote not first in its field opens nothing", "a\"b\nc\"d", {"a\"b", "c\"d"}},
      {"nor one after the closing quote", "\"a\"b\"c\nd", {"\"a\"b\"c", "d"}},
      {"a quoted break in the last row, then a break", "t\n\"a\nb\"\n", {"t", "\"a\nb\""}},
      {"trailing blanks after the closing quote go", "\"a\nb\"  \t\nc", {"\"a\nb\"", "c"}},
      // a quote never closed does not swallow the file: its row is its line, as are all later ones
      {"unterminated quote", "1,\"ab\n2,c\n3,\"\"d", {"1,\"ab", "2,c", "3,\"\"d"}},
  };
  // A quote opens a cell only as the first character of a field, and a doubled quote inside does
  // not close it. If the quote is never closed, each line becomes a record again, so one stray
  // quote cannot join the rest of the file into one row.
  for (const TLineCase& c : cases) EXPECT_EQ(TStaffCsvFile::SplitRecords(c.Text), c.Rows) << c.Name;
}

TEST(StaffCsvFields, CommasQuotesAndEmptyFields) {
  const QList<TLineCase> cases = {
      {"plain", "1,财务部,张三", {"1", "财务部", "张三"}},
      {"blanks around commas are kept", " a , b ", {" a ", " b "}},
      {"comma at the end leaves an empty last field", "a,", {"a", ""}},
      {"lone comma", ",", {"", ""}},
      {"empty line has no fields", "", {}},
      {"quoted comma is part of the value", "1,\"4,000\",x", {"1", "4,000", "x"}},
      {"doubled quote stands for one", "\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}},
      {"quote not first is plain text", "a\"b,c", {"a\"b", "c"}},
      {"blank before the quote: not a quoted field", " \"x,y\"", {" \"x", "y\""}},
      {"text after the closing quote is kept", "\"ab\"cd,e", {"abcd", "e"}},
      {"unterminated quote runs to the end of the line", "\"ab,cd", {"ab,cd"}},
      {"a line break inside quotes is part of the value", "1,\"a\r\nb\",c", {"1", "a\r\nb", "c"}},
      {"unquoted digit-group comma splits", "1,4,000", {"1", "4", "000"}},
  };
  // SplitFields does not trim, and a quoted field keeps any text after its closing quote. A blank
  // before a quote makes the field plain, so " \"x,y\"" splits at its comma.
  for (const TLineCase& c : cases) EXPECT_EQ(TStaffCsvFile::SplitFields(c.Text), c.Rows) << c.Name;
}

TEST(StaffCsvFile, RowAndColumnCountsAndTrimmedFields) {
  TStaffCsvFile csv;
  EXPECT_FALSE(csv.Loaded());
  // ColCount is the widest row, which is 3 here. The blank third line stays as a row with no
  // fields, and quoted "a,b" stays one field.
  csv.LoadText("title\n1, 张三 ,\"a,b\"\n\n2,李四\n");
  EXPECT_TRUE(csv.Loaded());
  EXPECT_EQ(csv.RowCount(), 4);
  EXPECT_EQ(csv.ColCount(), 3);
  EXPECT_EQ(csv.FieldCount(3), 0);
  // GetCsvField trims: " 张三 " comes back as 张三.
  EXPECT_EQ(csv.GetCsvField(2, 2), "张三");
  EXPECT_EQ(csv.GetCsvField(2, 3), "a,b");
  EXPECT_EQ(csv.GetCsvField(4, 3), "") << "beyond the row's fields";
  EXPECT_EQ(csv.GetCsvField(4, 0), "");
  // Column 0, columns beyond a row's fields and rows beyond RowCount all give an empty text.
  EXPECT_EQ(csv.GetCsvField(5, 1), "");
}

TEST(StaffCsvFile, EncodingsAndAnUnreadableFileLeavesNoRows) {
  TStaffCsvFile csv;
  ASSERT_TRUE(csv.LoadCsvFile(Fixture("staff_gbk.csv")));
  EXPECT_EQ(csv.RowCount(), 4) << "the empty last line is dropped";
  EXPECT_EQ(csv.ColCount(), 5);
  EXPECT_EQ(csv.GetCsvField(1, 1), "员工薪酬表 2024");
  EXPECT_EQ(csv.GetCsvField(2, 2), "财务部,总账组");
  EXPECT_EQ(csv.GetCsvField(3, 4), "HR's 助理");
  EXPECT_EQ(csv.GetCsvField(3, 5), "5100.5");
  EXPECT_TRUE(csv.LoadError().isEmpty());

  // the rows of the file read before must not be imported under the name of this one
  const QString missing = Fixture("does_not_exist.csv");
  // A failed load clears the rows read before, so they cannot be imported under the missing file's
  // name.
  EXPECT_FALSE(csv.LoadCsvFile(missing));
  EXPECT_FALSE(csv.Loaded());
  EXPECT_EQ(csv.RowCount(), 0);
  EXPECT_TRUE(csv.LoadError().startsWith("无法打开文件 " + missing + "："));

  // The byte-order mark is removed before the first field is read.
  ASSERT_TRUE(csv.LoadCsvFile(Fixture("staff_utf8_bom.csv")));
  EXPECT_EQ(csv.RowCount(), 3);
  EXPECT_TRUE(csv.LoadError().isEmpty());
  EXPECT_EQ(csv.GetCsvField(1, 1), "序号") << "the byte-order mark is not part of the first field";
  EXPECT_EQ(csv.GetCsvField(2, 3), "赵六");
}

TEST(StaffCsvFile, QuotedLineBreaksKeepRowsAndFieldsAsTheSpreadsheetShowsThem) {
  // twelve columns, three remarks written with Alt+Enter: four employees, no made-up ones
  const QString text = "序号,部门,姓名,岗位,薪酬,编号,性别,学历,入职,电话,邮箱,备注\r\n"
                       "1,财务部,张三,会计,3000,A1,男,本科,2019,139,z@x.cn,\"调岗\n7,1,2\"\r\n"
                       "2,人事部,李四,经理,5000,A2,女,硕士,2018,138,l@x.cn,\"第一行\n第二行\n第三行\"\r\n"
                       "3,销售部,王五,销售,4200,A3,男,大专,2020,137,w@x.cn,\r\n"
                       "4,销售部,赵六,销售,4300,A4,女,本科,2021,136,zl@x.cn,\"\"\"优秀\"\"\n员工\"\r\n";
  TStaffCsvFile csv;
  csv.LoadText(text);
  // Five rows are the header and four employees. Each row has twelve fields, though the remarks
  // span several lines.
  EXPECT_EQ(csv.RowCount(), 5);
  EXPECT_EQ(csv.ColCount(), 12);
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(csv.FieldCount(r), 12) << r;
  EXPECT_EQ(csv.GetCsvField(2, 12), "调岗\n7,1,2");
  EXPECT_EQ(csv.GetCsvField(3, 3), "李四");
  EXPECT_EQ(csv.GetCsvField(3, 12), "第一行\n第二行\n第三行");
  EXPECT_EQ(csv.GetCsvField(4, 3), "王五");
  EXPECT_EQ(csv.GetCsvField(5, 5), "4300");
  // The doubled quotes around 优秀 become single quotes, and the break inside the cell is kept.
  EXPECT_EQ(csv.GetCsvField(5, 12), "\"优秀\"\n员工");
}

TEST(StaffCsvFile, WorkbooksAndUtf16AreRecognisedByTheirFirstBytes) {
  QTemporaryDir dir;
  auto write = [&](const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    WriteAll(path, bytes);
    return path;
  };
  // a compound file as the old Office formats store it, with the stream a workbook keeps
  QBuffer ole;
  ole.open(QIODevice::WriteOnly);
  TOleCompoundFile compound;
  compound.AddStream("Workbook", {QByteArray(64, '\x09')});
  ASSERT_TRUE(compound.Write(ole));
  QBuffer doc;
  doc.open(QIODevice::WriteOnly);
  TOleCompoundFile word;
  word.AddStream("WordDocument", {QByteArray(64, '\x01')});
  ASSERT_TRUE(word.Write(doc));
  const QString saveAs = "请在 Excel/WPS 中另存为 CSV（逗号分隔）后再导入。";
  const QString csvText = "序号,部门,姓名\r\n1,财务部,张三\r\n";
  // The encoder writes no byte-order mark, as the expected errors for le.csv and be.csv show; the
  // cases that need one add the BOM bytes in front.
  auto utf16 = [&](QStringConverter::Encoding e, const QString& text) { return QStringEncoder(e)(text).operator QByteArray(); };
  struct TCase {
    QString Name;
    QByteArray Bytes;
    QString Error;
  };
  // A compound file with a Workbook stream but no sheets and one with only a WordDocument stream
  // are told apart. A ZIP header without a workbook is called a damaged .xlsx, and UTF-16 with a
  // BOM is read unless it is tab-separated.
  const QList<TCase> cases = {
      // a workbook goes to the workbook readers, which say why a broken or foreign one cannot be read
      {"staff.xls", ole.data(), "无法读取工作簿 staff.xls：工作簿中没有工作表"},
      {"staff.doc", doc.data(), "无法读取工作簿 staff.doc：文件中没有 Excel 工作簿（可能是 Word 等其他 Office 文档）"},
      {"packed.zip", QByteArray("PK\x03\x04\x14\0\0\0notes.txt", 17), "无法读取工作簿 packed.zip：文件已损坏，不是有效的 .xlsx 压缩包"},
      {"le.csv", utf16(QStringConverter::Utf16LE, csvText), "文件 le.csv 是没有字节顺序标记的 UTF-16（Unicode）文本，无法确定其编码，" + saveAs},
      {"be.csv", utf16(QStringConverter::Utf16BE, csvText), "文件 be.csv 是没有字节顺序标记的 UTF-16（Unicode）文本，无法确定其编码，" + saveAs},
      {"tabs.txt", "\xFF\xFE" + utf16(QStringConverter::Utf16LE, "序号\t姓名\r\n1\t张三\r\n"),
       "文件 tabs.txt 是以制表符分隔的 Unicode 文本，" + saveAs},
      {"le.csv", "\xFF\xFE" + utf16(QStringConverter::Utf16LE, csvText), ""},
      {"be.csv", "\xFE\xFF" + utf16(QStringConverter::Utf16BE, csvText), ""},
      // zero bytes at the end, as some programs pad their files, are no UTF-16
      {"padded.csv", csvText.toUtf8() + QByteArray(32, '\0'), ""},
  };
  for (const TCase& c : cases) {
    TStaffCsvFile csv;
    const bool read = csv.LoadCsvFile(write(c.Name, c.Bytes));
    EXPECT_EQ(csv.LoadError(), c.Error) << c.Name.toStdString();
    EXPECT_EQ(read, c.Error.isEmpty()) << c.Name.toStdString();
    // Every refused file leaves no rows behind.
    if (!read) {
      EXPECT_EQ(csv.RowCount(), 0) << c.Name.toStdString();
      continue;
    }
    // Every readable file gives the same two rows, whatever its encoding.
    EXPECT_EQ(csv.RowCount(), 2) << c.Name.toStdString();
    EXPECT_EQ(csv.GetCsvField(1, 1), "序号") << c.Name.toStdString();
    EXPECT_EQ(csv.GetCsvField(2, 3), "张三") << c.Name.toStdString();
  }
}

TEST(NormalizeStaffName, BlanksTabsAndIdeographicSpaces) {
  const QList<QPair<QString, QString>> cases = {
      {"张三", "张三"},
      {"  张三  ", "张三"},
      {"张  三", "张 三"},
      {"张\t\t三", "张 三"},
      {QStringLiteral("张\u3000\u3000三"), "张 三"},
      {QStringLiteral("\u3000张 \t\u3000三\u3000"), "张 三"},
      {"John  Smith", "John Smith"},
      {"   ", ""},
      {QStringLiteral("\u3000\u3000"), ""},
      {QStringLiteral("a\u00A0b"), QStringLiteral("a\u00A0b")}, // other characters are kept
  };
  // Blanks, tabs and U+3000 are cut at both ends, and each run inside becomes one ASCII space. A
  // name of nothing else becomes empty, while U+00A0 is kept.
  for (const auto& c : cases) EXPECT_EQ(TDMSys::NormalizeStaffName(c.first), c.second) << c.first.toStdString();
}

TEST(SalaryImportPages, ColumnChoicesAndConfirmation) {
  // Indices are 0-based positions in lists numbered from 1. With 4 columns, DeptIndex 2 is column
  // 3 and PosIndex 3 is column 4, while salary column 5 has no item and gets -1.
  TDMSys::TSalaryColumnChoices c = TDMSys::SalaryColumnChoices(1, 4);
  EXPECT_EQ(c.ColumnItems, QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(c.RowItems, QStringList({"1"}));
  EXPECT_EQ(c.StartRowIndex, 0) << "a one-line file starts at row 1";
  EXPECT_EQ(c.CodeIndex, 0);
  EXPECT_EQ(c.NameIndex, 0);
  EXPECT_EQ(c.DeptIndex, 2);
  EXPECT_EQ(c.PosIndex, 3);
  EXPECT_EQ(c.SalaryIndex, -1) << "column 5 is beyond the list";
  c = TDMSys::SalaryColumnChoices(10, 6);
  // Ten rows let the start default to row 2 (index 1), and 6 columns give salary column 5 its
  // index 4.
  EXPECT_EQ(c.StartRowIndex, 1);
  EXPECT_EQ(c.SalaryIndex, 4);
  c = TDMSys::SalaryColumnChoices(0, 0);
  EXPECT_TRUE(c.ColumnItems.isEmpty());
  EXPECT_TRUE(c.RowItems.isEmpty());
  // An empty text falls back to the given default, 2, and a number text is read as it stands.
  EXPECT_EQ(TDMSys::ImportListNumber("", 2), 2);
  EXPECT_EQ(TDMSys::ImportListNumber("7", 2), 7);

  TDMSys::TSalaryImportOptions o;
  o.FileName = "C:/data/staff.csv";
  o.StartRow = 3;
  o.NameCol = 2;
  o.StaffClass = "正式";
  o.Append = false;
  o.MatchMode = 1;
  // Only the name column is set here, so the other columns show their defaults 1, 3, 4 and 5.
  // MatchMode 1 reads as department first.
  EXPECT_EQ(TDMSys::SalaryImportConfirmation(o), QStringList({"文件路径：C:/data/staff.csv", "员工编号：第1列", "员工姓名：第2列", "所属部门：第3列",
                                                              "当前岗位：第4列", "套档薪酬：第5列", "数据起始行：第3行", "员工分类：正式",
                                                              "将数据附加到现有数据库：否", "对导入的数据进行自动匹配：是", "自动匹配方式：部门优先",
                                                              "导入后按套档规则计算薪酬：是"}));
  o.AutoMatch = false;
  const QStringList lines = TDMSys::SalaryImportConfirmation(o);
  // Without auto-match the method line is left out, so 11 lines remain and the tenth says matching
  // is off.
  EXPECT_EQ(lines.size(), 11) << "no method line without auto-match";
  EXPECT_EQ(lines[9], "对导入的数据进行自动匹配：否");
}
