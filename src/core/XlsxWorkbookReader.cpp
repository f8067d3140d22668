/*
 * Reads .xlsx packages part by part, streaming each zip entry into a QXmlStreamReader. ParsePart
 * is the one path into the zip: it checks the declared size, wraps the entry in TBoundedEntry to
 * cap the bytes and text runs really unpacked, refuses DTDs and deep nesting, and calls a handler
 * at every token. OpenPackage follows relationships from the package root to the workbook, and
 * from there to its sheets, shared strings and styles. The first ReadSheet loads shared strings
 * and style kinds, which CellValue uses to turn each cell's raw text into what Row receives.
 */
#include "core/XlsxWorkbookReader.h"
#include "core/ZipArchive.h"

#include <QDir>
#include <QTime>
#include <QXmlStreamReader>

#include <cmath>

namespace {
// Deeper than any sheet, string table or style part; a part nested beyond it is made to harm.
constexpr int kMaxDepth = 64;
// The longest stretch between two '<' an honest part holds: a cell of 32,767 characters with
// every one written as an entity. The stream reader holds such a stretch whole before it hands
// it out, so a longer one is refused as it is unpacked.
constexpr qint64 kMaxRun = qint64(1) << 20;

// One zip entry as a sequential device that stops at a byte bound and at an overlong stretch
// of text, so the XML reader never takes in more than the bounds allow.
class TBoundedEntry : public QIODevice {
public:
  // Opens itself at once because QXmlStreamReader reads only from an open device; FEntry must
  // already have its entry open.
  TBoundedEntry(TZipArchive* entry, qint64 limit) : FEntry(entry), FLimit(limit) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }
  QString Problem() const { return FProblem; }

protected:
  // Each read checks totals so far: bytes against FLimit, and characters since the last '<'
  // against kMaxRun, carried across calls in FRun. The first breach stores a message in FProblem,
  // and every later read returns -1.
  qint64 readData(char* data, qint64 maxSize) override {
    if (!FProblem.isEmpty()) return -1;
    const qint64 n = FEntry->Read(data, maxSize);
    if (n < 0) {
      FProblem = QStringLiteral("解压失败，文件已损坏");
      return -1;
    }
    FTotal += n;
    if (FTotal > FLimit) {
      FProblem = QStringLiteral("内容解压后超过 %1 MB，可能是恶意构造的压缩包").arg(FLimit >> 20);
      return -1;
    }
    for (qint64 i = 0; i < n; ++i) {
      if (data[i] == '<') {
        FRun = 0;
      } else if (++FRun > kMaxRun) {
        FProblem = QStringLiteral("有超过 %1 KB 的连续文本，单元格内容过长").arg(kMaxRun >> 10);
        return -1;
      }
    }
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  TZipArchive* FEntry;
  qint64 FLimit;
  qint64 FTotal = 0;
  qint64 FRun = 0;
  QString FProblem;
};

bool IsTrue(QStringView v) { return v == u"1" || v == u"true"; }

// The cell's column from its reference ("AB12" is 28); 0 when it has no column letters.
int ColumnOf(QStringView ref) {
  // Lower-case letters count as upper case, and the first non-letter ends the scan, so a reference
  // of digits alone gives 0.
  int col = 0;
  for (const QChar c : ref) {
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
      col = col * 26 + (u - 'A' + 1);
    else if (u >= 'a' && u <= 'z')
      col = col * 26 + (u - 'a' + 1);
    else
      break;
    // Stopping just past kMaxCols keeps a long run of letters from overflowing int; the caller
    // rejects kMaxCols + 1.
    if (col > TWorkbookReader::kMaxCols) return TWorkbookReader::kMaxCols + 1;
  }
  return col;
}

// Characters XML cannot carry are stored as _xHHHH_ (a line feed in a cell as _x000A_ too).
QString DecodeEscapes(const QString& text) {
  if (!text.contains(QLatin1String("_x"))) return text;
  QString out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    // In '_x000A_', i + 6 is the closing underscore. When the four middle characters are not hex,
    // the underscore is copied as text and scanning resumes after it.
    if (text[i] == u'_' && i + 6 < n && text[i + 1] == u'x' && text[i + 6] == u'_') {
      bool ok = false;
      const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
      if (ok) {
        out += QChar(char16_t(code));
        // With the loop's ++i this moves past all seven characters of the escape.
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A custom number format shows a date when its first section has day or year letters, a time
// when it has hours or seconds; quoted text, [colour] and escaped characters do not count.
enum class TFormatKind { Number, Date, Time };
// Only the first section, up to ';', is scanned, and an unclosed quote or bracket ends the scan.
// 'm' means minutes beside hours or seconds, so it decides only when no other date or time letter
// appears: 'hh:mm' is Time, 'mmm' Date, 'yyyy-mm-dd' Date, '0.00' Number.
TFormatKind KindOfFormatCode(const QString& code) {
  bool date = false, time = false, month = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const char16_t c = QChar(code[i]).toLower().unicode();
    if (c == u';') break;
    if (c == u'"') {
      const qsizetype close = code.indexOf(u'"', i + 1);
      if (close < 0) break;
      i = close;
    } else if (c == u'[') {
      const qsizetype close = code.indexOf(u']', i + 1);
      if (close < 0) break;
      // [h]:mm is a duration, shown as hours: it stays a number
      if (close > i + 1 && QStringLiteral("hms").contains(QChar(code[i + 1]).toLower())) return TFormatKind::Number;
      i = close;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
    } else if (code.mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
      i += 6; // the plain number format, spelled out
    } else if (c == u'y' || c == u'd') {
      date = true;
    } else if (c == u'h' || c == u's') {
      time = true;
    } else if (c == u'm') {
      month = true;
    }
  }
  if (date) return TFormatKind::Date;
  if (time) return TFormatKind::Time;
  return month ? TFormatKind::Date : TFormatKind::Number;
}

TFormatKind KindOfBuiltIn(int id) {
  if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return TFormatKind::Date;
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return TFormatKind::Time;
  return TFormatKind::Number;
}

// A part's path from a relationship target: absolute within the package, or relative to the
// folder of the part that names it.
QString ResolveTarget(const QString& fromPart, const QString& target) {
  if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
  const qsizetype slash = fromPart.lastIndexOf(u'/');
  // From 'xl/workbook.xml', target 'worksheets/sheet1.xml' becomes 'xl/worksheets/sheet1.xml'; an
  // empty fromPart, the package root, has no folder.
  const QString folder = slash < 0 ? QString() : fromPart.left(slash + 1);
  QString path = QDir::cleanPath(folder + target);
  while (path.startsWith(QLatin1String("../"))) path = path.mid(3);
  return path;
}

// 'xl/workbook.xml' gives 'xl/_rels/workbook.xml.rels'; an empty part gives '_rels/.rels', the
// package's own relationships.
QString RelsPathOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// The relationship id of a <sheet>: r:id, in whichever namespace the package uses.
QString RelIdOf(const QXmlStreamAttributes& attrs) {
  // The first namespaced attribute named id wins; an id without a namespace is skipped, and a
  // sheet with neither gets an empty id.
  for (const QXmlStreamAttribute& a : attrs)
    if (a.name() == u"id" && !a.namespaceUri().isEmpty()) return a.value().toString();
  return QString();
}
} // namespace

TXlsxWorkbookReader::TXlsxWorkbookReader(const QString& FileName) : TWorkbookReader(FileName), FZip(std::make_unique<TZipArchive>(FileName)) {
  OpenPackage();
}

TXlsxWorkbookReader::TXlsxWorkbookReader(const QString& FileName, QIODevice* Device)
    : TWorkbookReader(FileName), FZip(std::make_unique<TZipArchive>(Device)) {
  OpenPackage();
}

TXlsxWorkbookReader::~TXlsxWorkbookReader() = default;

// The declared size is checked first to refuse cheaply, but a zip header can understate it, so
// TBoundedEntry enforces the same Limit on the bytes really unpacked.
bool TXlsxWorkbookReader::ParsePart(const QString& Path, qint64 Limit, const std::function<void(QXmlStreamReader&)>& Handle) {
  if (Path.isEmpty() || !FZip->Locate(Path)) return false;
  const qint64 size = FZip->UncompressedSize();
  if (size > Limit)
    Fail(QStringLiteral("%1 解压后有 %2 MB，超过 %3 MB 的上限，可能是恶意构造的压缩包").arg(Path).arg(size >> 20).arg(Limit >> 20));
  if (!FZip->OpenEntry()) Fail(QStringLiteral("无法解压 %1（文件已损坏或设有密码）").arg(Path));
  // Handle must not parse another part: FZip has one current entry, and Locate or OpenEntry would
  // close the one this device reads.
  TBoundedEntry device(FZip.get(), Limit);
  QXmlStreamReader xml(&device);
  int depth = 0;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::DTD) Fail(QStringLiteral("%1 含有文档类型定义，不是 Excel 写出的内容").arg(Path));
    if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth) Fail(QStringLiteral("%1 的元素嵌套过深").arg(Path));
    if (token == QXmlStreamReader::EndElement) --depth;
    // The token carrying an error is not passed to Handle, and the element-depth check above runs
    // before Handle sees any token.
    if (xml.hasError()) break;
    Handle(xml);
  }
  // When the device stops, the XML reader only sees the input end early, so the device's own
  // reason is reported first as the more exact one.
  if (!device.Problem().isEmpty()) Fail(Path + QStringLiteral(" ") + device.Problem());
  if (xml.hasError())
    Fail(QStringLiteral("%1 第 %2 行不是有效的 XML（%3）").arg(Path).arg(xml.lineNumber()).arg(xml.errorString()));
  return true;
}

