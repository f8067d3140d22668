/*
 * Reads and writes one column of a data set's current row, and converts between the forms a caller
 * hands in and the forms a column stores. A TField holds only the data set and the column index,
 * and looks up the name, type and value on every call. ToStored normalises what goes in: a Boolean
 * becomes integer 0/1, a date time becomes text in one fixed format, and blank text in a typed
 * column becomes NULL. The ToText, ToInteger, ToFloat and ToBoolean readers turn NULL into an
 * empty text, 0 or false. Text that is not a value of the requested kind raises EDatabaseError
 * naming the field.
 */
#include "core/Field.h"

#include "core/DataSet.h"
#include "core/Exceptions.h"

#include <cmath>

namespace {
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime ParseDateTime(const QString& text) {
  const QString t = text.trimmed();
  // The formats are tried in order and the first valid result wins. Slash-separated text with
  // unpadded month and day fails every dashed format and matches yyyy/M/d.
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
                        "yyyy/M/d H:mm:ss", "yyyy/M/d", "yyyy-M-d H:mm:ss", "yyyy-M-d"}) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
    if (dt.isValid()) return dt;
  }
  return QDateTime();
}

bool IsIntegral(const QVariant& v) {
  switch (v.typeId()) {
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
  case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    return true;
  default:
    return false;
  }
}

QString FloatText(double v) {
  // -0 also compares equal to 0, so it prints as "0" rather than "-0".
  if (v == 0) return QStringLiteral("0"); // also -0
  // Fifteen significant digits with trailing zeros dropped, so 0.1+0.2 prints as "0.3".
  return QString::number(v, 'g', 15);
}

[[noreturn]] void Invalid(const QString& text, const QString& kind, const QString& name) {
  throw EDatabaseError(QStringLiteral("“%1”不是有效的%2（字段 %3）").arg(text, kind, name));
}

double ParseFloat(const QString& text, const QString& name) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // A parse that yields a non-finite number is rejected just like text that does not parse.
  if (!ok || !std::isfinite(v)) Invalid(text, QStringLiteral("数值"), name);
  return v;
}
} // namespace

TField::TField(TDataSet* dataSet, int index) : FDataSet(dataSet), FIndex(index) {}

QString TField::FieldName() const { return FDataSet->FieldDef(FIndex).Name; }
TFieldType TField::DataType() const { return FDataSet->FieldDef(FIndex).Type; }
int TField::Index() const { return FIndex; }

QVariant TField::Value() const { return FDataSet->FieldValue(FIndex); }
void TField::SetValue(const QVariant& value) { FDataSet->SetFieldValue(FIndex, value); }
bool TField::IsNull() const { return Value().isNull(); }
void TField::Clear() { SetValue(QVariant()); }

QString TField::AsString() const { return ToText(Value(), DataType()); }
qint64 TField::AsInteger() const { return ToInteger(Value(), DataType(), FieldName()); }
double TField::AsFloat() const { return ToFloat(Value(), DataType(), FieldName()); }
bool TField::AsBoolean() const { return ToBoolean(Value(), DataType(), FieldName()); }
// Unparsable stored text gives an invalid QDateTime here rather than raising.
QDateTime TField::AsDateTime() const {
  const QVariant v = Value();
  return v.isNull() ? QDateTime() : ParseDateTime(v.toString());
}
void TField::SetAsString(const QString& value) { SetValue(value); }
void TField::SetAsInteger(qint64 value) { SetValue(value); }
void TField::SetAsFloat(double value) { SetValue(value); }
void TField::SetAsBoolean(bool value) { SetValue(value); }
void TField::SetAsDateTime(const QDateTime& value) { SetValue(value); }

QString TField::ToText(const QVariant& stored, TFieldType type) {
  if (stored.isNull() || !stored.isValid()) return QString();
  // A Boolean column shows True or False, whatever form its value is stored in.
  if (type == TFieldType::ftBoolean) return ToBoolean(stored, type, QString()) ? QStringLiteral("True") : QStringLiteral("False");
  if (stored.typeId() == QMetaType::Double) return FloatText(stored.toDouble());
  if (stored.typeId() == QMetaType::QByteArray) return QString::fromUtf8(stored.toByteArray());
  return stored.toString();
}

