#include "placement/StaffCsvFile.h"

#include "core/CsvRecordScanner.h"
#include "core/Exceptions.h"
#include "core/TextSheetFile.h"
#include "core/Ulogs.h"
#include "core/WorkbookReader.h"

#include <exception>

bool TStaffCsvFile::LoadCsvFile(const QString& FileName, const QString& SheetName) {
  QString text;
  try {
    if (TWorkbookReader::IsWorkbookFile(FileName)) {
      const std::unique_ptr<TWorkbookReader> book = TWorkbookReader::Open(FileName);
      const int sheet = book->SheetIndex(SheetName);
      LoadRows([&](const std::function<void(int, const QStringList&)>& add) { book->ReadSheet(sheet, add); });
      return true;
    }
    text = TTextSheetFile::Read(FileName);
  } catch (const std::exception& e) {
    // no rows of an earlier file stay behind to be imported under this file's name
    *this = TStaffCsvFile();
    FLoadError = ExceptionMessage(e);
    Logger.LogException(&e, QStringLiteral("读取员工薪酬文件"));
    return false;
  }
  LoadText(text);
  return true;
}

namespace {
// The record rules: calls add(start, end) for every record of text, the line break and trailing
// blanks and control characters left out; an empty last record is not passed on.
template <typename F> void ScanRecords(QStringView text, F&& add) {
  TCsvRecordScanner records(text, TCsvRecordScanner::TQuotes::AtFieldStart);
  qsizetype start = 0, end = 0;
  qsizetype lastStart = -1, lastEnd = -1;
  while (records.Next(&start, &end)) {
    while (end > start && text[end - 1].unicode() <= ' ') --end;
    if (lastStart >= 0) add(lastStart, lastEnd);
    lastStart = start;
    lastEnd = end;
  }
  if (lastStart >= 0 && lastEnd > lastStart) add(lastStart, lastEnd);
}

// The field rules: calls add(start, end) for every field of a record, with the field's quotes.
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

void TStaffCsvFile::LoadRows(const std::function<void(const std::function<void(int, const QStringList&)>&)>& Rows) {
  *this = TStaffCsvFile();
  FFirstField.assign(1, 0);
  // the cells go into one text, a comma between two, so a row's span reads as the row does
  Rows([&](int row, const QStringList& cells) {
    while (int(FRows.size()) < row - 1) {
      FRows.push_back({FText.size(), FText.size()}); // a row left empty in the sheet
      FFirstField.push_back(qsizetype(FFieldSpans.size()));
    }
    const qsizetype rowStart = FText.size();
    for (qsizetype c = 0; c < cells.size(); ++c) {
      if (c > 0) FText += QLatin1Char(',');
      FFieldSpans.push_back({FText.size(), FText.size() + cells[c].size()});
      FText += cells[c];
    }
    FRows.push_back({rowStart, FText.size()});
    FFirstField.push_back(qsizetype(FFieldSpans.size()));
    FCsvColCount = qMax(FCsvColCount, int(cells.size()));
  });
  FPlainFields = true;
  FLoaded = true;
}

void TStaffCsvFile::LoadText(const QString& Text) {
  FLoaded = true;
  FPlainFields = false;
  FLoadError.clear();
  FText = Text;
  FRows.clear();
  FFieldSpans.clear();
  FFirstField.assign(1, 0);
  FCsvColCount = 0;
  const qsizetype breaks = Text.count(QLatin1Char('\n')) + 1;
  FRows.reserve(size_t(breaks));
  FFirstField.reserve(size_t(breaks) + 1);
  const QStringView text(FText);
  ScanRecords(text, [&](qsizetype start, qsizetype end) {
    FRows.push_back({start, end});
    ScanFields(text.mid(start, end - start), [&](qsizetype b, qsizetype e) { FFieldSpans.push_back({start + b, start + e}); });
    FFirstField.push_back(qsizetype(FFieldSpans.size()));
    FCsvColCount = qMax(FCsvColCount, int(FFirstField.back() - FFirstField[FFirstField.size() - 2]));
  });
}

QStringView TStaffCsvFile::Span(const TSpan& span) const { return QStringView(FText).mid(span.Start, span.End - span.Start); }

bool TStaffCsvFile::Loaded() const { return FLoaded; }
QString TStaffCsvFile::LoadError() const { return FLoadError; }
int TStaffCsvFile::RowCount() const { return int(FRows.size()); }
int TStaffCsvFile::ColCount() const { return FCsvColCount; }

QString TStaffCsvFile::Row(int Row) const { return Row >= 1 && Row <= RowCount() ? Span(FRows[size_t(Row - 1)]).toString() : QString(); }

int TStaffCsvFile::FieldCount(int Row) const {
  return Row >= 1 && Row <= RowCount() ? int(FFirstField[size_t(Row)] - FFirstField[size_t(Row - 1)]) : 0;
}

QString TStaffCsvFile::GetCsvField(int Row, int Col) const {
  if (Col < 1 || Col > FieldCount(Row)) return QString();
  const QStringView raw = Span(FFieldSpans[size_t(FFirstField[size_t(Row - 1)] + Col - 1)]);
  if (!FPlainFields && !raw.isEmpty() && raw[0] == '"') return TrimControls(FieldValue(raw));
  return TrimmedView(raw).toString();
}

QStringList TStaffCsvFile::SplitRecords(const QString& Text) {
  QStringList records;
  ScanRecords(Text, [&](qsizetype start, qsizetype end) { records.append(Text.sliced(start, end - start)); });
  return records;
}

QStringList TStaffCsvFile::SplitFields(const QString& Record) {
  QStringList fields;
  ScanFields(Record, [&](qsizetype start, qsizetype end) { fields.append(FieldValue(QStringView(Record).mid(start, end - start))); });
  return fields;
}

QString TStaffCsvFile::TrimControls(const QString& Text) {
  const QStringView trimmed = TrimmedView(Text);
  return trimmed.size() == Text.size() ? Text : trimmed.toString();
}
