#pragma once
#include "core/IExportSource.h"
#include "reports/SalaryAnalysis.h"

#include <QStringList>
#include <vector>

// The structure table of an analysis: every grade of the salary standard, ascending, with its
// range, spread, midpoint progression and overlap with the next lower grade.
class TAnalysisStructureSource : public IExportSource {
public:
  explicit TAnalysisStructureSource(const TSalaryAnalysis& analysis);
  static QStringList Titles();
  const std::vector<TSalaryAnalysis::TStructure>& Rows() const { return FRows; }

  int ColumnCount() const override;
  QString ColumnTitle(int col) const override;
  int RowCount() const override;
  QString CellText(int row, int col) const override;
  bool ColumnIsNumeric(int col) const override;
  bool ColumnIsPercent(int col) const override;

private:
  std::vector<TSalaryAnalysis::TStructure> FRows;
};
