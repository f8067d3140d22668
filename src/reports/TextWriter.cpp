/*
 * Writes the source as UTF-8 tab-separated text behind a byte order mark: a title line, then one
 * line per row, each ended by CRLF.
 */
#include "reports/TextWriter.h"

#include "core/IExportSource.h"
#include "reports/BufferedOutput.h"

namespace {

QByteArray Field(QString text) {
  // CRLF is replaced first so a pair becomes one space; then each tab or line break becomes a
  // space, which keeps every field in its own column and line.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (QChar& ch : text)
    if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
  return text.toUtf8();
}

void WriteLine(TBufferedOutput& out, int columns, const auto& textOf) {
  for (int col = 0; col < columns; ++col) {
    if (col > 0) out.Write("\t", 1);
    out.Write(Field(textOf(col)));
  }
  out.Write("\r\n", 2);
}

} // namespace

bool TTextWriter::Write(const IExportSource& source, QIODevice& device) const {
  TBufferedOutput out(device);
  out.Write("\xEF\xBB\xBF", 3);
  const int columns = source.ColumnCount();
  WriteLine(out, columns, [&](int col) { return source.ColumnTitle(col); });
  for (int row = 0, rows = source.RowCount(); row < rows; ++row)
    WriteLine(out, columns, [&](int col) { return source.CellText(row, col); });
  return out.Finish();
}
