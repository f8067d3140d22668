/*
 * Keeps titles, per-column numeric flags and rows of cell texts in lists. Titles and cells outside
 * the stored range read as empty text, and numeric flags default to false.
 */
#include "reports/ExportTable.h"

TExportTable::TExportTable(const QStringList& titles) { SetTitles(titles); }

void TExportTable::SetTitles(const QStringList& titles) {
  FTitles = titles;
  // Keeps one flag per title: added columns start as not numeric, and the flags of kept columns
  // stay as they were.
  FNumeric.resize(titles.size(), false);
}

void TExportTable::SetColumnNumeric(int col, bool numeric) {
  if (col >= 0 && col < FNumeric.size()) FNumeric[col] = numeric;
}

void TExportTable::Reserve(int rows) { FRows.reserve(rows); }

void TExportTable::AddRow(const QStringList& cells) { FRows.append(cells); }

int TExportTable::ColumnCount() const { return int(FTitles.size()); }

QString TExportTable::ColumnTitle(int col) const { return FTitles.value(col); }

int TExportTable::RowCount() const { return int(FRows.size()); }

QString TExportTable::CellText(int row, int col) const {
  if (row < 0 || row >= FRows.size()) return {};
  return FRows.at(row).value(col);
}

bool TExportTable::ColumnIsNumeric(int col) const { return FNumeric.value(col, false); }
