// The CSV readers: the salary standard's line splitter, the staff file's line and field rules
// and the positions file's records. Beside "no crash", each must give back what a writer that
// quotes by the usual rules put in.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "core/UDMSys.h"
#include "evaluation/PositionCsvReader.h"
#include "placement/StaffCsvFile.h"
#include "salary_standard/SalStdText.h"

namespace {
QString Quoted(const QString& field) { return '"' + QString(field).replace('"', QStringLiteral("\"\"")) + '"'; }

bool HasBreak(const QString& s) { return s.contains('\r') || s.contains('\n'); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  // the whole input as a file: line rules and every field of every row
  TStaffCsvFile file;
  file.LoadText(text);
  const QStringList lines = TStaffCsvFile::SplitLines(text);
  FUZZ_CHECK(file.RowCount() == lines.size(), text);
  for (int r = 1; r <= file.RowCount(); ++r) {
    const QString line = file.Row(r);
    FUZZ_CHECK(!HasBreak(line), line);
    FUZZ_CHECK(line.isEmpty() || line.back().unicode() > ' ', line);
    FUZZ_CHECK(file.FieldCount(r) <= file.ColCount(), line);
    for (int c = 0; c <= file.FieldCount(r) + 1; ++c) {
      const QString f = file.GetCsvField(r, c);
      FUZZ_CHECK(f == TStaffCsvFile::TrimControls(f), f);
    }
    if (!line.contains('"')) FUZZ_CHECK(line.isEmpty() ? file.FieldCount(r) == 0 : TStaffCsvFile::SplitFields(line).join(',') == line, line);
  }

  QStringList standard;
  for (const QString& line : TSalStdText::SplitLines(text)) {
    FUZZ_CHECK(!HasBreak(line), line);
    TDMSys::SplitCsvLine(line, standard);
    FUZZ_CHECK(!standard.isEmpty(), line);
    for (const QString& f : standard) FUZZ_CHECK(f == TSalStdText::Trim(f), f);
    if (!line.contains('"')) FUZZ_CHECK(standard.size() == line.count(',') + 1, line);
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
  if (!HasBreak(line)) {
    FUZZ_CHECK(TStaffCsvFile::SplitFields(line) == fields, line);
    TDMSys::SplitCsvLine(line, standard);
    QStringList trimmed;
    for (const QString& f : fields) trimmed << TSalStdText::Trim(f);
    FUZZ_CHECK(standard == trimmed, line);
  }
  // the positions reader also takes line breaks inside quotes
  const QList<QStringList> back = TPositionCsvReader::SplitRecords(line + "\r\n" + line, nullptr);
  FUZZ_CHECK(back.size() == 2 && back[0] == fields && back[1] == fields, line);
  return 0;
}
