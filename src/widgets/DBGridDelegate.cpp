/*
 * Supplies the grid's cell editors. A column with a pick list gets an editable combo box that
 * offers the list with substring completion, and any other column gets QStyledItemDelegate's
 * default editor. Each editor starts from the model's EditRole text, which is the cell's display
 * text. The text goes back through setData only when it differs, so an untouched cell never
 * reaches the grid's StoreCell.
 */
#include "widgets/DBGridDelegate.h"

#include "widgets/DBGrid.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

TDBGridDelegate::TDBGridDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

QWidget* TDBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const TDBGridColumn& column = FGrid->Column(index.column());
  // A column without pick items gets the standard editor for the string EditRole value.
  if (column.PickList().isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("PickListEditor"));
  combo->setEditable(true); // the list is offered; what is typed is checked by the column's handler
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(column.PickList());
  combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
  combo->completer()->setFilterMode(Qt::MatchContains);
  return combo;
}

void TDBGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const QString text = index.data(Qt::EditRole).toString();
    // findText gives -1 when the cell's text is not in the list, and setCurrentIndex(-1) then
    // clears the selection. setEditText restores the text in both cases, so a value outside the
    // list stays visible.
    const int i = combo->findText(text);
    combo->setCurrentIndex(i);
    combo->setEditText(text);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TDBGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // Comparing with the shown text skips the store when the drop-down was only opened and closed.
    if (combo->currentText() != index.data(Qt::EditRole).toString()) model->setData(index, combo->currentText(), Qt::EditRole);
    return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    // leaving a cell untouched must not put the row into edit mode
    if (edit->text() != index.data(Qt::EditRole).toString()) model->setData(index, edit->text(), Qt::EditRole);
    return;
  }
  // Editors other than these two fall back to the base class, which writes without comparing.
  QStyledItemDelegate::setModelData(editor, model, index);
}
