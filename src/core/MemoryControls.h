/*
 * Declares windowless classes for the data-grid, combo and string-grid interfaces. Their public
 * members expose exactly what a list filler or grid operation wrote, so a caller can inspect the
 * result directly.
 */
#pragma once
#include "core/IComboItems.h"
#include "core/IDataGrid.h"
#include "core/IStringGrid.h"

#include <QList>
#include <QStringList>
#include <vector>

// Controls without a window, for the command line and the tests.
class TMemoryDataGrid : public IDataGrid {
public:
  explicit TMemoryDataGrid(int columns);
  int ColumnCount() const override;
  void ClearColumnLists(int column) override;
  void AppendPickItem(int column, const QString& display) override;
  void AppendKeyItem(int column, const QString& key) override;
  void SetColumnLeftAligned(int column) override;

  // Entry i of each list belongs to column i, and the pick and key lists of a column stay aligned
  // item for item.
  QList<QStringList> PickLists;
  QList<QStringList> KeyLists;
  QList<bool> LeftAligned;
};

class TMemoryCombo : public IComboItems {
public:
  // The default kind is LookupCombo, so fillers write both shown items and key items.
  explicit TMemoryCombo(TComboKind kind = TComboKind::LookupCombo);
  TComboKind Kind() const override;
  void ClearItems() override;
  void AppendItem(const QString& display) override;
  void AppendKeyItem(const QString& key) override;

  // Items and KeyItems are cleared together by ClearItems and grow separately through the two
  // append calls.
  TComboKind ComboKind;
  QStringList Items;
  QStringList KeyItems;
};

class TMemoryStringGrid : public IStringGrid {
public:
  void SetSize(int columns, int rows) override;
  int ColCount() const override;
  int RowCount() const override;
  void SetFixed(int fixedColumns, int fixedRows) override;
  QString Cell(int column, int row) const override;
  void SetCell(int column, int row, const QString& text) override;

  // These are only recorded; they change neither the size nor the cells.
  int FixedCols = 0;
  int FixedRows = 0;

private:
  int FCols = 0;
  int FRows = 0;
  // Holds FCols * FRows cells, row after row; SetSize replaces it as a whole.
  std::vector<QString> FCells;
};
