/*
 * Serves the analysis summary grouped by department or by grade. The groups and the total are
 * copied when the source is built, and the total comes after the last group as the final row. Net,
 * adjustment rate and mean compa ratio are computed by the group itself each time a cell is asked
 * for.
 */
#include "reports/AnalysisSummarySource.h"

namespace {
enum TColumn { cLabel, cCount, cPlaced, cOriginal, cResult, cRaise, cCut, cNet, cRate, cCompa, cBelow, cAbove, cBelowCost, cColumns };
} // namespace

TAnalysisSummarySource::TAnalysisSummarySource(const TSalaryAnalysis& analysis, TSalaryAnalysis::TGroupBy by)
    : FBy(by), FGroups(analysis.Summary(by)), FTotal(analysis.Total()) {}

QStringList TAnalysisSummarySource::Titles(TSalaryAnalysis::TGroupBy by) {
  // Only the first title depends on the grouping; the other twelve are the same for both.
  return {by == TSalaryAnalysis::TGroupBy::Grade ? QStringLiteral("职级") : QStringLiteral("部门"),
          QStringLiteral("人数"),
          QStringLiteral("已套档人数"),
          QStringLiteral("原薪资总额"),
          QStringLiteral("套档薪资总额"),
          QStringLiteral("增资总额"),
          QStringLiteral("减资总额"),
          QStringLiteral("净调整额"),
          QStringLiteral("调整幅度"),
          QStringLiteral("平均比较比率"),
          QStringLiteral("低于带宽人数"),
          QStringLiteral("高于带宽人数"),
          QStringLiteral("补足最小值成本")};
}

int TAnalysisSummarySource::ColumnCount() const { return cColumns; }

QString TAnalysisSummarySource::ColumnTitle(int col) const { return Titles(FBy).value(col); }

// The extra row is the total. With three departments, rows 0 to 2 are the departments and row 3 is
// 合计.
int TAnalysisSummarySource::RowCount() const { return int(FGroups.size()) + 1; }

QString TAnalysisSummarySource::CellText(int row, int col) const {
  if (row < 0 || row >= RowCount()) return QString();
  // IsTotalRow is true only for the row after the last group, so every other valid row indexes
  // FGroups.
  const TSalaryAnalysis::TGroup& g = IsTotalRow(row) ? FTotal : FGroups[size_t(row)];
  switch (col) {
  case cLabel:
    return g.Label;
  case cCount:
    return QString::number(g.Count);
  case cPlaced:
    return QString::number(g.Placed);
  case cOriginal:
    return TSalaryAnalysis::AmountText(g.Original);
  case cResult:
    return TSalaryAnalysis::AmountText(g.Result);
  case cRaise:
    return TSalaryAnalysis::AmountText(g.Raise);
  case cCut:
    return TSalaryAnalysis::AmountText(g.Cut);
  case cNet:
    return TSalaryAnalysis::AmountText(g.Net());
  case cRate:
    return TSalaryAnalysis::RatioText(g.AdjustRate());
  case cCompa:
    return TSalaryAnalysis::RatioText(g.MeanCompa());
  case cBelow:
    return QString::number(g.Below);
  case cAbove:
    return QString::number(g.Above);
  case cBelowCost:
    return TSalaryAnalysis::AmountText(g.BelowCost);
  default:
    return QString();
  }
}

// a grade is a number too; a department's name stays text whatever it looks like
bool TAnalysisSummarySource::ColumnIsNumeric(int col) const {
  return (col > cLabel && col < cColumns) || (col == cLabel && FBy == TSalaryAnalysis::TGroupBy::Grade);
}

bool TAnalysisSummarySource::ColumnIsPercent(int col) const { return col == cRate || col == cCompa; }
