#pragma once
#include <QString>

// Small text rules the export writers share.
namespace ExportText {

// Width in half-width character cells of the longest line: CJK and full-width forms count two, so
// column widths suit Chinese titles as well as digits.
int DisplayWidth(const QString& text);

// True for an optional minus, digits and an optional fraction ("-1234.50"); no signs, separators,
// exponents or blanks. Texts with more than 15 significant digits are refused, as a double would
// change them (long employee numbers stay text).
bool ParsePlainNumber(const QString& text, double* value);

} // namespace ExportText
