#pragma once
#include <QLineEdit>

// An amount field: its value is held to a number of decimals; while it has the focus it shows
// the plain number for typing, otherwise the value written in its display format.
class TCurrencyEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TCurrencyEdit(QWidget* parent = nullptr);

  int DecimalPlaces() const;
  void SetDecimalPlaces(int decimals);
  QString DisplayFormat() const;
  void SetDisplayFormat(const QString& format);

  double Value() const; // what is typed counts at once, held to the decimals
  void SetValue(double value);

  // Sections "positive;negative;zero"; in a section '0' is a digit always written, '#' one written
  // when significant, '.' the decimal point, and a character between the integer placeholders
  // separates groups of three digits: "### ### ##0.0000" writes 1234.5 as "1 234.5000".
  static QString FormatFloat(const QString& format, double value);
  static double RoundTo(double value, int decimals); // half away from zero

signals:
  void ValueChanged();

protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  bool ParseText(double* value) const;
  void TakeText();
  void ShowValue();
  double FValue = 0;
  int FDecimals = 2;
  QString FFormat;
  bool FTyping = false;
};
