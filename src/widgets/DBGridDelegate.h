#pragma once
#include <QStyledItemDelegate>

class TDBGrid;

// Cell editors of the data-aware grid: a drop-down of the pick list where a column has one, a
// line edit elsewhere.
class TDBGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TDBGridDelegate(TDBGrid* grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
  TDBGrid* FGrid;
};
