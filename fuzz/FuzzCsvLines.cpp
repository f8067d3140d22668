// The CSV readers: the salary standard's records and fields, the staff file's record and field rules
// and the positions file's records. Beside "no crash", each must give back what a writer that
// quotes by the usual rules put in.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "core/UDMSys.h"
#include "evaluation/PositionCsvReader.h"
#include "placement/StaffCsvFile.h"
#include "salary_standard/SalStdText.h"

#include <QRegularExpression>

namespace {
QString Quoted(const QString& field) { return '"' + QString(field).replace('"', QStringLiteral("\"\"")) + '"'; }

bool HasBreak(const QString& s) { return s.contains('\r') || s.contains('\n'); }

// The line rules written out plainly: what a text without quotes must read as, row for row.
QStringList PlainLines(const QString& text) {
  QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  if (text.endsWith('\n') || text.endsWith('\r')) lines.removeLast(); // a break at the end starts no line
  for (QString& l : lines)
    while (!l.isEmpty() && l.back().unicode() <= ' ') l.chop(1);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  // the whole input as a file: record rules and every field of every row
  TStaffCsvFile file;
  file.LoadText(text);
  const QStringList staffRecords = TStaffCsvFile::SplitRecords(text);
  FUZZ_CHECK(file.RowCount() == staffRecords.size(), text);
  // a text without quotes has its lines as its records
  if (!text.contains('"')) FUZZ_CHECK(staffRecords == PlainLines(text), text);
  for (int r = 1; r <= file.RowCount(); ++r) {
    const QString row = file.Row(r);
    FUZZ_CHECK(row == staffRecords[r - 1], row);
    FUZZ_CHECK(!HasBreak(row) || row.contains('"'), row); // a break only inside a quoted field
    FUZZ_CHECK(row.isEmpty() || row.back().unicode() > ' ', row);
    FUZZ_CHECK(file.FieldCount(r) <= file.ColCount(), row);
    for (int c = 0; c <= file.FieldCount(r) + 1; ++c) {
      const QString f = file.GetCsvField(r, c);
      FUZZ_CHECK(f == TStaffCsvFile::TrimControls(f), f);
    }
    if (!row.contains('"')) FUZZ_CHECK(row.isEmpty() ? file.FieldCount(r) == 0 : TStaffCsvFile::SplitFields(row).join(',') == row, row);
  }

  QStringList standard;
  for (const QString& record : TSalStdText::SplitRecords(text)) {
    FUZZ_CHECK(!HasBreak(record) || record.contains('"'), record);
    TDMSys::SplitCsvLine(record, standard);
    FUZZ_CHECK(!standard.isEmpty(), record);
    for (const QString& f : standard) FUZZ_CHECK(f == TSalStdText::Trim(f), f);
    if (!record.contains('"')) FUZZ_CHECK(standard.size() == record.count(',') + 1, record);
  }

  QList<int> recordLines;
  const QList<QStringList> records = TPositionCsvReader::SplitRecords(text, &recordLines);
  FUZZ_CHECK(records.size() == recordLines.size(), text);
  for (int i = 1; i < recordLines.size(); ++i) FUZZ_CHECK(recordLines[i] > recordLines[i - 1], text);
  QList<TPositionCsvReader::TRow> rows;
  QString error;
  if (!TPositionCsvReader::Parse(text, &rows, &error)) FUZZ_CHECK(error.startsWith(QStringLiteral("第 ")), error);

  // write-then-read: fields taken from the input, quoted as a writer would, read back the same
  TFuzzInput in(data, size);
  QStringList fields;
  const int n = in.Int(1, 8);
  for (int i = 0; i < n; ++i) fields << in.Text(40);
  QStringList quoted;
  for (const QString& f : fields) quoted << Quoted(f);
  const QString line = quoted.join(',');
  // line breaks inside the quotes too: two such records read back as two rows of these fields
  FUZZ_CHECK(TStaffCsvFile::SplitFields(line) == fields, line);
  TDMSys::SplitCsvLine(line, standard);
  QStringList trimmed;
  for (const QString& f : fields) trimmed << TSalStdText::Trim(f);
  FUZZ_CHECK(standard == trimmed, line);
  const QString two = line + "\r\n" + line + "\r\n";
  file.LoadText(two);
  FUZZ_CHECK(file.RowCount() == 2 && file.FieldCount(1) == n && file.FieldCount(2) == n, two);
  for (int c = 1; c <= n; ++c) FUZZ_CHECK(file.GetCsvField(2, c) == TStaffCsvFile::TrimControls(fields[c - 1]), two);
  FUZZ_CHECK(TSalStdText::SplitRecords(two) == QStringList({line, line}), two);
  // the positions reader also takes line breaks inside quotes
  const QList<QStringList> back = TPositionCsvReader::SplitRecords(line + "\r\n" + line, nullptr);
  FUZZ_CHECK(back.size() == 2 && back[0] == fields && back[1] == fields, line);
  return 0;
}
