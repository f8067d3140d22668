/*
 * Serves the analysis's grade structure as a seven-column table of texts. The rows are copied from
 * Structure() when the source is built, so later changes to the analysis do not show here.
 */
#include "reports/AnalysisStructureSource.h"

namespace {
enum TColumn { cGrade, cMin, cMid, cMax, cSpread, cProgression, cOverlap, cColumns };
} // namespace

TAnalysisStructureSource::TAnalysisStructureSource(const TSalaryAnalysis& analysis) : FRows(analysis.Structure()) {}

QStringList TAnalysisStructureSource::Titles() {
  return {QStringLiteral("职级"),     QStringLiteral("最小值"),     QStringLiteral("中位值"),        QStringLiteral("最大值"),
          QStringLiteral("带宽宽度"), QStringLiteral("中位值级差"), QStringLiteral("与上一级重叠度")};
}

int TAnalysisStructureSource::ColumnCount() const { return cColumns; }

QString TAnalysisStructureSource::ColumnTitle(int col) const { return Titles().value(col); }

int TAnalysisStructureSource::RowCount() const { return int(FRows.size()); }

QString TAnalysisStructureSource::CellText(int row, int col) const {
  if (row < 0 || row >= RowCount()) return QString();
  const TSalaryAnalysis::TStructure& s = FRows[size_t(row)];
  switch (col) {
  case cGrade:
    return QString::number(s.Grade);
  case cMin:
    return TSalaryAnalysis::AmountText(s.Min);
  case cMid:
    return TSalaryAnalysis::AmountText(s.Mid);
  case cMax:
    return TSalaryAnalysis::AmountText(s.Max);
  case cSpread:
    return TSalaryAnalysis::RatioText(s.Spread);
  case cProgression:
    return TSalaryAnalysis::RatioText(s.Progression);
  case cOverlap:
    return TSalaryAnalysis::RatioText(s.Overlap);
  default:
    return QString();
  }
}

// Every column is numeric, the grade included.
bool TAnalysisStructureSource::ColumnIsNumeric(int col) const { return col >= 0 && col < cColumns; }

// Spread, progression and overlap, the last three columns, are the percentages.
bool TAnalysisStructureSource::ColumnIsPercent(int col) const { return col >= cSpread && col < cColumns; }
