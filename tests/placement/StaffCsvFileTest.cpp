#include "core/UDMSys.h"
#include "placement/StaffCsvFile.h"

#include "PlacementFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct TLineCase {
  const char* Name;
  QString Text;
  QStringList Rows;
};
} // namespace

TEST(StaffCsvLines, LineBreaksTrailingBlanksAndTheDroppedLastLine) {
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
  for (const TLineCase& c : cases) EXPECT_EQ(TStaffCsvFile::SplitLines(c.Text), c.Rows) << c.Name;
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
      {"unquoted digit-group comma splits", "1,4,000", {"1", "4", "000"}},
  };
  for (const TLineCase& c : cases) EXPECT_EQ(TStaffCsvFile::SplitFields(c.Text), c.Rows) << c.Name;
}

TEST(StaffCsvFile, RowAndColumnCountsAndTrimmedFields) {
  TStaffCsvFile csv;
  EXPECT_FALSE(csv.Loaded());
  csv.LoadText("title\n1, 张三 ,\"a,b\"\n\n2,李四\n");
  EXPECT_TRUE(csv.Loaded());
  EXPECT_EQ(csv.RowCount(), 4);
  EXPECT_EQ(csv.ColCount(), 3);
  EXPECT_EQ(csv.FieldCount(3), 0);
  EXPECT_EQ(csv.GetCsvField(2, 2), "张三");
  EXPECT_EQ(csv.GetCsvField(2, 3), "a,b");
  EXPECT_EQ(csv.GetCsvField(4, 3), "") << "beyond the row's fields";
  EXPECT_EQ(csv.GetCsvField(4, 0), "");
  EXPECT_EQ(csv.GetCsvField(5, 1), "");
}

TEST(StaffCsvFile, EncodingsAndAnUnreadableFileKeepsTheRows) {
  TStaffCsvFile csv;
  ASSERT_TRUE(csv.LoadCsvFile(Fixture("staff_gbk.csv")));
  EXPECT_EQ(csv.RowCount(), 4) << "the empty last line is dropped";
  EXPECT_EQ(csv.ColCount(), 5);
  EXPECT_EQ(csv.GetCsvField(1, 1), "员工薪酬表 2024");
  EXPECT_EQ(csv.GetCsvField(2, 2), "财务部,总账组");
  EXPECT_EQ(csv.GetCsvField(3, 4), "HR's 助理");
  EXPECT_EQ(csv.GetCsvField(3, 5), "5100.5");

  EXPECT_FALSE(csv.LoadCsvFile(Fixture("does_not_exist.csv")));
  EXPECT_EQ(csv.RowCount(), 4) << "an unreadable file changes nothing";

  ASSERT_TRUE(csv.LoadCsvFile(Fixture("staff_utf8_bom.csv")));
  EXPECT_EQ(csv.RowCount(), 3);
  EXPECT_EQ(csv.GetCsvField(1, 1), "序号") << "the byte-order mark is not part of the first field";
  EXPECT_EQ(csv.GetCsvField(2, 3), "赵六");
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
  for (const auto& c : cases) EXPECT_EQ(TDMSys::NormalizeStaffName(c.first), c.second) << c.first.toStdString();
}

TEST(SalaryImportPages, ColumnChoicesAndConfirmation) {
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
  EXPECT_EQ(c.StartRowIndex, 1);
  EXPECT_EQ(c.SalaryIndex, 4);
  c = TDMSys::SalaryColumnChoices(0, 0);
  EXPECT_TRUE(c.ColumnItems.isEmpty());
  EXPECT_TRUE(c.RowItems.isEmpty());
  EXPECT_EQ(TDMSys::ImportListNumber("", 2), 2);
  EXPECT_EQ(TDMSys::ImportListNumber("7", 2), 7);

  TDMSys::TSalaryImportOptions o;
  o.FileName = "C:/data/staff.csv";
  o.StartRow = 3;
  o.NameCol = 2;
  o.StaffClass = "正式";
  o.Append = false;
  o.MatchMode = 1;
  EXPECT_EQ(TDMSys::SalaryImportConfirmation(o), QStringList({"文件路径：C:/data/staff.csv", "员工编号：第1列", "员工姓名：第2列", "所属部门：第3列",
                                                              "当前岗位：第4列", "套档薪酬：第5列", "数据起始行：第3行", "员工分类：正式",
                                                              "将数据附加到现有数据库：否", "对导入的数据进行自动匹配：是", "自动匹配方式：部门优先",
                                                              "导入后按套档规则计算薪酬：是"}));
  o.AutoMatch = false;
  const QStringList lines = TDMSys::SalaryImportConfirmation(o);
  EXPECT_EQ(lines.size(), 11) << "no method line without auto-match";
  EXPECT_EQ(lines[9], "对导入的数据进行自动匹配：否");
}
