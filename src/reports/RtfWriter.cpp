/*
 * Writes the export source as an RTF document holding one table. A row definition of bordered
 * cells takes its right edges from the widest text of each column. The bold, centred title row is
 * marked to repeat, and one row follows per data row. Every cell text passes through Escaped, so
 * the bytes written stay ASCII. All output goes through a buffered writer, and its Finish result
 * is returned.
 */
#include "reports/RtfWriter.h"

#include "core/IExportSource.h"
#include "reports/BufferedOutput.h"
#include "reports/ExportText.h"

#include <QList>

namespace {

constexpr int TwipsPerHalfWidthChar = 105; // 10.5 pt SimSun: a CJK character is about 210 twips
constexpr int CellPadding = 60;
constexpr int MinColumnTwips = 700;
constexpr int MaxColumnTwips = 6000;

QByteArray Escaped(const QString& text) {
  QByteArray rtf;
  rtf.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u == '\\' || u == '{' || u == '}') {
      rtf.append('\\').append(char(u));
    } else if (u == '\t') {
      rtf.append("\\tab ");
    } else if (u == '\r' || u == '\n') {
      // A CRLF pair is consumed as one break, so it gives a single \line rather than two.
      if (u == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      rtf.append("\\line ");
    } else if (u < 0x20) {
      continue; // other control characters have no meaning in a cell
    } else if (u < 0x80) {
      rtf.append(char(u));
    } else {
      // \u takes a signed 16-bit number; the '?' is what readers without Unicode show instead
      rtf.append("\\u").append(QByteArray::number(qint16(u))).append('?');
    }
  }
  return rtf;
}

QList<int> ColumnRightEdges(const IExportSource& source) {
  const int columns = source.ColumnCount();
  QList<int> widths(columns);
  for (int col = 0; col < columns; ++col) widths[col] = ExportText::DisplayWidth(source.ColumnTitle(col));
  for (int row = 0, rows = source.RowCount(); row < rows; ++row)
    for (int col = 0; col < columns; ++col)
      widths[col] = qMax(widths[col], ExportText::DisplayWidth(source.CellText(row, col)));
  QList<int> edges(columns);
  int right = 0;
  for (int col = 0; col < columns; ++col) {
    // A column spans its widest text, title included, times TwipsPerHalfWidthChar plus padding on
    // both sides, clamped to 700..6000. The edges accumulate from the left. Example: width 10
    // gives 1050 + 120 = 1170, and width 3 gives 435, which is raised to 700.
    right += qBound(MinColumnTwips, widths[col] * TwipsPerHalfWidthChar + 2 * CellPadding, MaxColumnTwips);
    edges[col] = right;
  }
  return edges;
}

// The row definition: cell borders and right edges, and for the title row the repeat-on-each-page mark.
QByteArray RowDefinition(const QList<int>& edges, bool header) {
  QByteArray def = "\\trowd\\trgaph" + QByteArray::number(CellPadding) + "\\trleft0";
  if (header) def += "\\trhdr";
  for (const int edge : edges)
    def += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
           "\\cellx" + QByteArray::number(edge);
  return def + "\r\n";
}

} // namespace

bool TRtfWriter::Write(const IExportSource& source, QIODevice& device) const {
  TBufferedOutput out(device);
  out.Write("{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\r\n"
            "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n"
            "\\pard\\plain\\f0\\fs21\r\n");
  const int columns = source.ColumnCount();
  if (columns > 0) {
    const QList<int> edges = ColumnRightEdges(source);
    const QByteArray headerRow = RowDefinition(edges, true);
    const QByteArray dataRow = RowDefinition(edges, false);
    out.Write(headerRow);
    for (int col = 0; col < columns; ++col)
      out.Write("\\pard\\intbl\\plain\\f0\\fs21\\b\\qc " + Escaped(source.ColumnTitle(col)) + "\\cell\r\n");
    out.Write("\\row\r\n");
    QList<QByteArray> cellStart;
    for (int col = 0; col < columns; ++col)
      cellStart.append(source.ColumnIsNumeric(col) ? QByteArray("\\pard\\intbl\\plain\\f0\\fs21\\qr ")
                                                   : QByteArray("\\pard\\intbl\\plain\\f0\\fs21\\ql "));
    for (int row = 0, rows = source.RowCount(); row < rows; ++row) {
      out.Write(dataRow);
      for (int col = 0; col < columns; ++col) out.Write(cellStart.at(col) + Escaped(source.CellText(row, col)) + "\\cell\r\n");
      out.Write("\\row\r\n");
    }
  }
  out.Write("\\pard\\par\r\n}\r\n");
  return out.Finish();
}