// A part without a .rels file gives an empty map. External targets are left out, and a repeated Id
// keeps its last entry.
QHash<QString, TXlsxWorkbookReader::TRel> TXlsxWorkbookReader::ReadRels(const QString& PartPath) {
  QHash<QString, TRel> rels;
  ParsePart(RelsPathOf(PartPath), kMaxPartBytes, [&](QXmlStreamReader& xml) {
    if (!xml.isStartElement() || xml.name() != u"Relationship") return;
    const QXmlStreamAttributes a = xml.attributes();
    if (a.value(QLatin1String("TargetMode")) == u"External") return;
    rels.insert(a.value(QLatin1String("Id")).toString(), TRel{a.value(QLatin1String("Type")).toString(), ResolveTarget(PartPath, a.value(QLatin1String("Target")).toString())});
  });
  return rels;
}

// The order is fixed: root relationships find the workbook, the workbook lists the sheets, and its
// relationships place the sheets and find the shared-string and style parts.
void TXlsxWorkbookReader::OpenPackage() {
  if (!FZip->IsOpen()) Fail(QStringLiteral("文件已损坏，不是有效的 .xlsx 压缩包"));
  // the package's own relationships name the workbook part; Excel puts it at xl/workbook.xml
  QString workbookPath = QStringLiteral("xl/workbook.xml");
  const QHash<QString, TRel> root = ReadRels(QString());
  for (const TRel& rel : root)
    if (rel.Type.endsWith(QLatin1String("/officeDocument"))) workbookPath = rel.Target;

  struct TSheetRef {
    QString Name;
    QString RelId;
  };
  std::vector<TSheetRef> sheets;
  const bool found = ParsePart(workbookPath, kMaxPartBytes, [&](QXmlStreamReader& xml) {
    if (!xml.isStartElement()) return;
    if (xml.name() == u"sheet") {
      if (sheets.size() >= 65536) Fail(QStringLiteral("工作表过多"));
      sheets.push_back({xml.attributes().value(QLatin1String("name")).toString(), RelIdOf(xml.attributes())});
    } else if (xml.name() == u"workbookPr") {
      FDate1904 = IsTrue(xml.attributes().value(QLatin1String("date1904")));
    }
  });
  // A package holding content.xml gets a message naming the OpenDocument format instead of the
  // generic one.
  if (!found) {
    if (FZip->Locate(QStringLiteral("content.xml")))
      Fail(QStringLiteral("这是 OpenDocument 电子表格（.ods），请在 WPS/Excel 中另存为 .xlsx 后再导入"));
    Fail(QStringLiteral("压缩包中没有 Excel 工作簿的内容（xl/workbook.xml），可能是改了扩展名的其他压缩文件"));
  }

  const QHash<QString, TRel> rels = ReadRels(workbookPath);
  for (const TRel& rel : rels) {
    if (rel.Type.endsWith(QLatin1String("/sharedStrings"))) FSharedStringsPath = rel.Target;
    if (rel.Type.endsWith(QLatin1String("/styles"))) FStylesPath = rel.Target;
  }
  // A sheet whose id has no relationship is kept with an empty path, so only that sheet later
  // fails. Names and paths are pushed together, so one index fits both.
  for (const TSheetRef& s : sheets) {
    const auto rel = rels.constFind(s.RelId);
    // chart sheets and dialog sheets hold no cells to import
    if (rel != rels.constEnd() && !rel->Type.endsWith(QLatin1String("/worksheet"))) continue;
    FSheetNames << s.Name;
    FSheetPaths.push_back(rel == rels.constEnd() ? QString() : rel->Target);
  }
}

