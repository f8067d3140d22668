#include "TestSupport.h"

#include "reports/ExportTable.h"
#include "reports/OleCompoundFile.h"
#include "reports/XlsWriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Runs the independent reader (xlrd plus our own sector check) and returns its JSON answer.
QJsonObject ReadBack(const QStringList& args) {
  QProcess reader;
  reader.start("/usr/bin/python3", QStringList{SourcePath("tests/reports/read_xls.py")} + args);
  EXPECT_TRUE(reader.waitForFinished(60000));
  const QByteArray out = reader.readAllStandardOutput();
  EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  const QJsonObject result = QJsonDocument::fromJson(out).object();
  EXPECT_EQ(result.value("log").toString(), QString());
  EXPECT_TRUE(result.value("problems").toArray().isEmpty())
      << QJsonDocument(result.value("problems").toArray()).toJson().toStdString();
  return result;
}

class XlsExport : public ::testing::Test {
protected:
  QString Export(const TExportTable& table, const QString& sheetName) {
    const QString path = FDir.filePath("book.xls");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QString error;
    EXPECT_TRUE(TXlsWriter(sheetName).Write(table, file, &error)) << error.toStdString();
    file.close();
    return path;
  }

  QJsonArray ExportAndRead(const TExportTable& table, const QString& sheetName) {
    return ReadBack({Export(table, sheetName)}).value("sheets").toArray();
  }

  // The sheet must hold the titles and then table rows first .. first+count-1 as texts, numbers
  // where the column is numeric and the text plain, nothing where the text is empty.
  static void ExpectSheet(const QJsonObject& sheet, const TExportTable& table, int first, int count) {
    const QJsonArray rows = sheet.value("rows").toArray();
    ASSERT_EQ(rows.size(), count + 1);
    EXPECT_TRUE(sheet.value("titles_bold").toBool());
    for (int col = 0; col < table.ColumnCount(); ++col)
      EXPECT_EQ(rows[0].toArray()[col].toString(), table.ColumnTitle(col));
    for (int r = 0; r < count; ++r) {
      const QJsonArray cells = rows[r + 1].toArray();
      ASSERT_EQ(cells.size(), table.ColumnCount()) << "row " << r;
      for (int col = 0; col < table.ColumnCount(); ++col) {
        const QString text = table.CellText(first + r, col);
        const QJsonValue cell = cells[col];
        if (text.isEmpty())
          EXPECT_TRUE(cell.isNull()) << "row " << r << " col " << col;
        else if (cell.isDouble())
          EXPECT_TRUE(table.ColumnIsNumeric(col) && cell.toDouble() == text.toDouble()) << "row " << r << " col " << col;
        else
          ASSERT_EQ(cell.toString(), text) << "row " << r << " col " << col;
      }
    }
  }

  QTemporaryDir FDir;
};

TEST_F(XlsExport, SmallGridKeepsTextsNumbersAndEmptyCells) {
  TExportTable table({"姓名", "说明", "月薪", "工号"});
  table.SetColumnNumeric(2, true);
  table.AddRow({"张三", "他说\"好\"，'可以'", "12345.67", "00123"});
  table.AddRow({"李四", "", "-8", "42"});
  table.AddRow({"", "Zoë ß", "1,234", ""});
  table.AddRow({"王五", "第一行\n第二行", "", "x"});
  table.AddRow({"赵六", "tab\there", "1e5", "007"});
  table.AddRow({"钱七", " ", "123456789012345678", "12.50"});
  const QJsonArray sheets = ExportAndRead(table, "薪资[2024]:草稿/*?\\");
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_EQ(sheets[0].toObject().value("name").toString(), "薪资2024草稿");
  ExpectSheet(sheets[0].toObject(), table, 0, table.RowCount());
  const QJsonArray rows = sheets[0].toObject().value("rows").toArray();
  // only plain numbers of the numeric column become numbers; digits elsewhere stay text
  EXPECT_TRUE(rows[1].toArray()[2].isDouble());
  EXPECT_EQ(rows[2].toArray()[2].toDouble(), -8.0);
  EXPECT_EQ(rows[2].toArray()[3].toString(), "42");
  EXPECT_EQ(rows[3].toArray()[2].toString(), "1,234");
  EXPECT_EQ(rows[5].toArray()[2].toString(), "1e5");
  EXPECT_EQ(rows[6].toArray()[2].toString(), "123456789012345678"); // a double would change it
}

