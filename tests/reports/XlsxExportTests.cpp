// The .xlsx export, read back by a reader of our own on the standard library (read_xlsx.py), not
// by the library that wrote it.
#include "TestSupport.h"

#include "reports/ExportTable.h"
#include "reports/ExportWriter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QJsonObject ReadXlsx(const QString& file) {
  QProcess reader;
  reader.start("/usr/bin/python3", {SourcePath("tests/reports/read_xlsx.py"), file});
  EXPECT_TRUE(reader.waitForFinished(120000));
  EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  const QJsonObject book = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
  EXPECT_TRUE(book.value("problems").toArray().isEmpty()) << QJsonDocument(book.value("problems").toArray()).toJson().toStdString();
  return book;
}

class XlsxExport : public ::testing::Test {
protected:
  QStringList Entries() const { return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
  QTemporaryDir FDir;
};

TEST_F(XlsxExport, CellsKeepTheirKindFormatAndLineBreaks) {
  TExportTable table({"员工编号", "姓名", "套档薪资", "职级", "职位"});
  table.SetColumnNumeric(2, true);
  table.SetColumnNumeric(3, true);
  table.AddRow({"000123", "张三", "53620.00", "50", "会计/\r\n出纳"});
  table.AddRow({"0042", "李四", "-12.5", "0123", ""});
  table.AddRow({"A9", "集团总部人力资源与行政管理中心薪酬福利部", "待定", "123456789012345", "a<b>&\"c\""});
  table.AddRow({"_x0041_", "响铃\a符", "", "", ""});
  const QString path = FDir.filePath("book.xlsx");
  QString error;
  int sheets = 0;
  ASSERT_TRUE(ExportToFile(table, path, "报表:1", &error, &sheets)) << error.toStdString();
  EXPECT_EQ(sheets, 1);
  EXPECT_EQ(Entries(), QStringList{"book.xlsx"}) << "no temporary file left";

  const QJsonArray books = ReadXlsx(path).value("sheets").toArray();
  ASSERT_EQ(books.size(), 1);
  const QJsonObject sheet = books[0].toObject();
  EXPECT_EQ(sheet.value("name").toString(), "报表1") << "the characters Excel refuses in a sheet name are dropped";
  EXPECT_EQ(sheet.value("frozen_rows").toInt(), 1);
  const QJsonArray rows = sheet.value("rows").toArray();
  ASSERT_EQ(rows.size(), 5);
  for (int c = 0; c < 5; ++c) {
    const QJsonObject title = rows[0].toArray()[c].toObject();
    EXPECT_EQ(title.value("v").toString(), table.ColumnTitle(c));
    EXPECT_TRUE(title.value("bold").toBool()) << c;
  }

  struct {
    int Row, Col;
    QJsonValue Value;
    bool Number;
    const char* Format;
    bool Wrap;
  } cells[] = {
      {1, 0, "000123", false, "General", false}, // a code in a text column stays text, zeros and all
      {1, 2, 53620.0, true, "0.00", false},      // shown with two decimals, stored as the number
      {1, 3, 50.0, true, "0", false},
      {1, 4, "会计/\n出纳", false, "General", true}, // one name a line, wrapped
      {2, 0, "0042", false, "General", false},
      {2, 2, -12.5, true, "0.0", false},
      {2, 3, "0123", false, "General", false}, // leading zero: a code even in a numeric column
      {3, 2, "待定", false, "General", false},  // no number: text
      {3, 3, 123456789012345.0, true, "0", false},
      {3, 4, "a<b>&\"c\"", false, "General", false},
      {4, 0, "_x0041_", false, "General", false}, // what looks like an escape is shown as typed
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(testing::Message() << "row " << c.Row << " col " << c.Col);
    const QJsonObject cell = rows[c.Row].toArray()[c.Col].toObject();
    EXPECT_EQ(cell.value("v"), c.Value);
    EXPECT_EQ(cell.value("num").toBool(), c.Number);
    EXPECT_EQ(cell.value("format").toString(), c.Format);
    EXPECT_EQ(cell.value("wrap").toBool(), c.Wrap);
    EXPECT_FALSE(cell.value("bold").toBool());
  }
  EXPECT_EQ(rows[2].toArray().size(), 4) << "an empty text writes no cell";
  // a control character cannot stand in XML: it is escaped, and the file stays readable
  EXPECT_EQ(rows[4].toArray()[1].toObject().value("v").toString(), "响铃\a符");

  // widths in characters follow the longest text, CJK counting double, plus two; the file stores
  // them with Excel's cell padding (0.71) added
  const QJsonArray widths = sheet.value("widths").toArray();
  ASSERT_EQ(widths.size(), 5);
  EXPECT_NEAR(widths[0].toDouble(), 10.71, 0.01); // "员工编号": 8 + 2
  EXPECT_NEAR(widths[1].toDouble(), 42.71, 0.01); // the long department name: 40 + 2
  EXPECT_NEAR(widths[4].toDouble(), 10.71, 0.01); // "a<b>&"c"": 8 + 2; the wrapped cell's longest line is shorter
}

// A grid longer than a legacy sheet stays on one sheet.
TEST_F(XlsxExport, ALongGridStaysOnOneSheet) {
  TExportTable table({"员工编号", "套档薪资"});
  table.SetColumnNumeric(1, true);
  const int rows = 70000;
  table.Reserve(rows);
  for (int i = 0; i < rows; ++i) table.AddRow({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QString::number(3000 + i)});
  const QString path = FDir.filePath("long.xlsx");
  QString error;
  int sheets = 0;
  ASSERT_TRUE(ExportToFile(table, path, "报表", &error, &sheets)) << error.toStdString();
  EXPECT_EQ(sheets, 1);
  const QJsonArray books = ReadXlsx(path).value("sheets").toArray();
  ASSERT_EQ(books.size(), 1);
  const QJsonArray read = books[0].toObject().value("rows").toArray();
  ASSERT_EQ(read.size(), rows + 1);
  EXPECT_EQ(read[rows].toArray()[0].toObject().value("v").toString(), "069999");
  EXPECT_EQ(read[rows].toArray()[1].toObject().value("v").toDouble(), 72999);
}

TEST_F(XlsxExport, AFailedExportKeepsTheOldFileAndLeavesNoOther) {
  const QString path = FDir.filePath("old.xlsx");
  WriteAll(path, "previous export");
  QStringList titles;
  for (int i = 0; i < 16385; ++i) titles.append(QString::number(i));
  QString error;
  EXPECT_FALSE(ExportToFile(TExportTable(titles), path, "表", &error));
  EXPECT_EQ(error, "xlsx 格式最多容纳 16384 列，本表有 16385 列，请改用 csv 或 txt 格式导出。");
  EXPECT_EQ(ReadAll(path), QByteArray("previous export"));

  const QString missing = FDir.filePath("missing/a.xlsx");
  EXPECT_FALSE(ExportToFile(TExportTable({"a"}), missing, "表", &error));
  EXPECT_EQ(error, "无法写入文件：" + QDir::toNativeSeparators(missing));
  EXPECT_EQ(Entries(), QStringList{"old.xlsx"});

  // the target is a folder: the finished workbook cannot take its place and is removed
  QDir(FDir.path()).mkdir("taken.xlsx");
  EXPECT_FALSE(ExportToFile(TExportTable({"a"}), FDir.filePath("taken.xlsx"), "表", &error));
  EXPECT_EQ(error, "无法写入文件：" + QDir::toNativeSeparators(FDir.filePath("taken.xlsx")));
  EXPECT_EQ(Entries(), (QStringList{"old.xlsx", "taken.xlsx"}));

  TExportTable small({"岗位"});
  small.AddRow({"经理"});
  ASSERT_TRUE(ExportToFile(small, path, "表", &error)) << error.toStdString();
  EXPECT_TRUE(ReadAll(path).startsWith("PK\x03\x04"));
  EXPECT_EQ(Entries(), (QStringList{"old.xlsx", "taken.xlsx"}));
}

} // namespace