// Joins the <t> runs of each <si>, leaving out text inside <rPh>; entries keep the order of the
// <si> elements, the index a cell's 's' value uses. Without a shared-string part the list stays
// empty.
void TXlsxWorkbookReader::LoadSharedStrings() {
  QString item;
  bool inItem = false, inText = false;
  int phonetic = 0;
  qint64 total = 0;
  ParsePart(FSharedStringsPath, kMaxSharedStringBytes, [&](QXmlStreamReader& xml) {
    switch (xml.tokenType()) {
    case QXmlStreamReader::StartElement:
      if (xml.name() == u"si") {
        inItem = true;
        item.clear();
      } else if (xml.name() == u"rPh") {
        ++phonetic; // the reading aid above East Asian text is no part of the value
      } else if (xml.name() == u"t") {
        inText = inItem && phonetic == 0;
      }
      break;
    case QXmlStreamReader::Characters:
      if (inText) {
        item += xml.text();
        // Checked as text arrives, before escapes are decoded: each seven-character '_xHHHH_'
        // becomes one character, so an item that decodes within kMaxCellChars holds at most seven
        // times that raw.
        if (item.size() > kMaxCellChars * 7)
          Fail(QStringLiteral("共享字符串第 %1 项超过 %2 个字符").arg(FSharedStrings.size() + 1).arg(kMaxCellChars));
      }
      break;
    case QXmlStreamReader::EndElement:
      if (xml.name() == u"t") {
        inText = false;
      } else if (xml.name() == u"rPh") {
        --phonetic;
      } else if (xml.name() == u"si" && inItem) {
        inItem = false;
        QString value = DecodeEscapes(item);
        if (value.size() > kMaxCellChars)
          Fail(QStringLiteral("共享字符串第 %1 项超过 %2 个字符").arg(FSharedStrings.size() + 1).arg(kMaxCellChars));
        total += value.size() + 16; // every entry costs its bookkeeping too
        if (total > kMaxSharedChars) Fail(QStringLiteral("共享字符串总量超过 %1 M 个字符").arg(kMaxSharedChars >> 20));
        FSharedStrings.push_back(std::move(value));
      }
      break;
    default:
      break;
    }
  });
}

