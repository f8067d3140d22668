/*
 * Holds a grid of strings in one row-major vector, with the first FFixedCols columns and
 * FFixedRows rows treated as fixed: they are drawn centred, bold and in the palette's button
 * colour, and they can never be edited from a view. SetSize and SetCell change the cells, and
 * SetCell grows the grid when it is written past the edge, so callers can fill it without sizing
 * it first. A Qt view reads the grid through data and flags. Its edits come back through setData,
 * which goes through SetCell, so dataChanged is emitted from one place. flags reads the public
 * Editing field each time it is asked.
 */
#include "widgets/StringGridModel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

TStringGridModel::TStringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TStringGridModel::SetSize(int columns, int rows) {
  // Negative sizes are clamped to zero, so a bad size gives an empty grid rather than a huge
  // allocation.
  columns = qMax(0, columns);
  rows = qMax(0, rows);
  // An unchanged size returns early, so views are not reset and keep their selection.
  if (columns == FCols && rows == FRows) return;
  // keeps what fits, as a grid that grows or shrinks does
  std::vector<QString> cells(size_t(columns) * size_t(rows));
  // Only the overlap is copied; the destination index uses the new column count and the source
  // uses the old one. For example, going from 3×2 to 2×4 keeps columns 0–1 of rows 0–1 and leaves
  // rows 2–3 empty.
  for (int r = 0; r < qMin(rows, FRows); ++r)
    for (int c = 0; c < qMin(columns, FCols); ++c) cells[size_t(r) * size_t(columns) + size_t(c)] = FCells[size_t(r) * size_t(FCols) + size_t(c)];
  // The reset brackets the change of FCols, FRows and FCells so that views never read the new
  // counts against the old vector.
  beginResetModel();
  FCols = columns;
  FRows = rows;
  FCells = std::move(cells);
  endResetModel();
}

void TStringGridModel::SetFixed(int fixedColumns, int fixedRows) {
  FFixedCols = qMax(0, fixedColumns);
  FFixedRows = qMax(0, fixedRows);
  // Changing the fixed bands can change the alignment, background and font of any cell, so the
  // whole grid is reported. An empty grid is skipped because index(-1, -1) would be invalid.
  if (FRows > 0 && FCols > 0) emit dataChanged(index(0, 0), index(FRows - 1, FCols - 1));
}

int TStringGridModel::FixedColumns() const { return FFixedCols; }
int TStringGridModel::FixedRows() const { return FFixedRows; }

QString TStringGridModel::Cell(int column, int row) const {
  // Out-of-range reads give an empty string instead of failing.
  if (column < 0 || row < 0 || column >= FCols || row >= FRows) return QString();
  return FCells[size_t(row) * size_t(FCols) + size_t(column)];
}

void TStringGridModel::SetCell(int column, int row, const QString& text) {
  if (column < 0 || row < 0) return;
  // Writing past the edge grows the grid and keeps the old cells. For example, SetCell(4, 0) on a
  // 2×2 grid gives a 5×2 grid. This path does not check IsFixed, so code can still write the
  // header texts.
  if (column >= FCols || row >= FRows) SetSize(qMax(FCols, column + 1), qMax(FRows, row + 1));
  FCells[size_t(row) * size_t(FCols) + size_t(column)] = text;
  const QModelIndex i = index(row, column);
  emit dataChanged(i, i);
}

// A cell is fixed if it lies in either band, so with one fixed column, cell (0, 5) is fixed on
// every row.
bool TStringGridModel::IsFixed(int column, int row) const { return column < FFixedCols || row < FFixedRows; }

int TStringGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRows; }
int TStringGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FCols; }

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const bool fixed = IsFixed(index.column(), index.row());
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return Cell(index.column(), index.row());
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(fixed ? Qt::Alignment(Qt::AlignCenter) : CellAlignment);
  case Qt::BackgroundRole:
    if (fixed) return QApplication::palette().color(QPalette::Button);
    return QVariant();
  case Qt::FontRole:
    if (fixed) {
      QFont f = QApplication::font();
      f.setBold(true);
      return f;
    }
    return QVariant();
  default:
    return QVariant();
  }
}

bool TStringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only EditRole writes are taken, and fixed cells are refused even if a view asks to write them.
  if (!index.isValid() || role != Qt::EditRole || IsFixed(index.column(), index.row())) return false;
  SetCell(index.column(), index.row(), value.toString());
  return true;
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A cell is editable only while Editing is on and the cell is outside both fixed bands.
  if (Editing && !IsFixed(index.column(), index.row())) f |= Qt::ItemIsEditable;
  return f;
}
