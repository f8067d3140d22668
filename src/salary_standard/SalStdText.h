#pragma once
#include <QString>
#include <QStringList>

// The text rules the salary standard shares between the grid, the CSV import and the
// calculation dialog: numbers with "." and no grouping, trimming of spaces and control
// characters, and the two ways amounts are written back as text.
class TSalStdText {
public:
  // Removes spaces and control characters (everything up to U+0020) at both ends.
  static QString Trim(const QString& text);
  // A number with "." as decimal point and no grouping; false for anything else, infinities too.
  static bool TryParseFloat(const QString& text, double* value);
  // A whole number in decimal digits with an optional sign.
  static bool TryParseInt(const QString& text, qint64* value);
  // The shortest decimal text that reads back as the same double: 12300, 12300.5.
  static QString FloatToStr(double value);
  // "#,##0.00": 12300 shows as 12,300.00.
  static QString FormatGridAmount(double value);
  // Records separated by CR LF, LF or CR outside double quotes (a quoted field may hold line
  // breaks; a quote opens wherever it stands, as SplitCsvLine reads it); a final line break adds
  // no empty record.
  static QStringList SplitRecords(const QString& text);
};
