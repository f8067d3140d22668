/*
 * Writes an export source as CSV: a UTF-8 byte order mark, a title line, then one line per row,
 * each ending in CRLF.
 */
#include "reports/CsvWriter.h"

#include "core/IExportSource.h"
#include "reports/BufferedOutput.h"

namespace {

// A field is quoted only when it contains a comma, a quote, CR or LF, and inner quotes are
// doubled: a"b becomes "a""b".
QByteArray Field(const QString& text) {
  QByteArray bytes = text.toUtf8();
  bool quote = false;
  for (const char c : bytes)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  if (!quote) return bytes;
  bytes.replace("\"", "\"\"");
  return '"' + bytes + '"';
}

void WriteLine(TBufferedOutput& out, int columns, const auto& textOf) {
  for (int col = 0; col < columns; ++col) {
    if (col > 0) out.Write(",", 1);
    out.Write(Field(textOf(col)));
  }
  out.Write("\r\n", 2);
}

} // namespace

bool TCsvWriter::Write(const IExportSource& source, QIODevice& device) const {
  TBufferedOutput out(device);
  out.Write("\xEF\xBB\xBF", 3);
  const int columns = source.ColumnCount();
  WriteLine(out, columns, [&](int col) { return source.ColumnTitle(col); });
  for (int row = 0, rows = source.RowCount(); row < rows; ++row)
    WriteLine(out, columns, [&](int col) { return source.CellText(row, col); });
  return out.Finish();
}