TEST_F(XlsExport, EmptyGridsStillMakeAValidBook) {
  TExportTable titlesOnly({"岗位", "等级"});
  const QJsonArray sheets = ExportAndRead(titlesOnly, "");
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_EQ(sheets[0].toObject().value("name").toString(), "Sheet1");
  ExpectSheet(sheets[0].toObject(), titlesOnly, 0, 0);

  const QJsonArray none = ExportAndRead(TExportTable(), "空");
  ASSERT_EQ(none.size(), 1);
  EXPECT_TRUE(none[0].toObject().value("rows").toArray().isEmpty());
}

// The shared string table passes 8,224 bytes many times over: long strings split across CONTINUE
// records in both encodings, string headers landing at every position near a record's end.
TEST_F(XlsExport, SharedStringsSpanningContinueRecords) {
  TExportTable table({"文本", "备注"});
  QString chinese, ascii, pairs;
  for (int i = 0; i < 10000; ++i) chinese += QChar(0x4E00 + i % 2000);
  for (int i = 0; i < 10000; ++i) ascii += QChar('a' + i % 26);
  for (int i = 0; i < 5000; ++i) pairs += QString::fromUcs4(U"\U00020000");
  // After the SST header and the two titles the first cell's text starts 25 bytes into the record:
  // 4,099 UTF-16 units fit, the last a high surrogate, so the split must move back one unit.
  table.AddRow({pairs, "x" + pairs});
  table.AddRow({chinese, ascii});
  table.AddRow({QString(40000, QChar(0x85AA)), "超长文本截断到 32767 字"});
  for (int i = 0; i < 3000; ++i) {
    const int length = 1 + (i * 37) % 113;
    QString text = (i % 3 ? QString("s%1-").arg(i) : QString("薪%1-").arg(i));
    text += QString(length, i % 2 ? QChar('z') : QChar(0x7EA7));
    table.AddRow({text, i % 5 ? text : QString("重复")});
  }
  const QJsonArray sheets = ExportAndRead(table, "strings");
  ASSERT_EQ(sheets.size(), 1);
  const QJsonArray rows = sheets[0].toObject().value("rows").toArray();
  ASSERT_EQ(rows.size(), table.RowCount() + 1);
  EXPECT_EQ(rows[3].toArray()[0].toString(), QString(32767, QChar(0x85AA))); // Excel's cell limit
  for (int r = 0; r < table.RowCount(); ++r) {
    if (r == 2) continue;
    for (int col : {0, 1}) ASSERT_EQ(rows[r + 1].toArray()[col].toString(), table.CellText(r, col)) << r;
  }
}

TEST_F(XlsExport, RowsBeyondOneSheetContinueOnNumberedSheets) {
  TExportTable table({"序号", "金额"});
  table.SetColumnNumeric(1, true);
  const int rows = 65535 + 4465;
  table.Reserve(rows);
  for (int i = 0; i < rows; ++i) table.AddRow({QString("第%1行").arg(i), QString::number(i * 3 + 0.5, 'f', 1)});
  const QString longName = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三";
  const QJsonArray sheets = ExportAndRead(table, longName);
  ASSERT_EQ(sheets.size(), 2);
  EXPECT_EQ(sheets[0].toObject().value("name").toString(), longName.left(31));
  EXPECT_EQ(sheets[1].toObject().value("name").toString(), longName.left(29) + "_2");
  ExpectSheet(sheets[0].toObject(), table, 0, 65535);
  ExpectSheet(sheets[1].toObject(), table, 65535, 4465);
  EXPECT_EQ(sheets[1].toObject().value("rows").toArray()[4465].toArray()[1].toDouble(), 69999 * 3 + 0.5);
}

