#include "placement/StaffCsvFile.h"

#include "core/UDMSys.h"

#include <exception>

bool TStaffCsvFile::LoadCsvFile(const QString& FileName) {
  QString text;
  try {
    text = TDMSys::ReadTextFileAuto(FileName);
  } catch (const std::exception&) {
    // a file that cannot be read leaves the rows as they were; the import then reports code 5
    return false;
  }
  LoadText(text);
  return true;
}

namespace {
// The line rules: calls add(start, end) for every line of text, the line break and trailing blanks
// and control characters left out.
template <typename F> void ScanLines(QStringView text, F&& add) {
  const qsizetype n = text.size();
  qsizetype start = 0;
  qsizetype lastStart = -1, lastEnd = -1;
  auto line = [&](qsizetype end) {
    while (end > start && text[end - 1].unicode() <= ' ') --end;
    if (lastStart >= 0) add(lastStart, lastEnd);
    lastStart = start;
    lastEnd = end;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != '\r' && c != '\n') continue;
    line(i);
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) line(n); // a break at the very end starts no further line
  if (lastStart >= 0 && lastEnd > lastStart) add(lastStart, lastEnd); // an empty last line is dropped
}

// The field rules: calls add(start, end) for every field of line, with the field's quotes.
template <typename F> void ScanFields(QStringView line, F&& add) {
  const qsizetype n = line.size();
  if (n == 0) return;
  qsizetype i = 0;
  while (true) {
    const qsizetype start = i;
    if (line[i] == '"') {
      // to the next lone quote (a doubled one stands for a quote), then on up to the next comma
      for (++i; i < n; ++i) {
        if (line[i] != '"') continue;
        if (i + 1 < n && line[i + 1] == '"') {
          ++i;
          continue;
        }
        ++i;
        break;
      }
      while (i < n && line[i] != ',') ++i;
    } else {
      const qsizetype comma = line.indexOf(QLatin1Char(','), i);
      i = comma < 0 ? n : comma;
    }
    add(start, i);
    if (i >= n) break;
    ++i; // past the comma; a comma at the end leaves an empty last field
    if (i == n) {
      add(n, n);
      break;
    }
  }
}

// A field's value: a quoted field loses its quotes and each doubled quote inside becomes one;
// text after the closing quote is kept as it stands.
QString FieldValue(QStringView raw) {
  if (raw.isEmpty() || raw[0] != '"') return raw.toString();
  QString value;
  value.reserve(raw.size());
  const qsizetype n = raw.size();
  qsizetype i = 1;
  for (; i < n; ++i) {
    if (raw[i] != '"') {
      value += raw[i];
      continue;
    }
    if (i + 1 < n && raw[i + 1] == '"') {
      value += QLatin1Char('"');
      ++i;
      continue;
    }
    ++i; // the closing quote
    break;
  }
  value += raw.mid(qMin(i, n));
  return value;
}

QStringView TrimmedView(QStringView text) {
  qsizetype b = 0, e = text.size();
  while (b < e && text[b].unicode() <= ' ') ++b;
  while (e > b && text[e - 1].unicode() <= ' ') --e;
  return text.mid(b, e - b);
}
} // namespace

void TStaffCsvFile::LoadText(const QString& Text) {
  FLoaded = true;
  FText = Text;
  FRows.clear();
  FFieldSpans.clear();
  FFirstField.assign(1, 0);
  FCsvColCount = 0;
  const qsizetype breaks = Text.count(QLatin1Char('\n')) + 1;
  FRows.reserve(size_t(breaks));
  FFirstField.reserve(size_t(breaks) + 1);
  const QStringView text(FText);
  ScanLines(text, [&](qsizetype start, qsizetype end) {
    FRows.push_back({start, end});
    ScanFields(text.mid(start, end - start), [&](qsizetype b, qsizetype e) { FFieldSpans.push_back({start + b, start + e}); });
    FFirstField.push_back(qsizetype(FFieldSpans.size()));
    FCsvColCount = qMax(FCsvColCount, int(FFirstField.back() - FFirstField[FFirstField.size() - 2]));
  });
}

QStringView TStaffCsvFile::Span(const TSpan& span) const { return QStringView(FText).mid(span.Start, span.End - span.Start); }

bool TStaffCsvFile::Loaded() const { return FLoaded; }
int TStaffCsvFile::RowCount() const { return int(FRows.size()); }
int TStaffCsvFile::ColCount() const { return FCsvColCount; }

QString TStaffCsvFile::Row(int Row) const { return Row >= 1 && Row <= RowCount() ? Span(FRows[size_t(Row - 1)]).toString() : QString(); }

int TStaffCsvFile::FieldCount(int Row) const {
  return Row >= 1 && Row <= RowCount() ? int(FFirstField[size_t(Row)] - FFirstField[size_t(Row - 1)]) : 0;
}

QString TStaffCsvFile::GetCsvField(int Row, int Col) const {
  if (Col < 1 || Col > FieldCount(Row)) return QString();
  const QStringView raw = Span(FFieldSpans[size_t(FFirstField[size_t(Row - 1)] + Col - 1)]);
  if (!raw.isEmpty() && raw[0] == '"') return TrimControls(FieldValue(raw));
  return TrimmedView(raw).toString();
}

QStringList TStaffCsvFile::SplitLines(const QString& Text) {
  QStringList lines;
  ScanLines(Text, [&](qsizetype start, qsizetype end) { lines.append(Text.sliced(start, end - start)); });
  return lines;
}

QStringList TStaffCsvFile::SplitFields(const QString& Line) {
  QStringList fields;
  ScanFields(Line, [&](qsizetype start, qsizetype end) { fields.append(FieldValue(QStringView(Line).mid(start, end - start))); });
  return fields;
}

QString TStaffCsvFile::TrimControls(const QString& Text) {
  const QStringView trimmed = TrimmedView(Text);
  return trimmed.size() == Text.size() ? Text : trimmed.toString();
}
