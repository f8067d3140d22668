/*
 * A plain text grid. TStringGrid is a QTableView over its own TStringGridModel, and it hands the
 * size, the fixed rows and columns, the cells and the edit flag to that model. Both headers are
 * hidden, so titles have to be fixed cells of the model. The view itself adds layout settings and
 * an Enter key that walks across cells.
 */
#include "widgets/StringGrid.h"

#include "widgets/StringGridModel.h"

#include <QHeaderView>
#include <QKeyEvent>

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent) {
  FModel = new TStringGridModel(this);
  setModel(FModel);
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  // Rows keep their set heights and change only through SetDefaultRowHeight and SetRowHeight.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Any typed key starts editing the current cell.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
}

void TStringGrid::SetSize(int columns, int rows) { FModel->SetSize(columns, rows); }
int TStringGrid::ColCount() const { return FModel->columnCount(); }
int TStringGrid::RowCount() const { return FModel->rowCount(); }
void TStringGrid::SetFixed(int fixedColumns, int fixedRows) { FModel->SetFixed(fixedColumns, fixedRows); }
QString TStringGrid::Cell(int column, int row) const { return FModel->Cell(column, row); }
void TStringGrid::SetCell(int column, int row, const QString& text) { FModel->SetCell(column, row, text); }

void TStringGrid::SetEditing(bool editing) {
  FModel->Editing = editing;
  // Assigning the model's Editing field emits no model signal, so the view is repainted here.
  viewport()->update();
}

bool TStringGrid::Editing() const { return FModel->Editing; }
void TStringGrid::SetColWidth(int column, int width) { setColumnWidth(column, width); }
void TStringGrid::SetDefaultRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }
void TStringGrid::SetRowHeight(int row, int height) { setRowHeight(row, height); }
TStringGridModel* TStringGrid::GridModel() const { return FModel; }

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  // Enter moves on to the next cell, as in the data grids
  if (state() != QAbstractItemView::EditingState && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    const QModelIndex cur = currentIndex();
    if (cur.isValid()) {
      // Enter moves one cell right. From the last column it wraps to the first non-fixed column of
      // the next row, so with 5 columns and 1 fixed, row 2 column 4 goes to row 3 column 1. At the
      // last cell it stays put.
      if (cur.column() + 1 < ColCount())
        setCurrentIndex(FModel->index(cur.row(), cur.column() + 1));
      else if (cur.row() + 1 < RowCount())
        setCurrentIndex(FModel->index(cur.row() + 1, FModel->FixedColumns()));
    }
    // Enter is consumed even without a current cell, so outside editing the base class never sees
    // it.
    return;
  }
  QTableView::keyPressEvent(event);
}
