#include "widgets/GridExportSource.h"

#include "core/DataSet.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetTableModel.h"

#include <QHeaderView>

TGridExportSource::TGridExportSource(TDBGrid* grid) : FGrid(grid) {
  QHeaderView* header = grid->horizontalHeader();
  for (int v = 0; v < grid->ColumnCount(); ++v) {
    const int logical = header->logicalIndex(v);
    if (!grid->isColumnHidden(logical)) FColumns << logical;
  }
  FRows = grid->SelectedRows();
}

int TGridExportSource::ColumnCount() const { return int(FColumns.size()); }

QString TGridExportSource::ColumnTitle(int col) const { return FGrid->Column(FColumns.value(col)).Caption(); }

int TGridExportSource::RowCount() const { return FRows.isEmpty() ? FGrid->DataModel()->rowCount() : int(FRows.size()); }

QString TGridExportSource::CellText(int row, int col) const {
  const int r = FRows.isEmpty() ? row : FRows.value(row);
  return FGrid->CellText(r, FColumns.value(col));
}

bool TGridExportSource::ColumnIsNumeric(int col) const {
  const int c = FColumns.value(col);
  if (FGrid->Column(c).HasKeys()) return false;
  const int f = FGrid->DataModel()->FieldIndexOf(c);
  if (f < 0 || !FGrid->DataSet()) return false;
  const TFieldType t = FGrid->DataSet()->FieldDef(f).Type;
  return t == TFieldType::ftInteger || t == TFieldType::ftFloat;
}