// One FStyleKinds entry per <xf> inside <cellXfs>, in order, so a cell's 's' index picks its kind.
// Custom <numFmt> ids override the built-in table, but only those seen before that <xf>.
void TXlsxWorkbookReader::LoadStyles() {
  QHash<int, TCellKind> custom;
  bool inCellXfs = false;
  ParsePart(FStylesPath, kMaxPartBytes, [&](QXmlStreamReader& xml) {
    if (xml.isStartElement()) {
      if (xml.name() == u"numFmt") {
        const TFormatKind kind = KindOfFormatCode(xml.attributes().value(QLatin1String("formatCode")).toString());
        custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(), kind == TFormatKind::Date   ? TCellKind::Date
                                                                   : kind == TFormatKind::Time ? TCellKind::Time
                                                                                               : TCellKind::Number);
      } else if (xml.name() == u"cellXfs") {
        inCellXfs = true;
      } else if (xml.name() == u"xf" && inCellXfs) {
        if (FStyleKinds.size() >= 65536) Fail(QStringLiteral("单元格格式过多"));
        const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
        const auto c = custom.constFind(id);
        if (c != custom.constEnd()) {
          FStyleKinds.push_back(*c);
        } else {
          const TFormatKind kind = KindOfBuiltIn(id);
          FStyleKinds.push_back(kind == TFormatKind::Date ? TCellKind::Date : kind == TFormatKind::Time ? TCellKind::Time : TCellKind::Number);
        }
      }
    } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
      inCellXfs = false;
    }
  });
}

