#include "reports/XlsWriter.h"

#include "core/IExportSource.h"
#include "reports/ExportText.h"
#include "reports/OleCompoundFile.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace {

constexpr quint16 RecBof = 0x0809;
constexpr quint16 RecEof = 0x000A;
constexpr quint16 RecCodePage = 0x0042;
constexpr quint16 RecWindow1 = 0x003D;
constexpr quint16 RecDate1904 = 0x0022;
constexpr quint16 RecFont = 0x0031;
constexpr quint16 RecXf = 0x00E0;
constexpr quint16 RecStyle = 0x0293;
constexpr quint16 RecBoundSheet = 0x0085;
constexpr quint16 RecSst = 0x00FC;
constexpr quint16 RecExtSst = 0x00FF;
constexpr quint16 RecContinue = 0x003C;
constexpr quint16 RecColInfo = 0x007D;
constexpr quint16 RecDimensions = 0x0200;
constexpr quint16 RecWindow2 = 0x023E;
constexpr quint16 RecLabelSst = 0x00FD;
constexpr quint16 RecNumber = 0x0203;

constexpr int MaxRecordData = 8224;   // longer record contents go on in CONTINUE records
constexpr int MaxSheetRows = 65536;
constexpr int MaxColumns = 256;
constexpr int MaxCellChars = 32767;   // Excel's limit for the text of one cell
constexpr int MaxSheetNameChars = 31;
constexpr int MaxExtSstBuckets = 128;

// XF 0-14 are the built-in style XFs and XF 15 the default cell format; ours follow.
constexpr quint16 XfDefaultCell = 15;
constexpr quint16 XfTitleCell = 16;
constexpr quint16 XfPercentCell = 17;
constexpr quint16 FormatPercent = 10; // Excel's built-in "0.00%"
constexpr quint16 FontBold = 5; // font index 4 does not exist in BIFF, the fifth FONT record is 5

constexpr quint16 FontHeight = 220; // 11 pt in twips
constexpr int MinColumnChars = 8;
constexpr int MaxColumnChars = 60;

void Put8(QByteArray& b, quint8 v) { b.append(char(v)); }
void Put16(QByteArray& b, quint16 v) {
  char c[2];
  qToLittleEndian(v, c);
  b.append(c, 2);
}
void Put32(QByteArray& b, quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  b.append(c, 4);
}

void PutRecord(QByteArray& b, quint16 type, const QByteArray& body) {
  Put16(b, type);
  Put16(b, quint16(body.size()));
  b.append(body);
}

bool FitsLatin1(const QChar* chars, qsizetype count) {
  for (qsizetype i = 0; i < count; ++i)
    if (chars[i].unicode() > 0xFF) return false;
  return true;
}

// Character data of a BIFF8 string: one byte a character when all fit, else UTF-16LE.
void PutChars(QByteArray& b, const QChar* chars, qsizetype count, bool compressed) {
  if (compressed) {
    for (qsizetype i = 0; i < count; ++i) b.append(char(chars[i].unicode()));
  } else {
    for (qsizetype i = 0; i < count; ++i) Put16(b, chars[i].unicode());
  }
}

// A string with an 8-bit length, as sheet and font names are stored.
void PutShortString(QByteArray& b, const QString& text) {
  const bool compressed = FitsLatin1(text.constData(), text.size());
  Put8(b, quint8(text.size()));
  Put8(b, compressed ? 0 : 1);
  PutChars(b, text.constData(), text.size(), compressed);
}

// Cuts text to at most max UTF-16 units without splitting a surrogate pair.
QString LeftUnits(const QString& text, qsizetype max) {
  if (text.size() <= max) return text;
  qsizetype n = max;
  if (n > 0 && text[n - 1].isHighSurrogate()) --n;
  return text.left(n);
}

QByteArray Bof(quint16 substream) {
  QByteArray body;
  Put16(body, 0x0600); // BIFF8
  Put16(body, substream);
  Put16(body, 0x0DBB); // build and year of the Excel 97 release
  Put16(body, 0x07CC);
  Put32(body, 0);      // file history
  Put32(body, 0x0006); // lowest BIFF version that reads everything here
  return body;
}

