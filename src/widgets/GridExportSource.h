#pragma once
#include "core/IExportSource.h"

#include <QList>

class TDBGrid;

// A data grid as the export writers read it: its visible columns in screen order with their
// titles, and the texts it shows for the selected rows (all rows when none are selected).
class TGridExportSource : public IExportSource {
public:
  explicit TGridExportSource(TDBGrid* grid);
  int ColumnCount() const override;
  QString ColumnTitle(int col) const override;
  int RowCount() const override;
  QString CellText(int row, int col) const override;
  bool ColumnIsNumeric(int col) const override;

private:
  TDBGrid* FGrid;
  QList<int> FColumns; // grid columns in screen order
  QList<int> FRows;    // grid rows; empty means all
};
