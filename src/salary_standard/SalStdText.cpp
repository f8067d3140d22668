/*
 * Implements the salary standard's text rules: trimming at both ends, strict number parsing that
 * checks every character before Qt's C-locale conversion, the shortest and the grouped two-decimal
 * amount texts, and splitting text into records with the CSV record scanner.
 */
#include "salary_standard/SalStdText.h"

#include "core/CsvRecordScanner.h"

#include <QLocale>
#include <cmath>

QString TSalStdText::Trim(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text.at(begin).unicode() <= 0x20) ++begin;
  while (end > begin && text.at(end - 1).unicode() <= 0x20) --end;
  return text.mid(begin, end - begin);
}

bool TSalStdText::TryParseFloat(const QString& text, double* value) {
  const QString t = Trim(text);
  if (t.isEmpty()) return false;
  // only digits, sign, point and exponent: the C locale would also take "inf" and "nan"
  for (const QChar c : t)
    if (!(c.isDigit() && c.unicode() < 0x80) && c != '.' && c != '+' && c != '-' && c != 'e' && c != 'E') return false;
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool TSalStdText::TryParseInt(const QString& text, qint64* value) {
  const QString t = Trim(text);
  if (t.isEmpty()) return false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t.at(i);
    // A sign counts only in front and never alone, so "+" or "-" by itself is rejected.
    const bool sign = i == 0 && (c == '+' || c == '-') && t.size() > 1;
    if (!sign && !(c >= '0' && c <= '9')) return false;
  }
  bool ok = false;
  // A run of digits too large for qint64 makes toLongLong fail, and so the parse.
  const qint64 v = t.toLongLong(&ok);
  if (!ok) return false;
  *value = v;
  return true;
}

QString TSalStdText::FloatToStr(double value) {
  if (value == 0) return QStringLiteral("0"); // also -0
  return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString TSalStdText::FormatGridAmount(double value) {
  QString digits = QString::number(std::fabs(value), 'f', 2);
  const qsizetype point = digits.indexOf('.');
  // Commas go in from the right of the integer part: "1234567.89" has its point at 7, so commas go
  // at 4 then 1, giving 1,234,567.89.
  for (qsizetype i = point - 3; i > 0; i -= 3) digits.insert(i, ',');
  // A negative that rounds to 0.00, such as -0.004, gets no sign.
  return (value < 0 && digits != QLatin1String("0.00") ? QStringLiteral("-") : QString()) + digits;
}

QStringList TSalStdText::SplitRecords(const QString& text) {
  QStringList records;
  TCsvRecordScanner scanner(text, TCsvRecordScanner::TQuotes::Anywhere);
  qsizetype start = 0, end = 0;
  while (scanner.Next(&start, &end)) records << text.mid(start, end - start);
  return records;
}