QByteArray Font(bool bold) {
  QByteArray body;
  Put16(body, FontHeight);
  Put16(body, bold ? 0x0001 : 0); // the old bold bit, still set by Excel beside the weight
  Put16(body, 0x7FFF); // automatic colour
  Put16(body, bold ? 700 : 400);
  Put16(body, 0);      // no super/subscript
  Put8(body, 0);       // no underline
  Put8(body, 0);       // family
  Put8(body, 134);     // GB2312 character set, so Excel picks the Chinese font
  Put8(body, 0);
  PutShortString(body, QStringLiteral("宋体"));
  return body;
}

// An XF with the given number format (0 "General"), bottom alignment and no borders or fill.
QByteArray Xf(quint16 font, bool style, quint8 horizontal, quint8 usedAttributes, quint16 format = 0) {
  QByteArray body;
  Put16(body, font);
  Put16(body, format);
  Put16(body, style ? 0xFFF5 : 0x0001);                // locked; style XFs have no parent, cells use XF 0
  Put8(body, quint8(horizontal | 0x20));               // horizontal alignment, vertically bottom
  Put8(body, 0);                                       // no rotation
  Put8(body, 0);                                       // no indent
  Put8(body, usedAttributes);
  Put32(body, 0);                                      // no borders
  Put32(body, 0);
  Put16(body, 0x20C0);                                 // pattern colours: window text on window background
  return body;
}

QByteArray Window1() {
  QByteArray body;
  Put16(body, 360);
  Put16(body, 270);
  Put16(body, 14940);
  Put16(body, 9150);
  Put16(body, 0x0038); // horizontal and vertical scroll bars, sheet tabs
  Put16(body, 0);      // active sheet
  Put16(body, 0);      // first visible tab
  Put16(body, 1);      // selected sheets
  Put16(body, 600);    // tab bar width ratio
  return body;
}

QByteArray Window2(bool active) {
  QByteArray body;
  // grid lines, headers, zero values, automatic grid colour, outline symbols; the first sheet is selected and shown
  Put16(body, active ? 0x06B6 : 0x00B6);
  Put16(body, 0);
  Put16(body, 0);
  Put32(body, 0x40);
  Put16(body, 0);
  Put16(body, 0);
  Put32(body, 0);
  return body;
}

// The shared string table: each distinct text once, cells refer to it by index.
class TSharedStrings {
public:
  quint32 Index(const QString& text) {
    ++FReferences;
    const auto it = FIndex.constFind(text);
    if (it != FIndex.constEnd()) return it.value();
    const quint32 index = quint32(FStrings.size());
    FIndex.insert(text, index);
    FStrings.append(text);
    return index;
  }

  // SST and its CONTINUE records, then EXTSST; streamOffset is where they start in the workbook stream.
  QByteArray Records(quint32 streamOffset) const {
    QByteArray out;
    qsizetype recordStart = 0;
    int used = 0;
    auto begin = [&](quint16 type) {
      recordStart = out.size();
      Put16(out, type);
      Put16(out, 0);
      used = 0;
    };
    auto end = [&]() { qToLittleEndian(quint16(used), out.data() + recordStart + 2); };

    const quint32 unique = quint32(FStrings.size());
    const quint32 bucketSize = qMax<quint32>(8, (unique + MaxExtSstBuckets - 1) / MaxExtSstBuckets);
    QByteArray ext;
    Put16(ext, quint16(bucketSize));

    begin(RecSst);
    Put32(out, FReferences);
    Put32(out, unique);
    used = 8;
    for (quint32 i = 0; i < unique; ++i) {
      const QString& text = FStrings[i];
      const QChar* chars = text.constData();
      const qsizetype count = text.size();
      const bool compressed = FitsLatin1(chars, count);
      const int charSize = compressed ? 1 : 2;
      // the 3-byte string header and its first character never go to different records
      if (MaxRecordData - used < 3 + charSize) {
        end();
        begin(RecContinue);
      }
      if (i % bucketSize == 0) {
        Put32(ext, streamOffset + quint32(out.size()));
        Put16(ext, quint16(out.size() - recordStart));
        Put16(ext, 0);
      }
      Put16(out, quint16(count));
      Put8(out, compressed ? 0 : 1);
      used += 3;
      qsizetype done = 0;
      for (;;) {
        qsizetype take = qMin<qsizetype>((MaxRecordData - used) / charSize, count - done);
        // a surrogate pair stays together, readers decode each record's part on its own
        if (take > 0 && done + take < count && chars[done + take - 1].isHighSurrogate()) --take;
        PutChars(out, chars + done, take, compressed);
        used += int(take * charSize);
        done += take;
        if (done == count) break;
        // a string going on in a CONTINUE record repeats its option flags there
        end();
        begin(RecContinue);
        Put8(out, compressed ? 0 : 1);
        used = 1;
      }
    }
    end();
    PutRecord(out, RecExtSst, ext);
    return out;
  }

private:
  QHash<QString, quint32> FIndex;
  QStringList FStrings;
  quint32 FReferences = 0;
};

