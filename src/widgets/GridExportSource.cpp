/*
 * Presents a grid to export writers by mapping export positions to grid columns and rows. The
 * column order and the selected rows are copied once at construction, so later changes to the
 * grid's layout or selection do not affect this source. Cell texts are still read from the grid
 * when asked.
 */
#include "widgets/GridExportSource.h"

#include "widgets/DBGrid.h"
#include "widgets/DataSetTableModel.h"

TGridExportSource::TGridExportSource(TDBGrid* grid) : FGrid(grid), FColumns(grid->ShownColumns()), FRows(grid->SelectedRows()) {}

int TGridExportSource::ColumnCount() const { return int(FColumns.size()); }

QString TGridExportSource::ColumnTitle(int col) const { return FGrid->Column(FColumns.value(col)).Caption(); }

// With no selection every model row is exported, and an export row is the grid row itself.
int TGridExportSource::RowCount() const { return FRows.isEmpty() ? FGrid->DataModel()->rowCount() : int(FRows.size()); }

QString TGridExportSource::CellText(int row, int col) const {
  const int r = FRows.isEmpty() ? row : FRows.value(row);
  return FGrid->CellText(r, FColumns.value(col));
}

bool TGridExportSource::ColumnIsNumeric(int col) const { return FGrid->ColumnIsNumeric(FColumns.value(col)); }
