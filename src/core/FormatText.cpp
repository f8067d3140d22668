/*
 * Formats text printf-style in a single pass over the format. Runs of plain text are copied whole.
 * Each placeholder is parsed as flags, then width, then precision, then a conversion letter, and
 * it takes the next argument in order. Every conversion checks that argument's kind before
 * formatting it, and Pad then applies the width.
 */
#include "core/FormatText.h"

#include "core/Exceptions.h"

namespace {
bool IsIntegral(const QVariant& v) {
  switch (v.typeId()) {
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
  case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
  case QMetaType::Char: case QMetaType::UChar: case QMetaType::SChar:
    return true;
  default:
    return false;
  }
}
bool IsNumber(const QVariant& v) {
  return IsIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}
// With zero fill the sign stays in front, so "-5" at width 4 becomes "-005". Left justification
// always pads with spaces.
QString Pad(QString text, int width, bool left, QChar fill) {
  if (width > text.size()) {
    if (left) text = text.leftJustified(width, ' ');
    else if (fill == '0' && (text.startsWith('-') || text.startsWith('+')))
      text = text.left(1) + text.mid(1).rightJustified(width - 1, '0');
    else text = text.rightJustified(width, fill);
  }
  return text;
}
} // namespace

QString FormatText(const QString& format, const QVariantList& args) {
  QString out;
  int next = 0;
  const qsizetype n = format.size();
  out.reserve(n + 16);
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = format[i];
    if (c != '%') {
      // Copies everything up to the next '%' at once; i is set to stop - 1 because the loop
      // increments it.
      const qsizetype run = format.indexOf(QLatin1Char('%'), i);
      const qsizetype stop = run < 0 ? n : run;
      out += QStringView(format).mid(i, stop - i);
      i = stop - 1;
      continue;
    }
    // A lone '%' as the last character has no conversion to read.
    if (++i >= n) throw EConvertError(QStringLiteral("格式串以 %% 结尾"));
    if (format[i] == '%') {
      out += '%';
      continue;
    }
    bool left = false;
    QChar fill = ' ';
    // Flags may repeat in any order. When both are present, Pad checks left first, so '-' wins
    // over '0'.
    while (i < n && (format[i] == '-' || format[i] == '0')) {
      if (format[i] == '-') left = true; else fill = '0';
      ++i;
    }
    int width = 0, precision = -1;
    while (i < n && format[i].isDigit()) width = width * 10 + format[i++].digitValue();
    if (i < n && format[i] == '.') {
      precision = 0;
      ++i;
      while (i < n && format[i].isDigit()) precision = precision * 10 + format[i++].digitValue();
    }
    if (i >= n) throw EConvertError(QStringLiteral("格式串不完整"));
    // The conversion letter ignores case, so %D works like %d.
    const QChar conv = format[i].toLower();
    if (next >= args.size()) throw EConvertError(QStringLiteral("格式串参数不足"));
    const QVariant& arg = args[next++];
    QString text;
    if (conv == 's') {
      text = arg.toString();
      if (precision >= 0) text = text.left(precision);
      // Zero fill is dropped for text, so "%05s" pads with spaces.
      fill = ' ';
    } else if (conv == 'd' || conv == 'u') {
      if (!IsIntegral(arg)) throw EConvertError(QStringLiteral("格式串与参数类型不符"));
      const qlonglong v = arg.toLongLong();
      // Digits are padded before the sign is added, so -7 under "%.3d" gives "-007".
      text = QString::number(qAbs(v));
      if (precision >= 0) text = text.rightJustified(precision, '0');
      if (v < 0) text.prepend('-');
    } else if (conv == 'x') {
      if (!IsIntegral(arg)) throw EConvertError(QStringLiteral("格式串与参数类型不符"));
      // Hexadecimal is written in upper case, with precision as the minimum digit count.
      text = QString::number(arg.toULongLong(), 16).toUpper();
      if (precision >= 0) text = text.rightJustified(precision, '0');
    } else if (conv == 'f' || conv == 'g' || conv == 'e' || conv == 'n') {
      if (!IsNumber(arg)) throw EConvertError(QStringLiteral("格式串与参数类型不符"));
      const char f = conv == 'n' ? 'f' : char(conv.unicode());
      // %n formats like %f. Without a precision, f and e use 2 places and g uses 15 digits, so
      // 3.14159 under "%f" gives "3.14".
      text = QString::number(arg.toDouble(), f, precision < 0 ? (f == 'g' ? 15 : 2) : precision);
    } else {
      throw EConvertError(QStringLiteral("格式串含未知占位符"));
    }
    out += Pad(text, width, left, fill);
  }
  // extra arguments are ignored, as the log's formatter always did
  return out;
}