// Over 109 FAT sectors (about 7 MB) the sector list goes on in DIFAT sectors.
TEST_F(XlsExport, LargeBookNeedsDifat) {
  TExportTable table({"甲", "乙", "丙", "丁"});
  for (int r = 0; r < 1000; ++r) {
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells.append(QString("%1-%2:").arg(r).arg(c) + QString(1000, QChar(0x5DE5 + c)));
    table.AddRow(cells);
  }
  const QString path = Export(table, "大表");
  const QByteArray bytes = ReadAll(path);
  ASSERT_GT(bytes.size(), 7500000);
  EXPECT_GE(qFromLittleEndian<quint32>(bytes.constData() + 0x48), 1u); // DIFAT sectors in the header
  const QJsonArray sheets = ReadBack({path}).value("sheets").toArray();
  ASSERT_EQ(sheets.size(), 1);
  ExpectSheet(sheets[0].toObject(), table, 0, table.RowCount());
}

TEST_F(XlsExport, MoreColumnsThanTheFormatHoldsIsRefused) {
  QStringList titles;
  for (int i = 0; i < 257; ++i) titles.append(QString::number(i));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QString error;
  EXPECT_FALSE(TXlsWriter("x").Write(TExportTable(titles), buffer, &error));
  EXPECT_TRUE(error.contains("256"));
  EXPECT_TRUE(buffer.data().isEmpty());
}

TEST(XlsSheetName, IsMadeAcceptableToExcel) {
  const struct {
    const char* requested;
    const char* expected;
  } cases[] = {
      {"薪资表", "薪资表"},
      {"a[b]c:d*e?f/g\\h", "abcdefgh"},
      {"  'quoted'  ", "quoted"},
      {"[]:*?/\\", "Sheet1"},
      {"", "Sheet1"},
      {"1234567890123456789012345678901234", "1234567890123456789012345678901"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TXlsWriter::ValidSheetName(QString::fromUtf8(c.requested)), QString::fromUtf8(c.expected)) << c.requested;
}

// Streams on both sides of the 4096-byte mini stream cutoff, and in the hundreds of FAT sectors
// around the point where the header's 109 FAT entries run out.
TEST(OleCompoundFile, StreamsReadBackWhateverTheirSize) {
  const QList<QList<int>> layouts = {
      {0, 1, 63, 64, 65},
      {4095, 4096, 4097},
      {100, 200000, 3000, 7},
      {7087104},    // 13,842 sectors, directory and 109 FAT sectors fill the header's list exactly
      {7087105},    // one sector more: 110 FAT sectors, the last listed in a DIFAT sector
      {5, 7087105}, // the same with a mini stream beside it
  };
  QTemporaryDir dir;
  for (const QList<int>& sizes : layouts) {
    TOleCompoundFile file;
    QMap<QString, QByteArray> expected;
    for (int i = 0; i < sizes.size(); ++i) {
      QByteArray data(sizes[i], Qt::Uninitialized);
      for (int k = 0; k < data.size(); ++k) data[k] = char((k * 7 + i * 13) & 0xFF);
      const QString name = i % 2 ? QString("Stream%1").arg(i) : QString("流%1").arg(i);
      // split in two parts, as the xls writer hands over globals and sheets
      file.AddStream(name, {data.left(data.size() / 3), data.mid(data.size() / 3)});
      expected.insert(name, data);
    }
    const QString path = dir.filePath("test.ole");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.Write(out));
    out.close();
    const QJsonObject streams = ReadBack({"--ole", path}).value("streams").toObject();
    ASSERT_EQ(streams.size(), expected.size()) << sizes.size();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
      const QJsonObject s = streams.value(it.key()).toObject();
      EXPECT_EQ(s.value("size").toInt(-1), it.value().size()) << it.key().toStdString();
      EXPECT_EQ(s.value("sha1").toString(),
                QString::fromLatin1(QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1).toHex()))
          << it.key().toStdString();
    }
  }
}

} // namespace