class TSheetBuilder {
public:
  TSheetBuilder(const IExportSource& source, TSharedStrings& strings) : FSource(source), FStrings(strings) {
    const int columns = source.ColumnCount();
    for (int col = 0; col < columns; ++col) {
      FNumeric.append(source.ColumnIsNumeric(col));
      FNumberXf.append(source.ColumnIsPercent(col) ? XfPercentCell : XfDefaultCell);
    }
  }

  // One worksheet substream: the titles, then source rows first .. first+count-1.
  QByteArray Build(int first, int count, bool active) {
    const int columns = int(FNumeric.size());
    QList<int> widths(columns, 0);
    QByteArray cells;
    cells.reserve(qsizetype(count + 1) * columns * 16);
    for (int col = 0; col < columns; ++col) {
      const QString title = FSource.ColumnTitle(col);
      widths[col] = ExportText::DisplayWidth(title);
      if (!title.isEmpty()) PutLabel(cells, 0, col, XfTitleCell, title);
    }
    for (int r = 0; r < count; ++r) {
      const quint16 row = quint16(r + 1);
      for (int col = 0; col < columns; ++col) {
        const QString text = FSource.CellText(first + r, col);
        if (text.isEmpty()) continue;
        widths[col] = qMax(widths[col], ExportText::DisplayWidth(text));
        double value = 0;
        if (FNumeric[col] && ExportText::ParsePlainNumber(text, &value))
          PutNumber(cells, row, col, FNumberXf[col], value);
        else
          PutLabel(cells, row, col, XfDefaultCell, text);
      }
    }

    QByteArray sheet;
    sheet.reserve(cells.size() + columns * 16 + 128);
    PutRecord(sheet, RecBof, Bof(0x0010));
    for (int col = 0; col < columns; ++col) {
      QByteArray info;
      Put16(info, quint16(col));
      Put16(info, quint16(col));
      Put16(info, quint16(qBound(MinColumnChars, widths[col] + 2, MaxColumnChars) * 256));
      Put16(info, XfDefaultCell);
      Put16(info, 0);
      Put16(info, 0);
      PutRecord(sheet, RecColInfo, info);
    }
    QByteArray dimensions;
    Put32(dimensions, 0);
    Put32(dimensions, columns > 0 ? quint32(count + 1) : 0); // one past the last row
    Put16(dimensions, 0);
    Put16(dimensions, quint16(columns));                     // one past the last column
    Put16(dimensions, 0);
    PutRecord(sheet, RecDimensions, dimensions);
    sheet.append(cells);
    PutRecord(sheet, RecWindow2, Window2(active));
    PutRecord(sheet, RecEof, {});
    return sheet;
  }

private:
  void PutLabel(QByteArray& b, quint16 row, int col, quint16 xf, const QString& text) {
    char rec[14];
    qToLittleEndian(RecLabelSst, rec);
    qToLittleEndian(quint16(10), rec + 2);
    qToLittleEndian(row, rec + 4);
    qToLittleEndian(quint16(col), rec + 6);
    qToLittleEndian(xf, rec + 8);
    qToLittleEndian(FStrings.Index(LeftUnits(text, MaxCellChars)), rec + 10);
    b.append(rec, sizeof rec);
  }

  void PutNumber(QByteArray& b, quint16 row, int col, quint16 xf, double value) {
    char rec[18];
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(RecNumber, rec);
    qToLittleEndian(quint16(14), rec + 2);
    qToLittleEndian(row, rec + 4);
    qToLittleEndian(quint16(col), rec + 6);
    qToLittleEndian(xf, rec + 8);
    qToLittleEndian(bits, rec + 10);
    b.append(rec, sizeof rec);
  }

  const IExportSource& FSource;
  TSharedStrings& FStrings;
  QList<bool> FNumeric;
  QList<quint16> FNumberXf; // the cell format of a column's numbers
};

} // namespace

