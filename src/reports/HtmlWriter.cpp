#include "reports/HtmlWriter.h"

#include "core/IExportSource.h"
#include "reports/BufferedOutput.h"

namespace {

// Escaped text; a line break inside a cell stays visible as <br>, other control characters are
// not allowed in a page and go.
QByteArray Escaped(const QString& text) {
  QString html = text.toHtmlEscaped();
  html.removeIf([](QChar ch) { return ch.unicode() < 0x20 && ch != '\t' && ch != '\r' && ch != '\n'; });
  html.replace(QLatin1String("'"), QLatin1String("&#39;"));
  html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  html.replace(QLatin1Char('\r'), QLatin1String("<br>"));
  return html.toUtf8();
}

} // namespace

THtmlWriter::THtmlWriter(const QString& title) : FTitle(title) {}

bool THtmlWriter::Write(const IExportSource& source, QIODevice& device) const {
  TBufferedOutput out(device);
  out.Write("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>");
  out.Write(Escaped(FTitle));
  out.Write("</title>\r\n<style>\r\n"
            "table { border-collapse: collapse; }\r\n"
            "th, td { border: 1px solid #999; padding: 2px 6px; }\r\n"
            "th { background: #eee; }\r\n"
            "td.num { text-align: right; }\r\n"
            ".txt { mso-number-format: \"\\@\"; }\r\n"
            "</style>\r\n</head>\r\n<body>\r\n<table>\r\n");
  const int columns = source.ColumnCount();
  out.Write("<tr>");
  for (int col = 0; col < columns; ++col) {
    out.Write("<th>");
    out.Write(Escaped(source.ColumnTitle(col)));
    out.Write("</th>");
  }
  out.Write("</tr>\r\n");
  // Text cells carry the spreadsheet programs' text format, or a code such as 000123 opens as the
  // number 123 when the page is opened in one.
  QList<QByteArray> cellOpen;
  for (int col = 0; col < columns; ++col)
    cellOpen.append(source.ColumnIsNumeric(col) ? QByteArray("<td class=\"num\">") : QByteArray("<td class=\"txt\">"));
  for (int row = 0, rows = source.RowCount(); row < rows; ++row) {
    out.Write("<tr>");
    for (int col = 0; col < columns; ++col) {
      out.Write(cellOpen.at(col));
      out.Write(Escaped(source.CellText(row, col)));
      out.Write("</td>");
    }
    out.Write("</tr>\r\n");
  }
  out.Write("</table>\r\n</body>\r\n</html>\r\n");
  return out.Finish();
}
