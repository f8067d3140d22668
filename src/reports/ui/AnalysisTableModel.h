#pragma once
#include "core/IExportSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>

// Shows an analysis table in a view: the texts of its export source, ratios as percentages
// ("0.9523" as "95.23%"), numbers right-aligned, and a row colour where the window asks for one.
// As an export source it gives what the view shows, for the printout.
class TAnalysisTableModel : public QAbstractTableModel, public IExportSource {
  Q_OBJECT
public:
  explicit TAnalysisTableModel(QObject* parent = nullptr);

  // The table shown (null: none) and the rows of it shown here, from first, count -1 for the rest.
  void SetSource(const IExportSource* source, int first = 0, int count = -1);
  const IExportSource* Source() const { return FSource; }
  // The background and text colours of a source row; invalid colours leave the view's own.
  std::function<QPair<QColor, QColor>(int sourceRow)> RowColours;
  // Repaints after the source's rows changed (a new filter).
  void Reload();

  // The text a cell shows: a ratio as a percentage with two decimals.
  static QString ShownText(const QString& text, bool percent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  int ColumnCount() const override;
  QString ColumnTitle(int col) const override;
  int RowCount() const override;
  QString CellText(int row, int col) const override;
  bool ColumnIsNumeric(int col) const override;

private:
  const IExportSource* FSource = nullptr;
  int FFirst = 0;
  int FCount = -1;
};
