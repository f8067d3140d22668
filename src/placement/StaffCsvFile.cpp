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

void TStaffCsvFile::LoadText(const QString& Text) {
  FLoaded = true;
  FCsvRows = SplitLines(Text);
  FFields.clear();
  FFields.reserve(FCsvRows.size());
  FCsvColCount = 0;
  for (const QString& line : std::as_const(FCsvRows)) {
    FFields.append(SplitFields(line));
    FCsvColCount = qMax(FCsvColCount, int(FFields.last().size()));
  }
}

bool TStaffCsvFile::Loaded() const { return FLoaded; }
int TStaffCsvFile::RowCount() const { return int(FCsvRows.size()); }
int TStaffCsvFile::ColCount() const { return FCsvColCount; }

QString TStaffCsvFile::Row(int Row) const { return Row >= 1 && Row <= FCsvRows.size() ? FCsvRows[Row - 1] : QString(); }

int TStaffCsvFile::FieldCount(int Row) const { return Row >= 1 && Row <= FFields.size() ? int(FFields[Row - 1].size()) : 0; }

QString TStaffCsvFile::GetCsvField(int Row, int Col) const {
  if (Row < 1 || Row > FFields.size()) return QString();
  const QStringList& fields = FFields[Row - 1];
  if (Col < 1 || Col > fields.size()) return QString();
  return TrimControls(fields[Col - 1]);
}

QStringList TStaffCsvFile::SplitLines(const QString& Text) {
  QStringList lines;
  lines.reserve(Text.count(QLatin1Char('\n')) + 1);
  const qsizetype n = Text.size();
  qsizetype start = 0;
  auto add = [&](qsizetype end) {
    while (end > start && Text[end - 1].unicode() <= ' ') --end;
    lines.append(Text.sliced(start, end - start));
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Text[i];
    if (c != '\r' && c != '\n') continue;
    add(i);
    if (c == '\r' && i + 1 < n && Text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) add(n); // a break at the very end starts no further line
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QStringList TStaffCsvFile::SplitFields(const QString& Line) {
  QStringList fields;
  const qsizetype n = Line.size();
  if (n == 0) return fields;
  fields.reserve(Line.count(QLatin1Char(',')) + 1); // one field more than commas, quotes aside
  qsizetype i = 0;
  while (true) {
    QString value;
    if (i < n && Line[i] == '"') {
      ++i;
      while (i < n) {
        if (Line[i] == '"') {
          if (i + 1 < n && Line[i + 1] == '"') {
            value += '"';
            i += 2;
            continue;
          }
          ++i; // the closing quote
          break;
        }
        value += Line[i++];
      }
      // text after the closing quote, up to the next comma, is kept as it stands
      while (i < n && Line[i] != ',') value += Line[i++];
    } else {
      const qsizetype comma = Line.indexOf(QLatin1Char(','), i);
      const qsizetype end = comma < 0 ? n : comma;
      value = Line.sliced(i, end - i);
      i = end;
    }
    fields.append(std::move(value));
    if (i >= n) break;
    ++i; // past the comma; a comma at the end leaves an empty last field
    if (i == n) {
      fields << QString();
      break;
    }
  }
  return fields;
}

QString TStaffCsvFile::TrimControls(const QString& Text) {
  qsizetype b = 0, e = Text.size();
  while (b < e && Text[b].unicode() <= ' ') ++b;
  while (e > b && Text[e - 1].unicode() <= ' ') --e;
  return Text.mid(b, e - b);
}
