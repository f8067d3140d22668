/*
 * Adapts a TDataSet to Qt's table model. The grid's column definitions are the columns, each
 * mapped to a data set field index in FFieldIndex, and each cell is formatted on demand by its
 * column's DisplayText. FRows keeps the row count the view was last told, so inserts and removals
 * are bracketed against the rows the view already has. Edits go back through the grid's StoreCell,
 * and moves of the current row leave as CurrentRowMoved.
 */
#include "widgets/DataSetTableModel.h"

#include "widgets/DBGrid.h"

#include <QFont>

TDataSetTableModel::TDataSetTableModel(TDBGrid* grid) : QAbstractTableModel(grid), FGrid(grid) {}

TDataSetTableModel::~TDataSetTableModel() {
  if (FDataSet) FDataSet->RemoveObserver(this);
}

void TDataSetTableModel::SetDataSet(TDataSet* dataSet) {
  if (dataSet == FDataSet) return;
  beginResetModel();
  if (FDataSet) FDataSet->RemoveObserver(this);
  FDataSet = dataSet;
  if (FDataSet) FDataSet->AddObserver(this);
  // MapFields runs after the grid's DataSetLayoutChanged, so it reads the columns as they stand
  // after that call.
  FGrid->DataSetLayoutChanged();
  MapFields();
  // A closed data set shows no rows, even though the model still observes it.
  FRows = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
  endResetModel();
}

TDataSet* TDataSetTableModel::DataSet() const { return FDataSet; }

void TDataSetTableModel::MapFields() {
  // Every column starts unmapped at -1, and a closed data set leaves all of them so.
  FFieldIndex.assign(size_t(FGrid->ColumnCount()), -1);
  if (!FDataSet || !FDataSet->Active()) return;
  for (int c = 0; c < FGrid->ColumnCount(); ++c) FFieldIndex[size_t(c)] = FDataSet->FieldIndex(FGrid->Column(c).FieldName);
}

int TDataSetTableModel::FieldIndexOf(int column) const {
  // Out-of-range columns answer -1 like unmapped ones, so callers need only one check.
  return column >= 0 && column < int(FFieldIndex.size()) ? FFieldIndex[size_t(column)] : -1;
}

void TDataSetTableModel::ColumnsChanged() {
  beginResetModel();
  MapFields();
  endResetModel();
}

QString TDataSetTableModel::DisplayText(int row, int column) const {
  const int f = FieldIndexOf(column);
  if (f < 0 || !FDataSet) return QString();
  return FGrid->Column(column).DisplayText(FDataSet->RowValue(row, f), FDataSet->FieldDef(f).Type);
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRows; }

int TDataSetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FGrid->ColumnCount(); }

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    // The editor starts from the formatted text, not the raw value, and StoreCell receives text
    // back.
    return DisplayText(index.row(), index.column());
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(FGrid->Column(index.column()).Alignment);
  default:
    return QVariant();
  }
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers count from 1, so section 0 shows 1.
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || section >= FGrid->ColumnCount()) return QVariant();
  const TDBGridColumn& c = FGrid->Column(section);
  switch (role) {
  case Qt::DisplayRole:
    return c.Caption();
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(c.TitleAlignment);
  case Qt::FontRole:
    if (c.TitleBold) {
      QFont f = FGrid->font();
      f.setBold(true);
      return f;
    }
    return QVariant();
  default:
    return QVariant();
  }
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int field = FieldIndexOf(index.column());
  // A cell is editable only if the grid, the column and the field all allow writing. The field >=
  // 0 test comes before FieldDef, so an unmapped column never reads a field definition.
  if (!FGrid->ReadOnly() && !FGrid->Column(index.column()).ReadOnly && field >= 0 && FDataSet->FieldDef(field).Writable)
    f |= Qt::ItemIsEditable;
  return f;
}

bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // The grid parses and stores the text, and its result tells the view whether the edit was taken.
  return FGrid->StoreCell(index.row(), index.column(), value.toString());
}

void TDataSetTableModel::DataSetChanged(TDataSet*, TDataEvent event, int row) {
  switch (event) {
  case TDataEvent::deLayoutChanged:
    // Fields may have been added, removed or reordered, so the whole model is reset and remapped.
    beginResetModel();
    FGrid->DataSetLayoutChanged();
    MapFields();
    FRows = FDataSet->Active() ? FDataSet->RecordCount() : 0;
    endResetModel();
    emit CurrentRowMoved(FDataSet->CurrentRow());
    break;
  case TDataEvent::deRowInserted:
    // the data set has added the row already; the view is told in the order it expects
    beginInsertRows(QModelIndex(), row, row);
    FRows = FDataSet->RecordCount();
    endInsertRows();
    break;
  case TDataEvent::deRowDeleted:
    // A deleted row outside the announced range is not passed on, so the view is never told to
    // remove a row it lacks. The current row is reported in every case.
    if (row >= 0 && row < FRows) {
      beginRemoveRows(QModelIndex(), row, row);
      FRows = FDataSet->RecordCount();
      endRemoveRows();
    }
    emit CurrentRowMoved(FDataSet->CurrentRow());
    break;
  case TDataEvent::deRecordChanged:
  case TDataEvent::deStateChanged:
    // All cells of the one row are repainted. The range check skips rows the view has not been
    // told of.
    if (row >= 0 && row < FRows) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    break;
  case TDataEvent::deScrolled:
    // Scrolling changes no data, only which row is current.
    emit CurrentRowMoved(row);
    break;
  }
}
