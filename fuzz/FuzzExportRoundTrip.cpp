// Every export writer on a grid built from the input, read back by readers of our own: the csv
// and text files field by field, the web page and the RTF cell by cell after undoing their
// escapes, and the workbook through its compound file and records. What the writer's rules keep
// must come back exactly; what they change (line breaks, control characters) must change as the
// rules say.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "XlsReadBack.h"

#include "reports/CsvWriter.h"
#include "reports/ExportTable.h"
#include "reports/ExportText.h"
#include "reports/HtmlWriter.h"
#include "reports/RtfWriter.h"
#include "reports/TextWriter.h"
#include "reports/XlsWriter.h"

#include <QBuffer>
#include <cmath>

namespace {
// Builds the expected picture every reader is compared with: row 0 holds the column titles, then
// one list per data row in table order.
QList<QStringList> Grid(const TExportTable& t) {
  QList<QStringList> rows;
  QStringList titles;
  for (int c = 0; c < t.ColumnCount(); ++c) titles << t.ColumnTitle(c);
  rows << titles;
  for (int r = 0; r < t.RowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < t.ColumnCount(); ++c) cells << t.CellText(r, c);
    rows << cells;
  }
  return rows;
}

// Runs a writer lambda on an in-memory buffer; a writer that reports failure aborts the run as a
// broken property, so the readers below always get the bytes of a finished write.
QByteArray Written(const auto& write) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  FUZZ_CHECK(write(buffer), QStringLiteral("the writer failed on a buffer"));
  return buffer.data();
}

// Used only in failure messages: one line per row, cells separated by " | ".
QString Show(const QList<QStringList>& rows) {
  QStringList lines;
  for (const QStringList& r : rows) lines << r.join(QStringLiteral(" | "));
  return lines.join('\n');
}

// RFC 4180 as Excel writes it: quoted fields may hold commas, quotes and line breaks.
QList<QStringList> ReadCsv(const QByteArray& bytes) {
  // The writer must put the UTF-8 byte order mark first; it is skipped before decoding.
  FUZZ_CHECK(bytes.startsWith("\xEF\xBB\xBF"), QStringLiteral("no byte order mark"));
  const QString text = QString::fromUtf8(bytes.mid(3));
  QList<QStringList> rows;
  QStringList row;
  QString field;
  // A quote may only open a field that is still empty and not yet quoted; a field ends only at a
  // comma or CR LF, so text after a closing quote is appended to the same field.
  bool quoted = false, wasQuoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote and skips its partner, a single quote
      // closes the field, and commas and line breaks are kept as text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      FUZZ_CHECK(field.isEmpty() && !wasQuoted, QStringLiteral("a quote inside an unquoted field: ") + text);
      quoted = wasQuoted = true;
    } else if (c == ',') {
      row << field;
      field.clear();
      wasQuoted = false;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row << field;
      rows << row;
      row.clear();
      field.clear();
      wasQuoted = false;
      ++i;
    } else {
      FUZZ_CHECK(c != '\r' && c != '\n', QStringLiteral("a bare line break outside quotes: ") + text);
      field += c;
    }
  }
  // Every record, the last included, must end with CR LF, so nothing may be pending once the text
  // runs out; an empty file gives no rows.
  FUZZ_CHECK(!quoted && field.isEmpty() && row.isEmpty(), QStringLiteral("the file does not end with a line end: ") + text);
  return rows;
}

// The text export has no quoting: after the byte order mark, cells are split by tab and rows by CR
// LF, so AsText's rule must have removed every tab and break inside a cell.
QList<QStringList> ReadText(const QByteArray& bytes) {
  FUZZ_CHECK(bytes.startsWith("\xEF\xBB\xBF"), QStringLiteral("no byte order mark"));
  QString text = QString::fromUtf8(bytes.mid(3));
  FUZZ_CHECK(text.endsWith(QLatin1String("\r\n")), text);
  // Dropping the final CR LF keeps split from adding an empty last row.
  text.chop(2);
  QList<QStringList> rows;
  for (const QString& line : text.split(QStringLiteral("\r\n"))) rows << line.split('\t');
  return rows;
}