qint64 TField::ToInteger(const QVariant& stored, TFieldType, const QString& name) {
  if (stored.isNull() || !stored.isValid()) return 0;
  if (IsIntegral(stored)) return stored.toLongLong();
  if (stored.typeId() == QMetaType::Bool) return stored.toBool() ? 1 : 0;
  double v;
  if (stored.typeId() == QMetaType::Double) v = stored.toDouble();
  else {
    const QString t = stored.toString().trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    // Whole-number text is tried as an integer first, so values beyond double precision stay
    // exact.
    const qint64 i = t.toLongLong(&ok);
    if (ok) return i;
    v = ParseFloat(t, name);
  }
  if (!std::isfinite(v)) Invalid(QString::number(v), QStringLiteral("整数"), name);
  // For example, 2.5 becomes 2 and 3.5 becomes 4.
  return qint64(std::nearbyint(v)); // the default rounding mode sends a tie to the even number
}

double TField::ToFloat(const QVariant& stored, TFieldType, const QString& name) {
  if (stored.isNull() || !stored.isValid()) return 0;
  if (IsIntegral(stored) || stored.typeId() == QMetaType::Double) return stored.toDouble();
  if (stored.typeId() == QMetaType::Bool) return stored.toBool() ? 1 : 0;
  const QString t = stored.toString().trimmed();
  return t.isEmpty() ? 0 : ParseFloat(t, name);
}

bool TField::ToBoolean(const QVariant& stored, TFieldType, const QString& name) {
  if (stored.isNull() || !stored.isValid()) return false;
  if (stored.typeId() == QMetaType::Bool) return stored.toBool();
  if (IsIntegral(stored)) return stored.toLongLong() != 0;
  if (stored.typeId() == QMetaType::Double) return stored.toDouble() != 0;
  const QString t = stored.toString().trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  // Case is ignored, so "true" and "FALSE" are accepted; blank text reads as false.
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t.isEmpty()) return false;
  bool ok = false;
  const double v = t.toDouble(&ok);
  // Numeric text counts by its value: "0.0" is false and "2" is true. Any other text raises.
  if (!ok) Invalid(t, QStringLiteral("布尔值"), name);
  return v != 0;
}

QVariant TField::ToStored(const QVariant& value, TFieldType type, const QString& name) {
  if (!value.isValid() || value.isNull()) return QVariant();
  const bool isText = value.typeId() == QMetaType::QString;
  // String and unknown columns keep blank text as given.
  if (isText && value.toString().trimmed().isEmpty() && type != TFieldType::ftString && type != TFieldType::ftUnknown)
    return QVariant(); // an emptied cell of a number, date or Boolean column is NULL
  switch (type) {
  case TFieldType::ftBoolean:
    // Booleans are stored as the integers 0 and 1.
    return QVariant(qlonglong(ToBoolean(value, type, name) ? 1 : 0));
  case TFieldType::ftInteger: {
    if (IsIntegral(value)) return QVariant(value.toLongLong());
    if (value.typeId() == QMetaType::Bool) return QVariant(qlonglong(value.toBool()));
    const double d = value.typeId() == QMetaType::Double ? value.toDouble() : ParseFloat(value.toString(), name);
    if (!std::isfinite(d)) Invalid(value.toString(), QStringLiteral("整数"), name);
    // A whole double under about 9.2e18, just below 2^63, converts exactly, so the text "12.0" is
    // stored as 12.
    if (d == std::trunc(d) && std::fabs(d) < 9.2e18) return QVariant(qlonglong(d));
    // Fractional text such as "1.5" is rejected. A double value that is not text is rounded
    // instead, with 2.5 becoming 2.
    if (isText) Invalid(value.toString(), QStringLiteral("整数"), name);
    return QVariant(qlonglong(std::nearbyint(d)));
  }
  case TFieldType::ftFloat: {
    const double d = isText ? ParseFloat(value.toString(), name) : value.toDouble();
    if (!std::isfinite(d)) Invalid(value.toString(), QStringLiteral("数值"), name);
    return QVariant(d);
  }
  case TFieldType::ftDateTime: {
    // Date times are stored as text in kDateTimeFormat; a QDate is stored as the start of that
    // day.
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(kDateTimeFormat);
    if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay().toString(kDateTimeFormat);
    const QDateTime dt = ParseDateTime(value.toString());
    if (!dt.isValid()) Invalid(value.toString(), QStringLiteral("日期时间"), name);
    return dt.toString(kDateTimeFormat);
  }
  case TFieldType::ftString:
    // A double going into a string column uses the same text as ToText shows.
    if (value.typeId() == QMetaType::Double) return FloatText(value.toDouble());
    return value.toString();
  case TFieldType::ftBlob:
    return value.toByteArray();
  case TFieldType::ftUnknown:
    if (value.typeId() == QMetaType::Bool) return QVariant(qlonglong(value.toBool()));
    if (IsIntegral(value)) return QVariant(value.toLongLong());
    return value;
  }
  // Reached only by a TFieldType value outside the enum, which returns the value unchanged.
  return value;
}
