#pragma once
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The consultant's analysis of a project's placement: every matched employee against the range
// of the position's grade (compa-ratio, range penetration, below or above the range), the cost
// of the new structure per group, and the soundness of the ranges themselves. It holds plain
// values only; the data module fills it from the database and the export sources read it.
class TSalaryAnalysis {
public:
  using TAmount = std::optional<double>;

  // A grade's range: the amounts at step 1, at the centre step and at the last step.
  struct TRange {
    int Grade = 0;
    TAmount Min, Mid, Max;
    bool Has() const { return Min && Mid && Max && *Min < *Max; }
  };
  // A department staff rows are matched to, as the summary names and orders it.
  struct TDepartment {
    qint64 Key = 0; // 0: a row matched to a position without a department
    QString Code;
    QString Name;
  };
  // One staff row matched to a position.
  struct TStaff {
    QString Code, Name, Position;
    int Department = -1;        // index into Departments(), -1 for none
    std::optional<int> Grade;   // the position's grade
    TAmount Original;           // compute_salary
    TAmount Result;             // result_salary, empty while not placed
  };
  enum class TBand { None, Below, Inside, Above };
  // What the analysis says of one employee.
  struct TFigures {
    std::optional<double> Compa, Penetration;
    TBand Band = TBand::None;
    TAmount Adjust;                    // result - original, when placed
    std::optional<double> AdjustRate;  // adjust / original
  };
  static TFigures Figures(const TRange* range, TAmount original, TAmount result);

  // The totals of a group of staff rows (a department, a grade, or all).
  struct TGroup {
    QString Label;
    int Count = 0, Placed = 0;
    double Original = 0, Result = 0, Raise = 0, Cut = 0;
    double PlacedOriginal = 0; // the base of the group's adjustment rate
    double CompaSum = 0;
    int CompaCount = 0, Below = 0, Above = 0;
    double BelowCost = 0; // what bringing everyone below the range to its minimum costs
    void Add(const TRange* range, const TStaff& staff);
    double Net() const { return Raise + Cut; }
    std::optional<double> AdjustRate() const;
    std::optional<double> MeanCompa() const;
  };
  // A grade's range and how it stands to the next lower grade with a range.
  struct TStructure {
    int Grade = 0;
    TAmount Min, Mid, Max;
    std::optional<double> Spread, Progression, Overlap;
  };
  enum class TGroupBy { Department, Grade };

  // The grades of the standard in any order; kept ascending.
  void SetRanges(std::vector<TRange> ranges);
  const std::vector<TRange>& Ranges() const { return FRanges; }
  // The department's index for a key, added on first sight.
  int DepartmentIndex(qint64 key, const QString& code, const QString& name);
  const std::vector<TDepartment>& Departments() const { return FDepartments; }
  void ReserveStaff(size_t count) { FStaff.reserve(count); }
  void AddStaff(TStaff staff) { FStaff.push_back(std::move(staff)); }
  const std::vector<TStaff>& Staff() const { return FStaff; }
  void Clear();

  // The range of a grade; null when the standard has no such grade.
  const TRange* RangeOf(std::optional<int> grade) const;
  TFigures FiguresOf(const TStaff& staff) const { return Figures(RangeOf(staff.Grade), staff.Original, staff.Result); }
  // Departments by code then name, grades ascending; rows without one form a last, unnamed group.
  std::vector<TGroup> Summary(TGroupBy by) const;
  TGroup Total() const; // labelled "合计"
  // Every grade of the standard, ascending; the ratios blank where there is no range.
  std::vector<TStructure> Structure() const;

  // The plain texts of the command line and the files: amounts to 2 decimals, ratios to 4
  // places, "." as the point and no grouping; an empty value reads empty.
  static QString AmountText(TAmount value);
  static QString RatioText(std::optional<double> value);
  static QString BandText(TBand band);

private:
  std::vector<TRange> FRanges;
  std::vector<TDepartment> FDepartments;
  QHash<qint64, int> FDepartmentAt;
  std::vector<TStaff> FStaff;
};
