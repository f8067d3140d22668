/*
 * Computes pay-placement figures from plain stored values. Ranges are kept sorted by grade and
 * found by binary search, departments are indexed on first sight, and staff rows refer to both.
 * Figures turns one employee's amounts into compa-ratio, penetration, band and adjustment.
 * TGroup::Add folds these into totals, which Summary groups by department or grade and Total takes
 * over everyone. Structure compares each range with the previous grade that has one. RangeOf
 * relies on the order that SetRanges establishes.
 */
#include "reports/SalaryAnalysis.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {
// "-0.00" would read as a cut where nothing changed
QString Fixed(double value, int decimals) {
  QString text = QString::number(value, 'f', decimals);
  // When every digit is zero, the count of '0' equals the length minus the sign and the point.
  // Example: -0.001 to 2 places is "-0.00", with 3 zeros in 5 characters, so the sign goes, while
  // "-10.00" keeps it.
  if (text.startsWith('-') && text.count('0') == text.size() - 2) text.remove(0, 1);
  return text;
}
} // namespace

TSalaryAnalysis::TFigures TSalaryAnalysis::Figures(const TRange* range, TAmount original, TAmount result) {
  TFigures f;
  // Has() guarantees Min < Max, so the penetration's divisor is never zero. Example: min 4000, mid
  // 5000, max 6000 and original 4500 give compa 0.9, penetration 0.25 and Inside.
  if (original && range && range->Has()) {
    const double min = *range->Min, mid = *range->Mid, max = *range->Max;
    if (mid != 0) f.Compa = *original / mid;
    f.Penetration = (*original - min) / (max - min); // not clamped: below 0 or above 1 outside the range
    f.Band = *original < min ? TBand::Below : *original > max ? TBand::Above : TBand::Inside;
  }
  if (original && result) {
    f.Adjust = *result - *original;
    if (*original != 0) f.AdjustRate = *f.Adjust / *original;
  }
  return f;
}

void TSalaryAnalysis::TGroup::Add(const TRange* range, const TStaff& staff) {
  ++Count;
  if (staff.Original) Original += *staff.Original;
  if (staff.Result) {
    ++Placed;
    Result += *staff.Result;
    if (staff.Original) PlacedOriginal += *staff.Original;
  }
  const TFigures f = Figures(range, staff.Original, staff.Result);
  // A zero adjustment lands in Cut. Cuts are stored as negative amounts, which is why Net() adds
  // Raise and Cut.
  if (f.Adjust) (*f.Adjust > 0 ? Raise : Cut) += *f.Adjust;
  if (f.Compa) {
    CompaSum += *f.Compa;
    ++CompaCount;
  }
  if (f.Band == TBand::Below) {
    ++Below;
    // Below is only set when a range and an original exist, so both dereferences hold. Example:
    // min 4000 and original 3500 add 500.
    BelowCost += *range->Min - *staff.Original;
  } else if (f.Band == TBand::Above) {
    ++Above;
  }
}

std::optional<double> TSalaryAnalysis::TGroup::AdjustRate() const {
  if (Placed == 0 || PlacedOriginal == 0) return std::nullopt;
  return Net() / PlacedOriginal;
}

std::optional<double> TSalaryAnalysis::TGroup::MeanCompa() const {
  if (CompaCount == 0) return std::nullopt;
  return CompaSum / CompaCount;
}

void TSalaryAnalysis::SetRanges(std::vector<TRange> ranges) {
  // The sort is stable, so among duplicate grades RangeOf finds the one given first.
  std::stable_sort(ranges.begin(), ranges.end(), [](const TRange& a, const TRange& b) { return a.Grade < b.Grade; });
  FRanges = std::move(ranges);
}

int TSalaryAnalysis::DepartmentIndex(qint64 key, const QString& code, const QString& name) {
  const auto found = FDepartmentAt.constFind(key);
  // An existing key keeps the code and name it was first added with.
  if (found != FDepartmentAt.constEnd()) return *found;
  const int index = int(FDepartments.size());
  FDepartments.push_back({key, code, name});
  FDepartmentAt.insert(key, index);
  return index;
}

void TSalaryAnalysis::Clear() {
  FRanges.clear();
  FDepartments.clear();
  FDepartmentAt.clear();
  FStaff.clear();
}

