/*
 * A line edit that holds a rounded amount in FValue and shows it in two ways: as a plain number
 * while it has the focus and can be edited, and written by FormatFloat otherwise. FTyping is set
 * by user edits only. While it is set, Value reads the typed text. TakeText runs on
 * editingFinished and on losing the focus; it writes that text into FValue and clears the flag.
 * SetValue and SetDecimalPlaces round through RoundTo, so the held value has no more decimals than
 * FDecimals.
 */
#include "evaluation/ui/CurrencyEdit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <cmath>

namespace {
bool IsPlaceholder(QChar c) { return c == '0' || c == '#'; }
} // namespace

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // digits with one decimal point; the spaces of the shown format may stay in a pasted value
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[-+]?[0-9 ]*[.]?[0-9]*$")), this));
  // textEdited fires for user edits only, not for setText, so the writes made by ShowValue never
  // set FTyping.
  connect(this, &QLineEdit::textEdited, this, [this] {
    FTyping = true;
    emit ValueChanged();
  });
  connect(this, &QLineEdit::editingFinished, this, [this] { TakeText(); });
  ShowValue();
}

int TCurrencyEdit::DecimalPlaces() const { return FDecimals; }

void TCurrencyEdit::SetDecimalPlaces(int decimals) {
  // A count outside 0..10 is clamped, and the held value is rounded again to the new count.
  FDecimals = qBound(0, decimals, 10);
  FValue = RoundTo(FValue, FDecimals);
  ShowValue();
}

QString TCurrencyEdit::DisplayFormat() const { return FFormat; }

void TCurrencyEdit::SetDisplayFormat(const QString& format) {
  FFormat = format;
  ShowValue();
}

double TCurrencyEdit::Value() const {
  double typed = 0;
  if (FTyping && ParseText(&typed)) return RoundTo(typed, FDecimals);
  return FValue;
}

void TCurrencyEdit::SetValue(double value) {
  FTyping = false;
  FValue = RoundTo(value, FDecimals);
  ShowValue();
  emit ValueChanged();
}

bool TCurrencyEdit::ParseText(double* value) const {
  QString t = text();
  t.remove(' ');
  // A lone sign or point, left over while typing, reads as zero rather than as bad text.
  if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+") || t == QLatin1String(".")) {
    *value = 0;
    return true;
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

void TCurrencyEdit::TakeText() {
  // Stops a second run, since editingFinished and focusOutEvent both call this when the field
  // loses the focus.
  if (!FTyping) return;
  double typed = 0;
  if (ParseText(&typed)) FValue = RoundTo(typed, FDecimals); // anything else keeps the value it had
  FTyping = false;
  ShowValue();
  emit ValueChanged();
}

void TCurrencyEdit::ShowValue() {
  if (hasFocus() && !isReadOnly())
    setText(QString::number(FValue, 'f', FDecimals));
  else
    setText(FFormat.isEmpty() ? QString::number(FValue, 'f', FDecimals) : FormatFloat(FFormat, FValue));
}

void TCurrencyEdit::focusInEvent(QFocusEvent* event) {
  // The base handler runs first so hasFocus is already true and ShowValue writes the plain number
  // that selectAll then selects.
  QLineEdit::focusInEvent(event);
  if (isReadOnly()) return;
  ShowValue();
  selectAll();
}

void TCurrencyEdit::focusOutEvent(QFocusEvent* event) {
  TakeText();
  QLineEdit::focusOutEvent(event);
  // Runs after the base handler so the field shows its display format once it has lost the focus.
  ShowValue();
}

double TCurrencyEdit::RoundTo(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Example: 1.005 with 2 decimals scales to 100.49999999999999. The nudge lifts it past 100.5 and
  // std::round gives 101, so the result is 1.01; -1.005 gives -1.01 in the same way.
  const double scaled = value * scale;
  // the nudge keeps a typed 1.005 from reading as 1.00499999… before it is rounded
  return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / scale;
}

QString TCurrencyEdit::FormatFloat(const QString& format, double value) {
  const QStringList sections = format.split(';');
  QString section = sections.value(0);
  bool minus = false;
  if (value < 0) {
    // A negative section that is present writes its own sign in its literal text, as "-### ###
    // ##0.0000" does.
    if (sections.size() >= 2 && !sections[1].isEmpty()) section = sections[1];
    else minus = true; // no section of its own: the positive one with a sign in front
    value = -value;
  }

  int first = -1, last = -1;
  for (int i = 0; i < section.size(); ++i)
    if (IsPlaceholder(section[i]) || section[i] == '.') {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) return section; // only literal text
  const QString prefix = section.left(first), suffix = section.mid(last + 1);
  const QString core = section.mid(first, last - first + 1);
  const qsizetype point = core.indexOf('.');
  const QString intPattern = point < 0 ? core : core.left(point);
  const QString fracPattern = point < 0 ? QString() : core.mid(point + 1);
  // With "### ### ##0.0000", decimals and minFrac are both 4 and minInt is 1.
  const int decimals = int(fracPattern.count('0') + fracPattern.count('#'));
  const int minFrac = int(fracPattern.count('0'));
  const int minInt = int(intPattern.count('0'));
  QChar separator;
  for (QChar c : intPattern)
    if (!IsPlaceholder(c)) {
      separator = c;
      break;
    }

  const QString digits = QString::number(RoundTo(value, decimals), 'f', decimals);
  // a value that rounds to nothing is written in the zero section
  if (sections.size() >= 3 && !sections[2].isEmpty() && digits.toDouble() == 0) return FormatFloat(sections[2], 0);
  const qsizetype dot = digits.indexOf('.');
  QString intDigits = dot < 0 ? digits : digits.left(dot);
  // Optional '#' decimals lose their trailing zeros below, so "0.##" writes 1.50 as "1.5" and 1.00
  // as "1" with no point.
  QString fracDigits = dot < 0 ? QString() : digits.mid(dot + 1);
  while (fracDigits.size() > minFrac && fracDigits.endsWith('0')) fracDigits.chop(1);
  // With no '0' in the integer pattern, a zero integer part disappears, so "#.##" writes 0.5 as
  // ".5".
  if (intDigits == QLatin1String("0") && minInt == 0) intDigits.clear();
  while (intDigits.size() < minInt) intDigits.prepend('0');
  // Groups are cut from the right: "1234567" gets a separator at 4 and then at 1, giving "1 234
  // 567".
  if (!separator.isNull())
    for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3) intDigits.insert(i, separator);

  QString result = prefix + (minus ? QStringLiteral("-") : QString()) + intDigits;
  if (!fracDigits.isEmpty()) result += '.' + fracDigits;
  return result + suffix;
}
