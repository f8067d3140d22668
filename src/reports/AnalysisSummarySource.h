#pragma once
#include "core/IExportSource.h"
#include "reports/SalaryAnalysis.h"

#include <QStringList>
#include <vector>

// The summary table of an analysis: one row per department or per grade, then the 合计 row over
// all matched staff. The figures are taken when the table is built.
class TAnalysisSummarySource : public IExportSource {
public:
  TAnalysisSummarySource(const TSalaryAnalysis& analysis, TSalaryAnalysis::TGroupBy by);
  static QStringList Titles(TSalaryAnalysis::TGroupBy by);

  TSalaryAnalysis::TGroupBy GroupBy() const { return FBy; }
  const TSalaryAnalysis::TGroup& Total() const { return FTotal; }
  bool IsTotalRow(int row) const { return row == int(FGroups.size()); }

  int ColumnCount() const override;
  QString ColumnTitle(int col) const override;
  int RowCount() const override;
  QString CellText(int row, int col) const override;
  bool ColumnIsNumeric(int col) const override;
  bool ColumnIsPercent(int col) const override;

private:
  TSalaryAnalysis::TGroupBy FBy;
  std::vector<TSalaryAnalysis::TGroup> FGroups;
  TSalaryAnalysis::TGroup FTotal;
};