TXlsxWorkbookReader::TCellKind TXlsxWorkbookReader::KindOfStyle(int Style) const {
  // a style the workbook does not define (or no style part at all) shows the number as it is
  return Style >= 0 && size_t(Style) < FStyleKinds.size() ? FStyleKinds[size_t(Style)] : TCellKind::Number;
}

// 's' is checked against the loaded shared strings; 'str', 'inlineStr' and 'e' are text; 'b'
// becomes TRUE or FALSE; 'd' keeps its ISO date. Anything else is read as a number and shown by
// its style kind.
QString TXlsxWorkbookReader::CellValue(const QString& Type, int Style, const QString& Raw, int Row, int Col) const {
  if (Type == u"s") {
    if (Raw.trimmed().isEmpty()) return QString();
    bool ok = false;
    const qint64 index = Raw.trimmed().toLongLong(&ok);
    if (!ok || index < 0 || index >= qint64(FSharedStrings.size()))
      Fail(QStringLiteral("第 %1 行第 %2 列引用的共享字符串 %3 不存在（共 %4 个）").arg(Row).arg(Col).arg(Raw.trimmed()).arg(FSharedStrings.size()));
    return FSharedStrings[size_t(index)];
  }
  if (Type == u"str" || Type == u"inlineStr" || Type == u"e") return DecodeEscapes(Raw);
  if (Type == u"b") return Raw.trimmed().isEmpty() ? QString() : IsTrue(Raw.trimmed()) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  if (Type == u"d") {
    const QDate date = QDate::fromString(Raw.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : Raw;
  }
  const QString text = Raw.trimmed();
  if (text.isEmpty()) return QString();
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) return text; // no number after all: the text as stored
  switch (KindOfStyle(Style)) {
  case TCellKind::Date: {
    // An empty result from SerialDateText falls through to the plain number.
    const QString date = SerialDateText(value, FDate1904);
    if (!date.isEmpty()) return date;
    break;
  }
  case TCellKind::Time:
    // A fraction of a day becomes a clock time: 0.5 is 43,200,000 ms, shown as 12:00:00. The
    // modulo wraps a value rounding to a whole day, such as 0.999999999, to 00:00:00.
    if (value >= 0 && value < 1) return QTime(0, 0).addMSecs(int(std::lround(value * 86400000.0)) % 86400000).toString(QStringLiteral("HH:mm:ss"));
    // A time-formatted value of one day or more shows only its date; negatives stay numbers.
    if (value >= 1) {
      const QString date = SerialDateText(value, FDate1904);
      if (!date.isEmpty()) return date;
    }
    break;
  case TCellKind::Number:
    break;
  }
  return NumberText(value);
}

