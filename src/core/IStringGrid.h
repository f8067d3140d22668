#pragma once
#include <QString>

// What the matrix and salary-standard operations need of a plain string grid.
class IStringGrid {
public:
  virtual ~IStringGrid() = default;
  virtual void SetSize(int columns, int rows) = 0;
  virtual int ColCount() const = 0;
  virtual int RowCount() const = 0;
  virtual void SetFixed(int fixedColumns, int fixedRows) = 0;
  virtual QString Cell(int column, int row) const = 0;
  virtual void SetCell(int column, int row, const QString& text) = 0;
};
