// The workbook readers of the imports: cell values as the user sees them without their display
// format, the sheet's own row and column numbers, and a clear refusal of every broken file.
#include "core/Exceptions.h"
#include "core/WorkbookReader.h"
#include "reports/ExportTable.h"
#include "reports/XlsWriter.h"

#include "TestSupport.h"
#include "XlsxPackage.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using TRows = QMap<int, QStringList>;

// Collects each reported row under the sheet's own row number, so rows the sheet skips are absent
// from the map. An empty sheet name reads the first sheet, as the date-system test shows.
TRows ReadRows(const QString& file, const QString& sheet = QString()) {
  TRows rows;
  TWorkbookReader::Open(file)->ReadSheet(sheet, [&](int row, const QStringList& cells) { rows.insert(row, cells); });
  return rows;
}

// The message a file gets, empty when it reads.
QString Refusal(const QString& file, const QString& sheet = QString()) {
  // Only EInOutError is caught; any other exception leaves the helper and fails the test.
  try {
    ReadRows(file, sheet);
  } catch (const EInOutError& e) {
    return ExceptionMessage(e);
  }
  return QString();
}

// Number formats as Excel writes them: 1 "#,##0.00" (built in), 2 a date (built in 14),
// 3 a Chinese custom date, 4 a custom amount that only looks like it has letters, 5 a time,
// 6 the plain format spelled out as a custom one.
const QString kStyles = R"(<numFmts count="2"><numFmt numFmtId="176" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>)"
                        R"x(<numFmt numFmtId="177" formatCode="&quot;¥&quot;#,##0.00_);[Red]\(&quot;¥&quot;#,##0.00\)"/><numFmt numFmtId="178" formatCode="General"/></numFmts>)x"
                        R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
                        R"(<cellXfs count="7"><xf numFmtId="0"/><xf numFmtId="4"/><xf numFmtId="14"/><xf numFmtId="176"/><xf numFmtId="177"/><xf numFmtId="20"/>)"
                        R"(<xf numFmtId="178"/></cellXfs>)";

// Each test gets its own temporary directory, so files of one test never meet another's.
class WorkbookReader : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return Dir.filePath(name); }
  // EXPECT is used because a gtest ASSERT cannot sit in a function returning a value. A failed
  // write still returns the path, and the read that follows reports the error.
  QString Write(const TXlsxPackage& package, const QString& name = "staff.xlsx") {
    const QString file = Path(name);
    EXPECT_TRUE(package.Write(file));
    return file;
  }
  QTemporaryDir Dir;
};
} // namespace

// In kStyles, cell style s indexes cellXfs: s=1 is #,##0.00, s=2 date 14, s=3 the custom Chinese
// date, s=4 the currency, s=5 time 20 and s=6 the custom General. The single cellStyleXfs entry
// holds a date format.
TEST_F(WorkbookReader, CellsAreTheirValuesInTheSheetsOwnRowsAndColumns) {
  TXlsxPackage p;
  p.SetSharedStrings({"员工薪酬表", "工号", "姓名", "月薪", "000123", "张三", "李四"});
  p.SetStyles(kStyles);
  // a merged title row, the headings, two staff rows with a row left empty between them, a row
  // with only a formatted empty cell at the end
  p.AddSheet("员工",
             R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"/></row>)"
             R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="s"><v>2</v></c><c r="C2" t="s"><v>3</v></c></row>)"
             R"(<row r="3"><c r="A3" t="s"><v>4</v></c><c r="B3" t="inlineStr"><is><t>王</t><r><t xml:space="preserve">五 </t></r><rPh><t>ワン</t></rPh></is></c>)"
             R"(<c r="C3" s="1"><v>53620</v></c><c r="D3" s="2"><v>45292</v></c><c r="E3" s="3"><v>45306.75</v></c>)"
             R"(<c r="F3" s="1"><f>C3*2</f><v>107240</v></c><c r="G3" t="str"><f>B3&amp;"!"</f><v>王五 !</v></c>)"
             R"(<c r="H3" t="b"><v>1</v></c><c r="I3" s="4"><v>1234.5</v></c><c r="J3" s="5"><v>0.5</v></c><c r="K3" t="e"><v>#N/A</v></c></row>)"
             R"(<row r="5"><c r="C5"><v>0.30000000000000004</v></c><c r="E5" s="6"><v>45292</v></c><c r="F5" t="s"><v>6</v></c><c r="G5" t="inlineStr"><is><t>a_x000A_b</t></is></c><c r="H5"><v>-12</v></c></row>)"
             R"(<row r="6"><c r="A6"><v>1E-3</v></c><c><v>2</v></c><c r="D6" t="d"><v>2024-03-05T00:00:00</v></c></row>)"
             R"(<row r="9"><c r="A9" s="1"/><c r="B9" t="s"/></row>)",
             R"(<mergeCells count="1"><mergeCell ref="A1:E1"/></mergeCells>)");
  // Values come without display formats. C3 under #,##0.00 gives 53620, and 45306.75 under the
  // custom date gives 2024-01-15 with the time dropped. 0.5 under the time format gives 12:00:00,
  // and the currency format leaves 1234.5. Formulas give their cached values. The rich inline
  // string joins its runs and leaves out the phonetic run. _x000A_ becomes a newline.
  const TRows rows = ReadRows(Write(p));
  // Rows end at their last non-empty cell, so B1 and all of row 9 vanish. Gaps before and between
  // cells are empty strings. E5 under the custom General stays 45292, and unstyled cells stay
  // numbers even though the cellStyleXfs entry is a date. The row-6 cell without r takes column B,
  // and 1E-3 becomes 0.001.
  const TRows expected = {
      {1, {"员工薪酬表"}},
      {2, {"工号", "姓名", "月薪"}},
      {3, {"000123", "王五 ", "53620", "2024-01-01", "2024-01-15", "107240", "王五 !", "TRUE", "1234.5", "12:00:00", "#N/A"}},
      {5, {"", "", "0.30000000000000004", "", "45292", "李四", "a\nb", "-12"}},
      {6, {"0.001", "2", "", "2024-03-05"}},
  };
  EXPECT_EQ(rows, expected);
}

