#pragma once
#include "core/DataSet.h"

#include <QAbstractTableModel>
#include <vector>

class TDBGrid;

// Shows a data set in a grid without copying it: every cell is read on demand through
// TDataSet::RowValue, so a grid over 100,000 rows costs only the rows on screen. Changes of the
// data set arrive through IDataSetObserver and are passed on as model signals.
class TDataSetTableModel : public QAbstractTableModel, public IDataSetObserver {
  Q_OBJECT
public:
  explicit TDataSetTableModel(TDBGrid* grid);
  ~TDataSetTableModel() override;

  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const;
  int FieldIndexOf(int column) const; // -1 when the column's field is absent
  void ColumnsChanged();              // the grid's column definitions were changed
  QString DisplayText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  void DataSetChanged(TDataSet* dataSet, TDataEvent event, int row) override;

signals:
  void CurrentRowMoved(int row);

private:
  void MapFields();
  TDBGrid* FGrid;
  TDataSet* FDataSet = nullptr;
  std::vector<int> FFieldIndex; // column → field index of the data set
  int FRows = 0;                // the row count the view was last told
};