// The text rule: a line break (CR LF, CR or LF) and a tab become one blank each.
QString AsText(QString s) {
  // CR LF is replaced first so it yields one blank, not two: "a\r\nb", "a\rb" and "a\nb" all
  // become "a b".
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (QChar& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return s;
}

// The page and RTF rule: line breaks are kept (read back as LF), other control characters go.
// The page drops them first, so a CR and an LF with only such characters between are one break;
// RTF reads the text in order, so they are two.
QString AsPage(QString s, bool dropFirst) {
  // Tab is kept along with CR and LF; only the other codes below 0x20 are removed.
  auto drop = [&] { s.removeIf([](QChar c) { return c.unicode() < 0x20 && c != '\n' && c != '\r' && c != '\t'; }); };
  if (dropFirst) drop();
  // With "\r\x01\n": dropping first gives "\r\n", one LF; dropping only after gives "\n\n", two.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
  drop();
  return s;
}

// Scans each <tr> to </tr> after <table>, taking the text between a cell tag's > and its matching
// </th> or </td>; every row must hold exactly columns cells.
QList<QStringList> ReadHtml(const QByteArray& bytes, int columns) {
  const QString html = QString::fromUtf8(bytes);
  QList<QStringList> rows;
  qsizetype at = html.indexOf(QLatin1String("<table>"));
  FUZZ_CHECK(at >= 0, html);
  auto unescape = [](QString s) {
    // <br> stands for a kept line break, and any other < or > left means an unescaped character;
    // &amp; is undone last so "&amp;lt;" reads back as "&lt;", not "<".
    s.replace(QLatin1String("<br>"), QLatin1String("\n"));
    FUZZ_CHECK(!s.contains('<') && !s.contains('>'), s);
    s.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&#39;"), QLatin1String("'"));
    return s.replace(QLatin1String("&amp;"), QLatin1String("&"));
  };
  while ((at = html.indexOf(QLatin1String("<tr>"), at)) >= 0) {
    const qsizetype end = html.indexOf(QLatin1String("</tr>"), at);
    FUZZ_CHECK(end > at, html);
    QStringList cells;
    qsizetype c = at;
    while (true) {
      // c = close + 4 points at the closing tag's own >, so the search finds the next cell's tag;
      // a tag at or past </tr> ends the row.
      const qsizetype open = html.indexOf('<', c + 1);
      if (open >= end) break;
      const bool header = html.mid(open, 4) == QLatin1String("<th>");
      const qsizetype contentStart = html.indexOf('>', open) + 1;
      const qsizetype close = html.indexOf(header ? QLatin1String("</th>") : QLatin1String("</td>"), contentStart);
      FUZZ_CHECK(close > 0 && close < end, html);
      cells << unescape(html.mid(contentStart, close - contentStart));
      c = close + 4;
    }
    FUZZ_CHECK(cells.size() == columns, html);
    rows << cells;
    at = end;
  }
  return rows;
}

// RTF: the text after each cell's alignment word up to \cell, with \\ \{ \} \tab \line \uN? undone.
QList<QStringList> ReadRtf(const QByteArray& bytes, int columns) {
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool inCell = false;
  // Escaped backslash and braces become text; any other backslash starts a control word of letters
  // with an optional signed number and one delimiting blank.
  for (qsizetype i = 0; i < bytes.size();) {
    const char c = bytes[i];
    if (c == '\\') {
      FUZZ_CHECK(i + 1 < bytes.size(), QStringLiteral("a backslash at the end"));
      const char n = bytes[i + 1];
      if (n == '\\' || n == '{' || n == '}') {
        if (inCell) cell += QChar(n);
        i += 2;
        continue;
      }
      qsizetype j = i + 1;
      while (j < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[j]))) ++j;
      const QByteArray word = bytes.mid(i + 1, j - i - 1);
      FUZZ_CHECK(!word.isEmpty(), QString::fromLatin1(bytes.mid(i, 20)));
      qsizetype k = j;
      if (k < bytes.size() && (bytes[k] == '-' || std::isdigit(static_cast<unsigned char>(bytes[k])))) ++k;
      while (k < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[k]))) ++k;
      const QByteArray number = bytes.mid(j, k - j);
      if (k < bytes.size() && bytes[k] == ' ') ++k; // the delimiter belongs to the word
      i = k;
      // A cell's text starts after its alignment word and ends at \cell; text outside cells is
      // ignored.
      if (word == "ql" || word == "qr" || word == "qc") {
        inCell = true;
        cell.clear();
      } else if (word == "cell") {
        FUZZ_CHECK(inCell, QStringLiteral("\\cell outside a cell"));
        row << cell;
        inCell = false;
      } else if (word == "row") {
        // Each \row must close exactly columns cells.
        FUZZ_CHECK(row.size() == columns, row.join('|'));
        rows << row;
        row.clear();
      } else if (inCell && word == "tab") {
        cell += '\t';
      } else if (inCell && word == "line") {
        cell += '\n';
      } else if (inCell && word == "u") {
        // N is a signed 16-bit value, so negatives wrap: -20320 gives code unit 45216; the single
        // ? fallback character that must follow is skipped.
        cell += QChar(char16_t(qint16(number.toInt())));
        FUZZ_CHECK(i < bytes.size() && bytes[i] == '?', QStringLiteral("no stand-in after \\u"));
        ++i;
      } else {
        // Outside cells any word passes; inside, only \b is allowed besides the words handled
        // above.
        FUZZ_CHECK(!inCell || word == "b", QString::fromLatin1("unexpected control word in a cell: " + word));
      }
      continue;
    }
    if (inCell) {
      FUZZ_CHECK(uchar(c) >= 0x20 && uchar(c) < 0x80, QStringLiteral("raw byte %1 in a cell").arg(uchar(c)));
      cell += QChar(c);
    }
    ++i;
  }
  return rows;
}

