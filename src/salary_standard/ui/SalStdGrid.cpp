/*
 * Lets the dialog write an open cell editor's text into the grid before the grid's cells are read.
 */
#include "salary_standard/ui/SalStdGrid.h"

TSalStdGrid::TSalStdGrid(QWidget* parent) : TStringGrid(parent) {}

void TSalStdGrid::PostEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}
