#include "reports/ui/DBGridExport.h"

#include "core/DataSet.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetTableModel.h"

#include <QHeaderView>

TDBGridExport::TDBGridExport(TDBGrid* grid) : FGrid(grid) { ReadColumns(); }

void TDBGridExport::ReadColumns() {
  FColumns.clear();
  const QHeaderView* header = FGrid->horizontalHeader();
  for (int v = 0; v < FGrid->ColumnCount(); ++v) {
    const int logical = header->logicalIndex(v);
    if (logical >= 0 && !FGrid->isColumnHidden(logical) && FGrid->Column(logical).Visible) FColumns << logical;
  }
}

int TDBGridExport::ColumnCount() const { return int(FColumns.size()); }

QString TDBGridExport::ColumnTitle(int col) const { return FGrid->Column(FColumns.value(col)).Caption(); }

int TDBGridExport::RowCount() const { return FGrid->DataModel()->rowCount(); }

QString TDBGridExport::CellText(int row, int col) const { return FGrid->CellText(row, FColumns.value(col)); }

bool TDBGridExport::ColumnIsNumeric(int col) const {
  const int c = FColumns.value(col);
  if (FGrid->Column(c).HasKeys()) return false;
  const int f = FGrid->DataModel()->FieldIndexOf(c);
  if (f < 0 || !FGrid->DataSet()) return false;
  const TFieldType t = FGrid->DataSet()->FieldDef(f).Type;
  return t == TFieldType::ftInteger || t == TFieldType::ftFloat;
}

int TDBGridExport::ColumnWidth(int col) const { return FGrid->columnWidth(FColumns.value(col)); }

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