// Only elements inside <sheetData> count. A cell's raw text gathers from <v> or from the <t> runs
// of an inline <is>; at </c> the value goes into cells at its column, and at </row> endRow
// delivers the row if any cell has text.
void TXlsxWorkbookReader::ReadSheet(int Index, const TRowFn& Row) {
  if (Index < 0 || Index >= FSheetNames.size()) Fail(QStringLiteral("没有第 %1 个工作表").arg(Index + 1));
  if (!FSharedLoaded) {
    FSharedLoaded = true;
    LoadSharedStrings();
    LoadStyles();
  }
  const QString sheetName = FSheetNames[Index];
  QStringList cells;
  int row = 0, col = 0, style = 0, lastRow = 0;
  QString type, raw;
  bool inSheetData = false, inRow = false, inCell = false, inValue = false, inInline = false, sawInline = false;
  int phonetic = 0;
  auto endRow = [&]() {
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    if (!cells.isEmpty()) Row(row, cells);
    cells.clear();
  };
  const bool found = ParsePart(FSheetPaths[size_t(Index)], kMaxSheetBytes, [&](QXmlStreamReader& xml) {
    switch (xml.tokenType()) {
    case QXmlStreamReader::StartElement: {
      const QStringView name = xml.name();
      if (name == u"sheetData") {
        inSheetData = true;
      } else if (!inSheetData) {
        return;
      } else if (name == u"row") {
        // A row that opens before the last one closed still delivers the last one's cells first.
        if (inRow) endRow();
        const QStringView r = xml.attributes().value(QLatin1String("r"));
        bool ok = true; // a row without its number follows the one before
        // Row numbers must rise strictly: after rows 1 and 2, an unnumbered row becomes 3, and a
        // following r="3" fails.
        const qint64 number = r.isEmpty() ? qint64(lastRow) + 1 : r.toLongLong(&ok);
        if (!ok || number < 1) Fail(QStringLiteral("工作表“%1”第 %2 行之后的行号“%3”无效").arg(sheetName).arg(lastRow).arg(r.toString()));
        if (number > kMaxRows) Fail(QStringLiteral("工作表“%1”超过 Excel 的 %2 行上限").arg(sheetName).arg(kMaxRows));
        if (number <= lastRow) Fail(QStringLiteral("工作表“%1”的行号 %2 排在第 %3 行之后，文件已损坏").arg(sheetName).arg(number).arg(lastRow));
        row = lastRow = int(number);
        inRow = true;
        col = 0;
      } else if (name == u"c" && inRow) {
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView ref = a.value(QLatin1String("r"));
        // Without a reference a cell takes the column after the previous one; col resets to 0 at
        // each row, so the first such cell is column 1.
        const int refCol = ref.isEmpty() ? col + 1 : ColumnOf(ref);
        if (refCol < 1 || refCol > kMaxCols)
          Fail(QStringLiteral("工作表“%1”第 %2 行的单元格引用“%3”无效").arg(sheetName).arg(row).arg(ref.toString()));
        col = refCol;
        type = a.value(QLatin1String("t")).toString();
        style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : 0;
        raw.clear();
        inCell = true;
        sawInline = false;
      } else if (inCell && name == u"v") {
        inValue = true;
      } else if (inCell && name == u"is") {
        // sawInline makes the cell read as an inline string whatever its t attribute says.
        inInline = sawInline = true;
      } else if (inInline && name == u"rPh") {
        ++phonetic;
      } else if (inInline && phonetic == 0 && name == u"t") {
        inValue = true;
      }
      break;
    }
    case QXmlStreamReader::Characters:
      if (inValue) {
        raw += xml.text();
        if (raw.size() > kMaxCellChars * 7)
          Fail(QStringLiteral("工作表“%1”第 %2 行第 %3 列的内容超过 %4 个字符").arg(sheetName).arg(row).arg(col).arg(kMaxCellChars));
      }
      break;
    case QXmlStreamReader::EndElement: {
      const QStringView name = xml.name();
      if (name == u"v" || name == u"t") {
        inValue = false;
      } else if (name == u"rPh") {
        --phonetic;
      } else if (name == u"is") {
        inInline = false;
      } else if (name == u"c" && inCell) {
        inCell = false;
        QString value = CellValue(sawInline ? QStringLiteral("inlineStr") : type, style, raw, row, col);
        if (value.size() > kMaxCellChars)
          Fail(QStringLiteral("工作表“%1”第 %2 行第 %3 列的内容超过 %4 个字符").arg(sheetName).arg(row).arg(col).arg(kMaxCellChars));
        if (!value.isEmpty()) {
          while (cells.size() < col) cells.append(QString());
          cells[col - 1] = std::move(value);
        }
      } else if (name == u"row" && inRow) {
        endRow();
        inRow = false;
      } else if (name == u"sheetData") {
        inSheetData = false;
      }
      break;
    }
    default:
      break;
    }
  });
  // Also reached by a sheet kept with an empty path because its relationship was missing.
  if (!found) Fail(QStringLiteral("工作表“%1”的数据缺失").arg(sheetName));
}
