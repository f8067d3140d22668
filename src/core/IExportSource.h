#pragma once
#include <QString>

// What an export writer reads from a grid: the visible columns with their titles and the texts the
// grid displays, so every format shows exactly what the user saw on screen.
class IExportSource {
public:
  virtual ~IExportSource() = default;
  virtual int ColumnCount() const = 0;
  virtual QString ColumnTitle(int col) const = 0;
  virtual int RowCount() const = 0;
  virtual QString CellText(int row, int col) const = 0; // the text the grid displays
  // xls: cells of such a column that parse as plain numbers are written as numbers
  virtual bool ColumnIsNumeric(int /*col*/) const { return false; }
  // the column's width on screen in pixels, the least a printed page gives it; 0 when not shown
  virtual int ColumnWidth(int /*col*/) const { return 0; }
  // workbooks: the numbers of such a column are ratios, shown as percentages (0.9523 as 95.23%)
  virtual bool ColumnIsPercent(int /*col*/) const { return false; }
};
