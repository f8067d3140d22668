#pragma once
#include "core/IExportGrid.h"

// A table held by the program, handed to the grid export as if it were a grid: the export reads
// its columns and texts as they are, every row, and the selection calls have nothing to select.
class TSourceExportGrid : public IExportGrid {
public:
  explicit TSourceExportGrid(const IExportSource& source) : FSource(source) {}

  int ColumnCount() const override { return FSource.ColumnCount(); }
  QString ColumnTitle(int col) const override { return FSource.ColumnTitle(col); }
  int RowCount() const override { return FSource.RowCount(); }
  QString CellText(int row, int col) const override { return FSource.CellText(row, col); }
  bool ColumnIsNumeric(int col) const override { return FSource.ColumnIsNumeric(col); }
  bool ColumnIsPercent(int col) const override { return FSource.ColumnIsPercent(col); }
  void SetFocus() override {}
  void SelectAllRows() override {}
  void ClearSelectedRows() override {}

private:
  const IExportSource& FSource;
};