void CheckXls(const TExportTable& table, const QByteArray& bytes) {
  TXlsReadBack xls;
  FUZZ_CHECK(xls.Read(bytes), xls.Error);
  FUZZ_CHECK(xls.Sheets.size() == 1, QString::number(xls.Sheets.size()));
  const TXlsReadBack::TSheet& sheet = xls.Sheets.first();
  FUZZ_CHECK(sheet.Name == TXlsWriter::ValidSheetName(QStringLiteral("报表")), sheet.Name);
  FUZZ_CHECK(sheet.Columns == table.ColumnCount() && sheet.Rows == table.RowCount() + 1, QStringLiteral("dimensions"));
  int cells = 0;
  for (int r = 0; r <= table.RowCount(); ++r)
    for (int c = 0; c < table.ColumnCount(); ++c) {
      const QString text = r == 0 ? table.ColumnTitle(c) : table.CellText(r - 1, c);
      // Cells are keyed by row << 8 | column with row 0 the titles: row 2, column 3 is 2 << 8 | 3
      // = 515.
      const QVariant got = sheet.Cells.value(quint32(r) << 8 | quint32(c));
      // An empty text must leave no cell record; the count check at the end makes sure nothing
      // beyond the compared cells was written.
      if (text.isEmpty()) {
        FUZZ_CHECK(!got.isValid(), QStringLiteral("an empty cell was written"));
        continue;
      }
      ++cells;
      double number = 0;
      // Only data cells of a numeric column that ParsePlainNumber accepts are stored as exact
      // doubles; titles and every other text stay strings.
      if (r > 0 && table.ColumnIsNumeric(c) && ExportText::ParsePlainNumber(text, &number)) {
        FUZZ_CHECK(got.typeId() == QMetaType::Double && got.toDouble() == number, text);
      } else {
        FUZZ_CHECK(got.typeId() == QMetaType::QString && got.toString() == text, text + " / " + got.toString());
      }
    }
  FUZZ_CHECK(sheet.Cells.size() == cells, QStringLiteral("cells nobody wrote"));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  // One byte per choice: Int(1, 6) for columns, Int(0, 12) for rows; bit c of the numeric byte
  // marks column c, so 0x05 makes columns 0 and 2 numeric.
  const int columns = in.Int(1, 6), rows = in.Int(0, 12);
  const uint8_t numeric = in.Byte();
  QStringList titles;
  for (int c = 0; c < columns; ++c) titles << in.Text(24);
  TExportTable table(titles);
  for (int c = 0; c < columns; ++c) table.SetColumnNumeric(c, numeric & (1 << c));
  for (int r = 0; r < rows; ++r) {
    QStringList cells;
    for (int c = 0; c < columns; ++c) cells << in.Text(48);
    table.AddRow(cells);
  }
  const QList<QStringList> grid = Grid(table);

  // CSV keeps every character, so it must match grid exactly.
  const QList<QStringList> csv = ReadCsv(Written([&](QIODevice& d) { return TCsvWriter().Write(table, d); }));
  FUZZ_CHECK(csv == grid, Show(csv) + "\n-- expected --\n" + Show(grid));

  QList<QStringList> expected;
  for (const QStringList& r : grid) {
    QStringList cells;
    for (const QString& s : r) cells << AsText(s);
    expected << cells;
  }
  const QList<QStringList> txt = ReadText(Written([&](QIODevice& d) { return TTextWriter().Write(table, d); }));
  FUZZ_CHECK(txt == expected, Show(txt) + "\n-- expected --\n" + Show(expected));

  auto pageText = [&](bool dropFirst) {
    QList<QStringList> rows;
    for (const QStringList& r : grid) {
      QStringList cells;
      for (const QString& s : r) cells << AsPage(s, dropFirst);
      rows << cells;
    }
    return rows;
  };
  // The page drops control characters before folding breaks and RTF after, so each is compared
  // with its own expected grid.
  expected = pageText(true);
  const QList<QStringList> html = ReadHtml(Written([&](QIODevice& d) { return THtmlWriter(QStringLiteral("报表")).Write(table, d); }), columns);
  FUZZ_CHECK(html == expected, Show(html) + "\n-- expected --\n" + Show(expected));
  expected = pageText(false);
  const QList<QStringList> rtf = ReadRtf(Written([&](QIODevice& d) { return TRtfWriter().Write(table, d); }), columns);
  FUZZ_CHECK(rtf == expected, Show(rtf) + "\n-- expected --\n" + Show(expected));

  // The workbook is checked against the table by CheckXls, not against grid, since numeric cells
  // come back as doubles.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QString error;
  FUZZ_CHECK(TXlsWriter(QStringLiteral("报表")).Write(table, buffer, &error), error);
  CheckXls(table, buffer.data());
  return 0;
}
