#include "widgets/DBGridColumn.h"

#include <QDateTime>

TDBGridColumn::TDBGridColumn(const QString& fieldName, const QString& title) : FieldName(fieldName), Title(title.isEmpty() ? fieldName : title) {}

QString TDBGridColumn::Band() const {
  const qsizetype bar = Title.indexOf('|');
  return bar < 0 ? QString() : Title.left(bar);
}

QString TDBGridColumn::Caption() const {
  const qsizetype bar = Title.indexOf('|');
  return bar < 0 ? Title : Title.mid(bar + 1);
}

const QStringList& TDBGridColumn::PickList() const { return FPickList; }
const QStringList& TDBGridColumn::KeyList() const { return FKeyList; }

void TDBGridColumn::SetPickList(const QStringList& items) {
  FPickList = items;
  FIndexed = false;
}

void TDBGridColumn::SetKeyList(const QStringList& keys) {
  FKeyList = keys;
  FIndexed = false;
}

void TDBGridColumn::AppendPickItem(const QString& display) {
  FPickList << display;
  FIndexed = false;
}

void TDBGridColumn::AppendKeyItem(const QString& key) {
  FKeyList << key;
  FIndexed = false;
}

void TDBGridColumn::ClearLists() {
  FPickList.clear();
  FKeyList.clear();
  FIndexed = false;
}

bool TDBGridColumn::HasKeys() const { return !FKeyList.isEmpty(); }

// A hash instead of a scan: a position column holds thousands of keys and is read per cell.
void TDBGridColumn::IndexKeys() const {
  FKeyIndex.clear();
  FKeyIndex.reserve(FKeyList.size());
  for (int i = int(FKeyList.size()) - 1; i >= 0; --i) FKeyIndex.insert(FKeyList[i], i); // the first of equal keys wins
  FIndexed = true;
}

QString TDBGridColumn::DisplayText(const QVariant& stored, TFieldType type) const {
  if (stored.isNull() || !stored.isValid()) return QString();
  const QString text = TField::ToText(stored, type);
  if (HasKeys()) {
    if (!FIndexed) IndexKeys();
    const auto it = FKeyIndex.constFind(text);
    if (it == FKeyIndex.constEnd()) return QString(); // a key without a text shows nothing, as a lookup does
    return FPickList.value(it.value());
  }
  if (type == TFieldType::ftDateTime && !DisplayFormat.isEmpty()) {
    const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) return dt.toString(DisplayFormat);
  }
  return text;
}

QVariant TDBGridColumn::StoredValue(const QString& text) const {
  if (HasKeys()) {
    const qsizetype i = FPickList.indexOf(text);
    if (i >= 0 && i < FKeyList.size()) return FKeyList[i];
    if (text.isEmpty()) return QVariant();
    return text; // not in the list: the column's update handler may refuse it
  }
  return text;
}
