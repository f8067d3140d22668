/*
 * Tests ExportToFile, which chooses a writer from the file extension regardless of letter case and
 * writes the table to the path. It reports failure through an error text and can pass back the
 * number of sheets written. The tests check the opening bytes of each format and that unsupported
 * or unwritable targets fail with a message and create nothing. They also check that a failed
 * export leaves an existing file unchanged with no leftovers, and the wording ExportSheetsNote
 * gives for extra sheets.
 */
#include "TestSupport.h"

#include "reports/ExportTable.h"
#include "reports/ExportWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One text and one numeric column with one row, enough to see each format's start.
TExportTable Small() {
  TExportTable table({"岗位", "工资"});
  table.SetColumnNumeric(1, true);
  table.AddRow({"经理", "20000"});
  return table;
}

class ExportToFileTest : public ::testing::Test {
protected:
  // Hidden entries are listed too, so a leftover temporary file would be counted.
  QStringList Entries() const { return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
  QTemporaryDir FDir;
};

TEST_F(ExportToFileTest, ExtensionChoosesTheFormat) {
  const struct {
    const char* name;
    QByteArray start;
  } cases[] = {
      {"a.csv", "\xEF\xBB\xBF岗位,工资\r\n"},
      {"b.CSV", "\xEF\xBB\xBF岗位,工资\r\n"},
      {"c.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"},
      {"d.Xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"},
      {"x.xlsx", "PK\x03\x04"},
      {"y.XLSX", "PK\x03\x04"},
      {"e.htm", "<!DOCTYPE html>"},
      {"f.HTML", "<!DOCTYPE html>"},
      {"g.rtf", "{\\rtf1"},
      {"h.txt", "\xEF\xBB\xBF岗位\t工资\r\n"},
  };
  // Each case writes to its own file, so the final count expects exactly one entry per case.
  for (const auto& c : cases) {
    const QString path = FDir.filePath(QString::fromUtf8(c.name));
    QString error;
    ASSERT_TRUE(ExportToFile(Small(), path, "表", &error)) << c.name << error.toStdString();
    EXPECT_TRUE(ReadAll(path).startsWith(c.start)) << c.name;
  }
  EXPECT_EQ(Entries().size(), int(std::size(cases))); // no temporary files left behind
}

// An unknown extension and a missing extension are both refused, and the message names what was
// found.
TEST_F(ExportToFileTest, FailuresLeaveNoFileAndSayWhy) {
  QString error;
  EXPECT_FALSE(ExportToFile(Small(), FDir.filePath("a.doc"), "", &error));
  EXPECT_EQ(error, "不支持的导出格式：.doc");
  EXPECT_FALSE(ExportToFile(Small(), FDir.filePath("noextension"), "", &error));
  EXPECT_TRUE(error.startsWith("不支持的导出格式：")) << error.toStdString();

  // The folder does not exist, so the file cannot be opened. The message shows the path with
  // native separators.
  const QString missingFolder = FDir.filePath("missing/a.csv");
  EXPECT_FALSE(ExportToFile(Small(), missingFolder, "", &error));
  EXPECT_EQ(error, "无法写入文件：" + QDir::toNativeSeparators(missingFolder));
  EXPECT_TRUE(Entries().isEmpty());
}

// 300 columns exceed the 256 an xls sheet holds. The refusal must name the limit, leave the old
// bytes in place and leave no other file beside them.
TEST_F(ExportToFileTest, AFailedExportKeepsTheOldFile) {
  const QString path = FDir.filePath("old.xls");
  WriteAll(path, "previous export");
  QStringList titles;
  for (int i = 0; i < 300; ++i) titles.append(QString("列%1").arg(i));
  QString error;
  EXPECT_FALSE(ExportToFile(TExportTable(titles), path, "表", &error));
  EXPECT_TRUE(error.contains("256")) << error.toStdString();
  EXPECT_EQ(ReadAll(path), QByteArray("previous export"));
  EXPECT_EQ(Entries(), QStringList{"old.xls"});

  // The same path still accepts a valid export afterwards.
  ASSERT_TRUE(ExportToFile(Small(), path, "表", &error));
  EXPECT_TRUE(ReadAll(path).startsWith("\xD0\xCF\x11\xE0"));
}

// The count of sheets is what the success messages report: it must match the workbook written.
TEST_F(ExportToFileTest, SheetsWrittenAreReportedForTheMessage) {
  // With the title row, 65,535 data rows fill one sheet, and 65,536 need a second. CSV has no
  // sheet limit, so it stays at one.
  const struct {
    int rows;
    const char* name;
    int sheets;
  } cases[] = {{0, "empty.xls", 1}, {65535, "full.xls", 1}, {65536, "over.xls", 2}, {65536, "over.csv", 1}};
  for (const auto& c : cases) {
    TExportTable table({"员工编号"});
    table.Reserve(c.rows);
    for (int i = 0; i < c.rows; ++i) table.AddRow({QString::number(i)});
    QString error;
    int sheets = -1;
    ASSERT_TRUE(ExportToFile(table, FDir.filePath(c.name), "表", &error, &sheets)) << error.toStdString();
    EXPECT_EQ(sheets, c.sheets) << c.name;
    if (c.sheets > 1) {
      // the second sheet's name stands in the workbook's directory of sheets
      const QByteArray bytes = ReadAll(FDir.filePath(c.name));
      EXPECT_TRUE(bytes.contains(QByteArray::fromHex("6888") + QByteArray("_\0" "2\0", 4))) << c.name;
    }
  }
  // One sheet needs no note. Two sheets name sheet 2, and more name a range from sheet 2 to the
  // last.
  EXPECT_EQ(ExportSheetsNote(100, 1), QString());
  EXPECT_EQ(ExportSheetsNote(70000, 2), QStringLiteral("，共 70000 行，超过单个工作表的行数，已续写到第 2 个工作表"));
  EXPECT_EQ(ExportSheetsNote(140000, 3), QStringLiteral("，共 140000 行，超过单个工作表的行数，已续写到第 2 至第 3 个工作表"));
}

} // namespace
