#pragma once
#include "core/IExportSource.h"

#include <QList>
#include <QString>
#include <QStringList>

// An export source held in memory: the command line and the tests fill it row by row.
class TExportTable : public IExportSource {
public:
  TExportTable() = default;
  explicit TExportTable(const QStringList& titles);

  void SetTitles(const QStringList& titles);
  void SetColumnNumeric(int col, bool numeric);
  void Reserve(int rows);
  // Rows shorter than the title row read as empty cells; longer ones keep their extra texts unseen.
  void AddRow(const QStringList& cells);

  int ColumnCount() const override;
  QString ColumnTitle(int col) const override;
  int RowCount() const override;
  QString CellText(int row, int col) const override;
  bool ColumnIsNumeric(int col) const override;

private:
  QStringList FTitles;
  QList<bool> FNumeric;
  QList<QStringList> FRows;
};
