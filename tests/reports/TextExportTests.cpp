#include "TestSupport.h"

#include "reports/CsvWriter.h"
#include "reports/ExportTable.h"
#include "reports/HtmlWriter.h"
#include "reports/RtfWriter.h"
#include "reports/TextWriter.h"
#include "reports/XlsWriter.h"

#include <QBuffer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Cells with everything the formats must escape or flatten.
TExportTable Awkward() {
  TExportTable table({"姓名", "备注, 说明", "月薪"});
  table.SetColumnNumeric(2, true);
  table.AddRow({"张三", "他说\"好\"", "100"});
  table.AddRow({"", "多行\r\n文本", "-1.5"});
  table.AddRow({"a\rb", "x\ny", " 空格 "});
  table.AddRow({"tab\there", "<b>&'x'</b>", ""});
  table.AddRow({"\\{}", QString::fromUcs4(U"\U00020000字") + "Zoë", "\x01"});
  return table;
}

QByteArray Written(const std::function<bool(QIODevice&)>& write) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(write(buffer));
  return buffer.data();
}

TEST(TextExport, CsvQuotesOnlyWhatNeedsIt) {
  const QByteArray csv = Written([](QIODevice& d) { return TCsvWriter().Write(Awkward(), d); });
  EXPECT_EQ(csv, QByteArray("\xEF\xBB\xBF"
                            "姓名,\"备注, 说明\",月薪\r\n"
                            "张三,\"他说\"\"好\"\"\",100\r\n"
                            ",\"多行\r\n文本\",-1.5\r\n"
                            "\"a\rb\",\"x\ny\", 空格 \r\n"
                            "tab\there,<b>&'x'</b>,\r\n"
                            "\\{},\xF0\xA0\x80\x80字Zoë,\x01\r\n"));
}

TEST(TextExport, TextFlattensTabsAndLineBreaks) {
  const QByteArray txt = Written([](QIODevice& d) { return TTextWriter().Write(Awkward(), d); });
  EXPECT_EQ(txt, QByteArray("\xEF\xBB\xBF"
                            "姓名\t备注, 说明\t月薪\r\n"
                            "张三\t他说\"好\"\t100\r\n"
                            "\t多行 文本\t-1.5\r\n"
                            "a b\tx y\t 空格 \r\n"
                            "tab here\t<b>&'x'</b>\t\r\n"
                            "\\{}\t\xF0\xA0\x80\x80字Zoë\t\x01\r\n"));
}

// The golden files were checked by hand: every <, >, &, quote and apostrophe escaped, line breaks as
// <br>; in the RTF \ { } escaped, non-ASCII as signed \uN? (the supplementary character as its two
// surrogates), tabs and line breaks as \tab and \line, control characters dropped.
TEST(TextExport, HtmlAndRtfMatchTheirGoldenFiles) {
  const QByteArray html = Written([](QIODevice& d) { return THtmlWriter("工资 <草稿> & 表").Write(Awkward(), d); });
  EXPECT_EQ(html.toStdString(), ReadAll(SourcePath("tests/data/export_golden.htm")).toStdString());
  const QByteArray rtf = Written([](QIODevice& d) { return TRtfWriter().Write(Awkward(), d); });
  EXPECT_EQ(rtf.toStdString(), ReadAll(SourcePath("tests/data/export_golden.rtf")).toStdString());
}

// A spreadsheet program opening the page would read a code such as 000123 as the number 123
// unless its cell says it holds text; numeric columns stay numbers.
TEST(TextExport, HtmlMarksTextCellsAsText) {
  TExportTable table({"员工编号", "套档薪资"});
  table.SetColumnNumeric(1, true);
  table.AddRow({"000123", "3630"});
  const QString html = QString::fromUtf8(Written([&table](QIODevice& d) { return THtmlWriter("报表").Write(table, d); }));
  EXPECT_TRUE(html.contains(".txt { mso-number-format: \"\\@\"; }")) << html.toStdString();
  EXPECT_TRUE(html.contains("<tr><td class=\"txt\">000123</td><td class=\"num\">3630</td></tr>")) << html.toStdString();
}

// A device that takes a few bytes and then fails, like a disk that fills up.
class TFailingDevice : public QIODevice {
public:
  explicit TFailingDevice(qint64 capacity) : FCapacity(capacity) { open(QIODevice::WriteOnly); }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override {
    if (FCapacity < size) return -1;
    FCapacity -= size;
    return size;
  }

private:
  qint64 FCapacity;
};

TEST(TextExport, EveryWriterReportsAFailingDevice) {
  TExportTable table({"列"});
  for (int i = 0; i < 20000; ++i) table.AddRow({QString("第 %1 行").arg(i)});
  const QList<std::function<bool(QIODevice&)>> writers = {
      [&](QIODevice& d) { return TCsvWriter().Write(table, d); },
      [&](QIODevice& d) { return TTextWriter().Write(table, d); },
      [&](QIODevice& d) { return THtmlWriter("t").Write(table, d); },
      [&](QIODevice& d) { return TRtfWriter().Write(table, d); },
      [&](QIODevice& d) { return TXlsWriter("t").Write(table, d, nullptr); },
  };
  for (int i = 0; i < writers.size(); ++i) {
    for (const qint64 capacity : {0, 100000}) {
      TFailingDevice device(capacity);
      EXPECT_FALSE(writers[i](device)) << "writer " << i << ", capacity " << capacity;
    }
  }
}

} // namespace
