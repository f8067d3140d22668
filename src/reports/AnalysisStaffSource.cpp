/*
 * Shows each staff row of a TSalaryAnalysis as a row of fifteen text columns. SetFilter builds
 * FRows, a list of indices into the analysis's staff, and StaffAt maps a shown row through it;
 * with All the row number is used as the index directly. CellText fills the columns in three
 * stages: the staff row's own values, then the range looked up by grade, then the figures derived
 * from that range and the two amounts. The source holds only a reference, so the analysis must
 * outlive it, and SetFilter must run again whenever the analysis's staff change.
 */
#include "reports/AnalysisStaffSource.h"

namespace {
enum TColumn { cCode, cName, cDept, cPos, cGrade, cOriginal, cResult, cMin, cMid, cMax, cCompa, cPenetration, cBand, cAdjust, cAdjustRate, cCount };
} // namespace

TAnalysisStaffSource::TAnalysisStaffSource(const TSalaryAnalysis& analysis) : FAnalysis(analysis) {}

QStringList TAnalysisStaffSource::Titles() {
  return {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("部门"),     QStringLiteral("岗位"),       QStringLiteral("职级"),
          QStringLiteral("原薪资"),   QStringLiteral("套档薪资"), QStringLiteral("最小值"),   QStringLiteral("中位值"),     QStringLiteral("最大值"),
          QStringLiteral("比较比率"), QStringLiteral("带宽渗透率"), QStringLiteral("带宽位置"), QStringLiteral("调整额"), QStringLiteral("调整幅度")};
}

// The filter is applied once, here, and not per cell. For example, with five staff of whom indices
// 1 and 3 fall below their band, Below gives FRows {1,3} and RowCount 2, and row 1 shows staff[3].
// Unplaced means the staff row has no Result amount.
void TAnalysisStaffSource::SetFilter(TFilter filter) {
  FFilter = filter;
  FRows.clear();
  if (filter == TFilter::All) return;
  const std::vector<TSalaryAnalysis::TStaff>& staff = FAnalysis.Staff();
  for (size_t i = 0; i < staff.size(); ++i) {
    const TSalaryAnalysis::TStaff& s = staff[i];
    bool shown = false;
    if (filter == TFilter::Unplaced) {
      shown = !s.Result;
    } else {
      const TSalaryAnalysis::TBand band = FAnalysis.FiguresOf(s).Band;
      shown = (filter == TFilter::Below && band == TSalaryAnalysis::TBand::Below) || (filter == TFilter::Above && band == TSalaryAnalysis::TBand::Above) ||
              (filter == TFilter::Inside && band == TSalaryAnalysis::TBand::Inside);
    }
    if (shown) FRows.push_back(int(i));
  }
}

// StaffAt does no range check of its own; CellText checks the row first.
const TSalaryAnalysis::TStaff& TAnalysisStaffSource::StaffAt(int row) const {
  return FAnalysis.Staff()[size_t(FFilter == TFilter::All ? row : FRows[size_t(row)])];
}

TSalaryAnalysis::TBand TAnalysisStaffSource::BandAt(int row) const { return FAnalysis.FiguresOf(StaffAt(row)).Band; }

int TAnalysisStaffSource::ColumnCount() const { return cCount; }

QString TAnalysisStaffSource::ColumnTitle(int col) const { return Titles().value(col); }

int TAnalysisStaffSource::RowCount() const { return int(FFilter == TFilter::All ? FAnalysis.Staff().size() : FRows.size()); }

QString TAnalysisStaffSource::CellText(int row, int col) const {
  if (row < 0 || row >= RowCount()) return QString();
  const TSalaryAnalysis::TStaff& s = StaffAt(row);
  switch (col) {
  case cCode:
    return s.Code;
  case cName:
    return s.Name;
  case cDept:
    // A negative department index gives an empty cell instead of indexing the department list.
    return s.Department >= 0 ? FAnalysis.Departments()[size_t(s.Department)].Name : QString();
  case cPos:
    return s.Position;
  case cGrade:
    return s.Grade ? QString::number(*s.Grade) : QString();
  case cOriginal:
    return TSalaryAnalysis::AmountText(s.Original);
  case cResult:
    return TSalaryAnalysis::AmountText(s.Result);
  default:
    break;
  }
  // When a staff row has no grade, or its grade has no range, range is null. The three range
  // columns are then empty, and Figures receives null for the derived columns.
  const TSalaryAnalysis::TRange* range = FAnalysis.RangeOf(s.Grade);
  switch (col) {
  case cMin:
    return range ? TSalaryAnalysis::AmountText(range->Min) : QString();
  case cMid:
    return range ? TSalaryAnalysis::AmountText(range->Mid) : QString();
  case cMax:
    return range ? TSalaryAnalysis::AmountText(range->Max) : QString();
  default:
    break;
  }
  const TSalaryAnalysis::TFigures f = TSalaryAnalysis::Figures(range, s.Original, s.Result);
  switch (col) {
  case cCompa:
    return TSalaryAnalysis::RatioText(f.Compa);
  case cPenetration:
    return TSalaryAnalysis::RatioText(f.Penetration);
  case cBand:
    return TSalaryAnalysis::BandText(f.Band);
  case cAdjust:
    return TSalaryAnalysis::AmountText(f.Adjust);
  case cAdjustRate:
    return TSalaryAnalysis::RatioText(f.AdjustRate);
  default:
    return QString();
  }
}

// Code, name, department, position and the band text are treated as text; grade and every amount
// or ratio column after it are numeric.
bool TAnalysisStaffSource::ColumnIsNumeric(int col) const { return col >= cGrade && col < cCount && col != cBand; }

bool TAnalysisStaffSource::ColumnIsPercent(int col) const { return col == cCompa || col == cPenetration || col == cAdjustRate; }
