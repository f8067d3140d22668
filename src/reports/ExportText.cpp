#include "reports/ExportText.h"

namespace ExportText {

int DisplayWidth(const QString& text) {
  int widest = 0, width = 0;
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == '\n' || u == '\r') {
      widest = qMax(widest, width);
      width = 0;
    } else if (ch.isLowSurrogate()) {
      continue; // counted with its high surrogate
    } else {
      // "A中" is 3 cells wide; a surrogate pair counts two through its high half, which lies above
      // 0x2E80.
      width += (u >= 0x2E80 && !(u >= 0xFF61 && u <= 0xFFDC)) ? 2 : 1;
    }
  }
  return qMax(widest, width);
}

bool ParsePlainNumber(const QString& text, double* value) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  if (i < n && text[i] == '-') ++i;
  int digits = 0, significant = 0, fraction = -1;
  for (; i < n; ++i) {
    const char16_t u = text[i].unicode();
    if (u >= '0' && u <= '9') {
      ++digits;
      // Leading zeros are not significant: "007.50" has 3 significant digits.
      if (significant > 0 || u != '0') ++significant;
      if (fraction >= 0) ++fraction;
    } else if (u == '.' && fraction < 0 && digits > 0) {
      fraction = 0;
    } else {
      return false;
    }
  }
  // fraction 0 refuses "12.", which has a point but no digit after it.
  if (digits == 0 || fraction == 0 || significant > 15) return false;
  bool ok = false;
  const double parsed = text.toDouble(&ok);
  if (ok && value) *value = parsed;
  return ok;
}

} // namespace ExportText
