/*
 * Presents a TDBGrid as an IExportGrid by mapping export column numbers onto the grid's shown
 * columns. The map is read at construction and again on SelectAllRows. Titles, texts, numeric
 * flags and widths all go through it, while rows are the data model's rows unchanged.
 */
#include "reports/ui/DBGridExport.h"

#include "widgets/DBGrid.h"
#include "widgets/DataSetTableModel.h"

TDBGridExport::TDBGridExport(TDBGrid* grid) : FGrid(grid) { ReadColumns(); }

void TDBGridExport::ReadColumns() { FColumns = FGrid->ShownColumns(); }

int TDBGridExport::ColumnCount() const { return int(FColumns.size()); }

// QList::value yields 0 for an out-of-range col, so such a call reads grid column 0.
QString TDBGridExport::ColumnTitle(int col) const { return FGrid->Column(FColumns.value(col)).Caption(); }

int TDBGridExport::RowCount() const { return FGrid->DataModel()->rowCount(); }

QString TDBGridExport::CellText(int row, int col) const { return FGrid->CellText(row, FColumns.value(col)); }

bool TDBGridExport::ColumnIsNumeric(int col) const { return FGrid->ColumnIsNumeric(FColumns.value(col)); }

int TDBGridExport::ColumnWidth(int col) const { return FGrid->columnWidth(FColumns.value(col)); }

// The widths follow export order, so they line up with ColumnTitle and CellText.
QList<int> TDBGridExport::ColumnWidths() const {
  QList<int> widths;
  for (int c = 0; c < ColumnCount(); ++c) widths << ColumnWidth(c);
  return widths;
}

void TDBGridExport::SetFocus() { FGrid->setFocus(); }

void TDBGridExport::SelectAllRows() {
  ReadColumns(); // the user may have moved or resized columns since
  FGrid->SelectAllRows();
}

void TDBGridExport::ClearSelectedRows() { FGrid->ClearSelectedRows(); }