TXlsWriter::TXlsWriter(const QString& sheetName) : FSheetName(ValidSheetName(sheetName)) {}

QString TXlsWriter::ValidSheetName(const QString& requested) {
  QString name;
  for (const QChar ch : requested)
    if (!QStringLiteral("[]:*?/\\").contains(ch) && ch.unicode() >= 0x20) name.append(ch);
  name = name.trimmed();
  // Excel refuses a name that begins or ends with an apostrophe
  while (name.startsWith('\'')) name.remove(0, 1);
  while (name.endsWith('\'')) name.chop(1);
  name = LeftUnits(name, MaxSheetNameChars).trimmed();
  return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

int TXlsWriter::SheetCount(int rows) {
  const int rowsPerSheet = MaxSheetRows - 1; // below the title row
  return rows <= 0 ? 1 : (rows - 1) / rowsPerSheet + 1;
}

bool TXlsWriter::Write(const IExportSource& source, QIODevice& device, QString* error) const {
  const int columns = source.ColumnCount();
  if (columns > MaxColumns) {
    if (error)
      *error = QStringLiteral("xls 格式最多容纳 %1 列，本表有 %2 列，请改用 csv 或 txt 格式导出。").arg(MaxColumns).arg(columns);
    return false;
  }

  // Worksheets first: the shared string table in the globals must already know every text.
  TSharedStrings strings;
  TSheetBuilder builder(source, strings);
  QByteArrayList sheets;
  QStringList names;
  const int rowsPerSheet = MaxSheetRows - 1; // below the title row
  const int rows = qMax(0, source.RowCount());
  for (int first = 0; first == 0 || first < rows; first += rowsPerSheet) {
    const int number = int(sheets.size()) + 1;
    const QString suffix = number == 1 ? QString() : QStringLiteral("_%1").arg(number);
    names.append(LeftUnits(FSheetName, MaxSheetNameChars - suffix.size()) + suffix);
    sheets.append(builder.Build(first, qMin(rowsPerSheet, rows - first), number == 1));
  }

  QByteArray globals;
  PutRecord(globals, RecBof, Bof(0x0005));
  QByteArray codePage;
  Put16(codePage, 1200); // UTF-16
  PutRecord(globals, RecCodePage, codePage);
  PutRecord(globals, RecWindow1, Window1());
  PutRecord(globals, RecDate1904, QByteArray(2, '\0'));
  for (int i = 0; i < 4; ++i) PutRecord(globals, RecFont, Font(false));
  PutRecord(globals, RecFont, Font(true)); // index FontBold
  PutRecord(globals, RecXf, Xf(0, true, 0, 0));
  for (int i = 1; i < 15; ++i) PutRecord(globals, RecXf, Xf(0, true, 0, 0xF4));
  PutRecord(globals, RecXf, Xf(0, false, 0, 0));
  PutRecord(globals, RecXf, Xf(FontBold, false, 2, 0x18)); // bold and centred: own font and alignment
  PutRecord(globals, RecXf, Xf(0, false, 0, 0x04, FormatPercent)); // ratios: own number format
  QByteArray style;
  Put16(style, 0x8000); // built-in style on XF 0
  Put8(style, 0);       // "Normal"
  Put8(style, 0xFF);
  PutRecord(globals, RecStyle, style);
  QList<qsizetype> sheetOffsetAt;
  for (const QString& name : names) {
    QByteArray bound;
    Put32(bound, 0); // the sheet's stream offset, filled in below
    Put8(bound, 0);  // visible
    Put8(bound, 0);  // worksheet
    PutShortString(bound, name);
    sheetOffsetAt.append(globals.size() + 4);
    PutRecord(globals, RecBoundSheet, bound);
  }
  globals.append(strings.Records(quint32(globals.size())));
  PutRecord(globals, RecEof, {});

  quint32 offset = quint32(globals.size());
  for (qsizetype i = 0; i < sheets.size(); ++i) {
    qToLittleEndian(offset, globals.data() + sheetOffsetAt[i]);
    offset += quint32(sheets[i].size());
  }

  TOleCompoundFile file;
  file.AddStream(QStringLiteral("Workbook"), QByteArrayList{globals} + sheets);
  sheets.clear();
  if (!file.Write(device)) {
    if (error) *error = QStringLiteral("写入 xls 文件失败：%1").arg(device.errorString());
    return false;
  }
  return true;
}