// Under the 1904 date system, serial 0 is 1904-01-01, while under 1900 it gives no date. The
// refusal for an unknown sheet lists the sheets the workbook has.
TEST_F(WorkbookReader, SheetsByNameAndTheDateSystemOfTheWorkbook) {
  TXlsxPackage p;
  p.SetDate1904();
  p.SetStyles(kStyles);
  p.AddSheet("说明", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>见第二页</t></is></c></row>)");
  p.AddSheet("Staff 2024", R"(<row r="2"><c r="B2" s="2"><v>0</v></c></row>)");
  const QString file = Write(p);
  EXPECT_EQ(TWorkbookReader::SheetNamesOf(file), QStringList({"说明", "Staff 2024"}));
  EXPECT_EQ(ReadRows(file), TRows({{1, {"见第二页"}}}));
  EXPECT_EQ(ReadRows(file, "staff 2024"), TRows({{2, {"", "1904-01-01"}}})) << "names compare without case, as in Excel";
  EXPECT_EQ(Refusal(file, "工资"), "无法读取工作簿 staff.xlsx：没有名为“工资”的工作表（工作表：说明、Staff 2024）");
}

TEST_F(WorkbookReader, NumbersAndDateSerials) {
  // -0.0 prints as 0, 1e20 in full digits without an exponent, and 0.1 as the shortest text that
  // reads back to the same double.
  const QList<QPair<double, QString>> numbers = {{53620, "53620"}, {1234.5, "1234.5"}, {-0.0, "0"}, {1e20, "100000000000000000000"}, {0.1, "0.1"}};
  for (const auto& n : numbers) EXPECT_EQ(TWorkbookReader::NumberText(n.first), n.second) << n.first;
  struct TCase {
    double Serial;
    bool Date1904;
    QString Text;
  };
  // Under 1900, serial 60 is 1900-02-29, the day Excel counts although 1900 was no leap year, so
  // 61 is 1900-03-01. Fractions are dropped, so 45292.99 is still 2024-01-01. Serials below 1 or
  // above 2958465, which is 9999-12-31, give empty text; under 1904, 0 is valid.
  const QList<TCase> dates = {{1, false, "1900-01-01"},  {59, false, "1900-02-28"},    {60, false, "1900-02-29"}, {61, false, "1900-03-01"},
                              {45292, false, "2024-01-01"}, {45292.99, false, "2024-01-01"}, {0, true, "1904-01-01"}, {2958465, false, "9999-12-31"},
                              {0, false, ""},              {-1, false, ""},               {2958466, false, ""}};
  for (const TCase& c : dates) EXPECT_EQ(TWorkbookReader::SerialDateText(c.Serial, c.Date1904), c.Text) << c.Serial;
}

