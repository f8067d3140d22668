#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

class TDataSet;

enum class TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftBoolean, ftDateTime, ftBlob };

// One column of a data set's current row: typed reads and writes by the column's declared kind.
// A light handle; it stays valid while the data set keeps the same columns.
class TField {
public:
  TField(TDataSet* dataSet, int index);

  QString FieldName() const;
  TFieldType DataType() const;
  int Index() const;

  QVariant Value() const;
  void SetValue(const QVariant& value);
  bool IsNull() const;
  void Clear();

  QString AsString() const;
  qint64 AsInteger() const;   // a real number is rounded, a tie to the even number
  double AsFloat() const;
  bool AsBoolean() const;
  QDateTime AsDateTime() const;
  void SetAsString(const QString& value);
  void SetAsInteger(qint64 value);
  void SetAsFloat(double value);
  void SetAsBoolean(bool value);
  void SetAsDateTime(const QDateTime& value);

  // The conversions shared by fields and the grid model, on a stored value of a given kind.
  static QString ToText(const QVariant& stored, TFieldType type);
  static qint64 ToInteger(const QVariant& stored, TFieldType type, const QString& name);
  static double ToFloat(const QVariant& stored, TFieldType type, const QString& name);
  static bool ToBoolean(const QVariant& stored, TFieldType type, const QString& name);
  // Turns a value given by a caller or a control into what the column stores; raises
  // EDatabaseError with a Chinese message when the text is not a value of the column's kind.
  static QVariant ToStored(const QVariant& value, TFieldType type, const QString& name);

private:
  TDataSet* FDataSet;
  int FIndex;
};
