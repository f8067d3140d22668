#pragma once
#include "core/IStringGrid.h"

#include <QTableView>

class TStringGridModel;

// A plain grid of texts with fixed header rows and columns drawn in the header colour, as the
// matrix and the salary standard table use it. Row 0 and column 0 are ordinary cells here, so
// the header texts are written with SetCell like any other.
class TStringGrid : public QTableView, public IStringGrid {
  Q_OBJECT
public:
  explicit TStringGrid(QWidget* parent = nullptr);

  void SetSize(int columns, int rows) override;
  int ColCount() const override;
  int RowCount() const override;
  void SetFixed(int fixedColumns, int fixedRows) override;
  QString Cell(int column, int row) const override;
  void SetCell(int column, int row, const QString& text) override;

  void SetEditing(bool editing);
  bool Editing() const;
  void SetColWidth(int column, int width);
  void SetDefaultRowHeight(int height);
  void SetRowHeight(int row, int height);
  TStringGridModel* GridModel() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  TStringGridModel* FModel;
};
