#pragma once
#include <QAbstractTableModel>
#include <vector>

// The cells of a plain string grid, row 0.. and column 0.. including the fixed ones.
class TStringGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TStringGridModel(QObject* parent = nullptr);

  void SetSize(int columns, int rows);
  void SetFixed(int fixedColumns, int fixedRows);
  int FixedColumns() const;
  int FixedRows() const;
  QString Cell(int column, int row) const;
  void SetCell(int column, int row, const QString& text);
  bool Editing = false; // cells outside the fixed rows and columns can be typed into
  Qt::Alignment CellAlignment = Qt::AlignRight | Qt::AlignVCenter;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  bool IsFixed(int column, int row) const;
  int FCols = 0;
  int FRows = 0;
  int FFixedCols = 0;
  int FFixedRows = 0;
  std::vector<QString> FCells; // row-major
};
