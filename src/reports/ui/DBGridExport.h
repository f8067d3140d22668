#pragma once
#include "core/IExportGrid.h"

#include <QList>

class TDBGrid;

// A data grid as the export and the print read it: its visible columns in screen order with
// their titles and widths, and the texts it shows for every row (the export selects all rows
// before it reads, and the print always takes them all).
class TDBGridExport : public IExportGrid {
public:
  explicit TDBGridExport(TDBGrid* grid);

  int ColumnCount() const override;
  QString ColumnTitle(int col) const override;
  int RowCount() const override;
  QString CellText(int row, int col) const override;
  bool ColumnIsNumeric(int col) const override;
  int ColumnWidth(int col) const override; // on screen, in pixels
  QList<int> ColumnWidths() const;

  void SetFocus() override;
  void SelectAllRows() override;
  void ClearSelectedRows() override;

private:
  void ReadColumns();
  TDBGrid* FGrid;
  QList<int> FColumns; // grid columns in screen order
};
