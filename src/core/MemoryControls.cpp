/*
 * Implements the grid, combo and string-grid interfaces in memory, keeping everything written to
 * them in public lists. The data grid keeps one pick list, key list and alignment flag per column.
 * The string grid keeps its cells in a flat vector, row after row, and its reads and writes ignore
 * positions outside the grid.
 */
#include "core/MemoryControls.h"

// Every column index given to the methods below must be less than the count given here, since the
// lists are indexed directly.
TMemoryDataGrid::TMemoryDataGrid(int columns) {
  for (int i = 0; i < columns; ++i) {
    PickLists << QStringList();
    KeyLists << QStringList();
    LeftAligned << false;
  }
}
int TMemoryDataGrid::ColumnCount() const { return int(PickLists.size()); }
void TMemoryDataGrid::ClearColumnLists(int column) {
  PickLists[column].clear();
  KeyLists[column].clear();
}
void TMemoryDataGrid::AppendPickItem(int column, const QString& display) { PickLists[column] << display; }
void TMemoryDataGrid::AppendKeyItem(int column, const QString& key) { KeyLists[column] << key; }
void TMemoryDataGrid::SetColumnLeftAligned(int column) { LeftAligned[column] = true; }

TMemoryCombo::TMemoryCombo(TComboKind kind) : ComboKind(kind) {}
TComboKind TMemoryCombo::Kind() const { return ComboKind; }
void TMemoryCombo::ClearItems() {
  Items.clear();
  KeyItems.clear();
}
void TMemoryCombo::AppendItem(const QString& display) { Items << display; }
void TMemoryCombo::AppendKeyItem(const QString& key) { KeyItems << key; }

void TMemoryStringGrid::SetSize(int columns, int rows) {
  // Resizing keeps the overlap: going from 2x2 to 3x3 keeps the four old cells and leaves the rest
  // empty. A negative size leaves no storage.
  std::vector<QString> cells(size_t(qMax(columns, 0)) * size_t(qMax(rows, 0)));
  for (int r = 0; r < qMin(rows, FRows); ++r)
    for (int c = 0; c < qMin(columns, FCols); ++c) cells[size_t(r) * size_t(columns) + size_t(c)] = Cell(c, r);
  FCells = std::move(cells);
  FCols = columns;
  FRows = rows;
}
int TMemoryStringGrid::ColCount() const { return FCols; }
int TMemoryStringGrid::RowCount() const { return FRows; }
void TMemoryStringGrid::SetFixed(int fixedColumns, int fixedRows) { FixedCols = fixedColumns, FixedRows = fixedRows; }
QString TMemoryStringGrid::Cell(int column, int row) const {
  // Reading outside the grid gives an empty text, and SetCell ignores such a write.
  if (column < 0 || row < 0 || column >= FCols || row >= FRows) return QString();
  return FCells[size_t(row) * size_t(FCols) + size_t(column)];
}
void TMemoryStringGrid::SetCell(int column, int row, const QString& text) {
  if (column < 0 || row < 0 || column >= FCols || row >= FRows) return;
  FCells[size_t(row) * size_t(FCols) + size_t(column)] = text;
}