const TSalaryAnalysis::TRange* TSalaryAnalysis::RangeOf(std::optional<int> grade) const {
  if (!grade) return nullptr;
  const auto it = std::lower_bound(FRanges.begin(), FRanges.end(), *grade, [](const TRange& r, int g) { return r.Grade < g; });
  return it != FRanges.end() && it->Grade == *grade ? &*it : nullptr;
}

std::vector<TSalaryAnalysis::TGroup> TSalaryAnalysis::Summary(TGroupBy by) const {
  // group index per department or grade; -1 collects the rows without one
  std::vector<TGroup> groups;
  std::vector<int> order; // the group of each sort key below
  if (by == TGroupBy::Department) {
    std::vector<TGroup> perDept(FDepartments.size());
    TGroup none;
    // A Department index must be below Departments().size(); rows with -1 go to the unnamed group.
    for (const TStaff& s : FStaff) (s.Department >= 0 ? perDept[size_t(s.Department)] : none).Add(RangeOf(s.Grade), s);
    std::vector<int> index(FDepartments.size());
    for (size_t i = 0; i < index.size(); ++i) index[i] = int(i);
    std::sort(index.begin(), index.end(), [this](int a, int b) {
      const TDepartment& x = FDepartments[size_t(a)];
      const TDepartment& y = FDepartments[size_t(b)];
      return std::tie(x.Code, x.Name, x.Key) < std::tie(y.Code, y.Name, y.Key);
    });
    for (int i : index) {
      if (perDept[size_t(i)].Count == 0) continue;
      perDept[size_t(i)].Label = FDepartments[size_t(i)].Name;
      groups.push_back(perDept[size_t(i)]);
    }
    if (none.Count > 0) groups.push_back(none);
    return groups;
  }
  std::map<int, TGroup> perGrade;
  TGroup none;
  // Grades missing from the standard still form a group, counted but without compa or band.
  for (const TStaff& s : FStaff) (s.Grade ? perGrade[*s.Grade] : none).Add(RangeOf(s.Grade), s);
  for (auto& [grade, group] : perGrade) {
    group.Label = QString::number(grade);
    groups.push_back(group);
  }
  if (none.Count > 0) groups.push_back(none);
  return groups;
}

TSalaryAnalysis::TGroup TSalaryAnalysis::Total() const {
  TGroup total;
  total.Label = QStringLiteral("合计");
  for (const TStaff& s : FStaff) total.Add(RangeOf(s.Grade), s);
  return total;
}

std::vector<TSalaryAnalysis::TStructure> TSalaryAnalysis::Structure() const {
  std::vector<TStructure> rows;
  rows.reserve(FRanges.size());
  const TRange* lower = nullptr; // the next lower grade with a range
  for (const TRange& r : FRanges) {
    TStructure s{r.Grade, r.Min, r.Mid, r.Max, {}, {}, {}};
    if (r.Has()) {
      const double min = *r.Min, mid = *r.Mid, max = *r.Max;
      if (min != 0) s.Spread = (max - min) / min;
      if (lower) {
        if (*lower->Mid != 0) s.Progression = mid / *lower->Mid - 1;
        // Example: a lower max of 5500 against this range of 5000 to 7000 gives an overlap of 500
        // / 2000 = 0.25; ranges that don't overlap give 0.
        s.Overlap = std::max(0.0, *lower->Max - min) / (max - min);
      }
      // Grades without a range get no ratios and never become the lower grade of the next one.
      lower = &r;
    }
    rows.push_back(s);
  }
  return rows;
}

QString TSalaryAnalysis::AmountText(TAmount value) { return value ? Fixed(*value, 2) : QString(); }

QString TSalaryAnalysis::RatioText(std::optional<double> value) { return value ? Fixed(*value, 4) : QString(); }

QString TSalaryAnalysis::BandText(TBand band) {
  switch (band) {
  case TBand::Below:
    return QStringLiteral("低于带宽");
  case TBand::Above:
    return QStringLiteral("高于带宽");
  case TBand::Inside:
    return QStringLiteral("带宽内");
  case TBand::None:
    break;
  }
  return QString();
}
