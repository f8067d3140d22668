/*
 * Presents an open data set as an export grid through a list of columns, each mapping a field name
 * to a title, a numeric flag and an optional display function. CellText finds the field by name,
 * reads the row's value and turns it into text. Selection and focus are plain flags: after
 * SelectAllRows, SelectedRowCount equals RowCount, and after ClearSelectedRows it is zero.
 */
#include "reports/DataSetExportSource.h"

#include "core/DataSet.h"

#include <QHash>
#include <memory>

TDataSetExportSource::TDataSetExportSource(TDataSet* dataSet) : FDataSet(dataSet) {}

void TDataSetExportSource::AddColumn(const QString& fieldName, const QString& title, bool numeric, TDisplay display) {
  FColumns.append({fieldName, title, numeric, std::move(display), -1});
}

void TDataSetExportSource::ClearColumns() { FColumns.clear(); }

TDataSetExportSource::TDisplay TDataSetExportSource::KeyList(const QStringList& keys, const QStringList& items) {
  auto map = std::make_shared<QHash<QString, QString>>();
  // Only pairs present in both lists are read, so surplus keys or items are dropped.
  for (int i = 0; i < keys.size() && i < items.size(); ++i)
    if (!map->contains(keys[i])) map->insert(keys[i], items[i]); // the first item of a key wins, as in a pick list
  // The map is shared by every copy of the returned function and outlives this call. A null value
  // looks up the empty key, and a key without an item comes back as itself.
  return [map](const QVariant& v) {
    const QString key = v.isNull() ? QString() : TField::ToText(v, TFieldType::ftUnknown);
    return map->value(key, key);
  };
}

TDataSetExportSource::TDisplay TDataSetExportSource::NumberFormat(int decimals) {
  return [decimals](const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QString();
    bool ok = false;
    // Parses the trimmed text: "12.5" with 2 decimals gives "12.50"; "n/a" fails to parse and is
    // returned unchanged.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? QString::number(d, 'f', decimals) : v.toString();
  };
}

int TDataSetExportSource::ColumnCount() const { return int(FColumns.size()); }

QString TDataSetExportSource::ColumnTitle(int col) const { return col >= 0 && col < FColumns.size() ? FColumns[col].Title : QString(); }

int TDataSetExportSource::RowCount() const { return FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0; }

int TDataSetExportSource::ResolveField(const TColumn& column) const {
  const int cached = column.FieldIndex;
  // The cached index is reused only while that position still holds a field of the same name, so
  // reopened data sets are matched again by name. A name that is not found yields a negative
  // index, which CellText turns into an empty cell.
  if (cached >= 0 && cached < FDataSet->FieldCount() && FDataSet->FieldDef(cached).Name == column.FieldName) return cached;
  column.FieldIndex = FDataSet->FieldIndex(column.FieldName);
  return column.FieldIndex;
}

QString TDataSetExportSource::CellText(int row, int col) const {
  if (col < 0 || col >= FColumns.size() || !FDataSet || !FDataSet->Active()) return QString();
  const TColumn& column = FColumns[col];
  const int field = ResolveField(column);
  if (field < 0) return QString();
  const QVariant value = FDataSet->RowValue(row, field);
  // A display function takes precedence over the field type's own text.
  if (column.Display) return column.Display(value);
  return TField::ToText(value, FDataSet->FieldDef(field).Type);
}

bool TDataSetExportSource::ColumnIsNumeric(int col) const { return col >= 0 && col < FColumns.size() && FColumns[col].Numeric; }

void TDataSetExportSource::SetFocus() { FFocused = true; }
void TDataSetExportSource::SelectAllRows() { FAllSelected = true; }
void TDataSetExportSource::ClearSelectedRows() { FAllSelected = false; }
int TDataSetExportSource::SelectedRowCount() const { return FAllSelected ? RowCount() : 0; }
bool TDataSetExportSource::Focused() const { return FFocused; }