TEST_F(WorkbookReader, LegacyXlsThroughFreeXl) {
  // our own BIFF8 writer makes the file; FreeXL, which we did not write, reads it
  TExportTable table({"工号", "姓名", "月薪"});
  // With column 2 numeric, the salaries are written as numbers and must read back as the same
  // text, 53620 and 1234.5.
  table.SetColumnNumeric(2, true);
  table.AddRow({"000123", "张三", "53620"});
  table.AddRow({"000124", "李四", "1234.5"});
  QFile out(Path("staff.xls"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  QString error;
  ASSERT_TRUE(TXlsWriter("员工").Write(table, out, &error)) << error.toStdString();
  out.close();
  EXPECT_EQ(TWorkbookReader::SheetNamesOf(Path("staff.xls")), QStringList({"员工"}));
  EXPECT_EQ(ReadRows(Path("staff.xls")), TRows({{1, {"工号", "姓名", "月薪"}}, {2, {"000123", "张三", "53620"}}, {3, {"000124", "李四", "1234.5"}}}));
}

TEST_F(WorkbookReader, BrokenForeignAndHostileFilesAreRefusedWithTheReason) {
  // bytes writes raw content under a name; sheet builds a one-sheet package, with two shared
  // strings when asked.
  auto bytes = [&](const QString& name, const QByteArray& content) {
    WriteAll(Path(name), content);
    return Path(name);
  };
  auto sheet = [&](const QString& name, const QString& data, bool shared = false) {
    TXlsxPackage p;
    if (shared) p.SetSharedStrings({"甲", "乙"});
    p.AddSheet("Sheet1", data);
    return Write(p, name);
  };
  // Each package below is valid except for one part replaced afterwards: an empty workbook.xml, a
  // sheet left unclosed, a sheet with a DOCTYPE declaring an entity, and an empty sheet part.
  TXlsxPackage noBook;
  noBook.SetPart("xl/workbook.xml", QByteArray());
  TXlsxPackage notXml;
  notXml.AddSheet("Sheet1", "");
  notXml.SetPart("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row></sheetData>");
  TXlsxPackage doctype;
  doctype.AddSheet("Sheet1", "");
  doctype.SetPart("xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><worksheet/>");
  TXlsxPackage lostSheet;
  lostSheet.AddSheet("Sheet1", "");
  lostSheet.SetPart("xl/worksheets/sheet1.xml", QByteArray());
  // Both compound-file samples start with the same signature and zero padding. They differ only in
  // the UTF-16LE stream name appended, each character followed by a zero byte, and that difference
  // alone separates the encryption reason from the not-an-xls reason.
  QByteArray cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  cfb += QByteArray(1024, '\0');
  QByteArray encrypted = cfb;
  for (const char c : QByteArray("EncryptionInfo")) encrypted += QByteArray(1, c) + QByteArray(1, '\0');
  QByteArray word = cfb;
  for (const char c : QByteArray("WordDocument")) word += QByteArray(1, c) + QByteArray(1, '\0');

  struct TCase {
    QString File;
    QString Reason; // what the message says after the file's name; empty: the file reads
  };
  // A hundred nested elements, never closed, inside a row; the reason expected is the nesting
  // depth, not malformed XML.
  const QString deep = QString("<x>").repeated(100);
  // Shared string 2 of two is one past the last, since indexes start at 0. The limits are Excel's:
  // row 1048576 reads and 1048577 is refused, and XFE lies one column past XFD. A cell holds at
  // most 32767 characters. 1,100,000 characters of text exceed 1024 KB, which is 1,048,576 bytes.
  const QList<TCase> cases = {
      {bytes("renamed.xlsx", "工号,姓名\n1,张三\n"), "文件内容不是 Excel 工作簿（.xlsx/.xls），可能是改了扩展名的其他文件"},
      {bytes("empty.xlsx", ""), "文件是空的"},
      {bytes("cut.xlsx", QByteArray("PK\x03\x04\x14\0\0\0", 8) + QByteArray(40, 'x')), "文件已损坏，不是有效的 .xlsx 压缩包"},
      {Write(noBook, "nobook.xlsx"), "压缩包中没有 Excel 工作簿的内容（xl/workbook.xml），可能是改了扩展名的其他压缩文件"},
      {bytes("secret.xlsx", encrypted), "工作簿设有打开密码（已加密），请在 Excel/WPS 中取消密码后再导入"},
      {bytes("letter.xls", word), "不是有效的 .xls 工作簿"},
      {Write(notXml, "notxml.xlsx"), "xl/worksheets/sheet1.xml 第 1 行不是有效的 XML"},
      {Write(doctype, "doctype.xlsx"), "xl/worksheets/sheet1.xml 含有文档类型定义，不是 Excel 写出的内容"},
      {Write(lostSheet, "lost.xlsx"), "工作表“Sheet1”的数据缺失"},
      {sheet("shared.xlsx", R"(<row r="4"><c r="A4" t="s"><v>2</v></c></row>)", true), "第 4 行第 1 列引用的共享字符串 2 不存在（共 2 个）"},
      {sheet("noshared.xlsx", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"), "第 1 行第 1 列引用的共享字符串 0 不存在（共 0 个）"},
      {sheet("nostyles.xlsx", R"(<row r="1"><c r="A1" s="7"><v>45292</v></c></row>)"), ""}, // a style never defined: the number
      {sheet("lastrow.xlsx", R"(<row r="1048576"><c r="A1048576"><v>1</v></c></row>)"), ""},
      {sheet("pastlast.xlsx", R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"), "工作表“Sheet1”超过 Excel 的 1048576 行上限"},
      {sheet("order.xlsx", R"(<row r="5"><c r="A5"><v>1</v></c></row><row r="3"><c r="A3"><v>1</v></c></row>)"),
       "工作表“Sheet1”的行号 3 排在第 5 行之后，文件已损坏"},
      {sheet("wide.xlsx", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"), "工作表“Sheet1”第 1 行的单元格引用“XFE1”无效"},
      {sheet("long.xlsx", R"(<row r="2"><c r="B2" t="inlineStr"><is><t>)" + QString(40000, 'x') + "</t></is></c></row>"),
       "工作表“Sheet1”第 2 行第 2 列的内容超过 32767 个字符"},
      {sheet("megabyte.xlsx", R"(<row r="2"><c r="B2" t="inlineStr"><is><t>)" + QString(1100000, 'x') + "</t></is></c></row>"),
       "xl/worksheets/sheet1.xml 有超过 1024 KB 的连续文本，单元格内容过长"},
      {sheet("deep.xlsx", "<row r=\"1\">" + deep + "</row>"), "xl/worksheets/sheet1.xml 的元素嵌套过深"},
  };
  for (const TCase& c : cases) {
    const QString name = QFileInfo(c.File).fileName();
    const QString message = Refusal(c.File);
    // Only the start of the message is compared, after the fixed prefix with the file name, so
    // text after the reason does not matter.
    if (c.Reason.isEmpty())
      EXPECT_EQ(message, "") << name.toStdString();
    else
      EXPECT_TRUE(message.startsWith("无法读取工作簿 " + name + "：" + c.Reason)) << name.toStdString() << " gave " << message.toStdString();
  }
  // This package has no styles, so style 7 refers to nothing, and the serial is read as the plain
  // number 45292 rather than a date.
  EXPECT_EQ(ReadRows(Path("nostyles.xlsx")), TRows({{1, {"45292"}}}));
}

TEST_F(WorkbookReader, ASheetThatUnpacksBeyondTheBoundIsRefusedBeforeItIsRead) {
  // the zip's directory says what the sheet unpacks to: a bomb announces its size
  TXlsxPackage p;
  p.AddSheet("Sheet1", R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
  const QString file = Write(p, "bomb.xlsx");
  QByteArray zip = ReadAll(file);
  const QByteArray name = "xl/worksheets/sheet1.xml";
  int patched = 0;
  // Central directory records begin with PK\x01\x02. Per the ZIP format, the uncompressed size is
  // the little-endian 32-bit field at offset 24, and the file name starts at offset 46. So only
  // the sheet's record gets the false size.
  for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
    if (zip.mid(at + 46, name.size()) != name) continue;
    // 3 << 30 is 3,221,225,472 bytes, which the message gives as 3072 MB against the 1024 MB
    // bound.
    const quint32 huge = 3u << 30; // 3 GB
    for (int i = 0; i < 4; ++i) zip[at + 24 + i] = char((huge >> (8 * i)) & 0xFF);
    ++patched;
  }
  // Exactly one record names the sheet; any other count means the loop did not find the layout it
  // expects.
  ASSERT_EQ(patched, 1);
  WriteAll(file, zip);
  // Only the directory was changed and the sheet data is intact, so the refusal can come only from
  // the announced size.
  EXPECT_EQ(Refusal(file), "无法读取工作簿 bomb.xlsx：xl/worksheets/sheet1.xml 解压后有 3072 MB，超过 1024 MB 的上限，可能是恶意构造的压缩包");
}

TEST_F(WorkbookReader, IsRecognisedByItsFirstBytesOrItsExtension) {
  TXlsxPackage p;
  p.AddSheet("Sheet1", "");
  // The .dat name shows recognition by content. text.xls with CSV content is recognised by its
  // extension, while the same content as .csv is not a workbook. A file that does not exist is not
  // a workbook either.
  const QString book = Write(p, "book.dat");
  WriteAll(Path("text.csv"), "a,b\n");
  WriteAll(Path("text.xls"), "a,b\n");
  EXPECT_TRUE(TWorkbookReader::IsWorkbookFile(book));
  EXPECT_FALSE(TWorkbookReader::IsWorkbookFile(Path("text.csv")));
  EXPECT_TRUE(TWorkbookReader::IsWorkbookFile(Path("text.xls"))) << "refused as a workbook, not read as garbled text";
  EXPECT_FALSE(TWorkbookReader::IsWorkbookFile(Path("missing.xlsx")));
}
