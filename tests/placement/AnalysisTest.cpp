// The consultant's analysis: the definitions one by one, then a small project worked out by hand
// and read back through the three tables the command line and the window share.
#include "reports/AnalysisStaffSource.h"
#include "reports/AnalysisStructureSource.h"
#include "reports/AnalysisSummarySource.h"
#include "reports/SalaryAnalysis.h"

#include "PlacementFixture.h"

#include <optional>

namespace {
using TA = TSalaryAnalysis;
using TBand = TSalaryAnalysis::TBand;
// An empty optional stands for every absent salary or step.
const std::optional<double> kNone;

// Every row of a table, cells joined by ",", rows by "\n".
QString TableText(const IExportSource& source) {
  QStringList rows;
  QStringList titles;
  // The first line holds the column titles, followed by one line per row as given by CellText.
  for (int c = 0; c < source.ColumnCount(); ++c) titles << source.ColumnTitle(c);
  rows << titles.join(',');
  for (int r = 0; r < source.RowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < source.ColumnCount(); ++c) cells << source.CellText(r, c);
    rows << cells.join(',');
  }
  return rows.join('\n');
}

TEST(AnalysisDefinitions, EmployeeFigures) {
  // A TRange holds the grade, then min, mid and max.
  const TA::TRange range{50, 1000.0, 1200.0, 1400.0};
  const TA::TRange flat{51, 1500.0, 1500.0, 1500.0};     // min == max: no range
  const TA::TRange noMax{52, 1000.0, 1200.0, kNone};      // the last step not stored: no range
  struct TCase {
    const char* What;
    const TA::TRange* Range;
    std::optional<double> Original, Result;
    const char *Compa, *Penetration;
    TBand Band;
    const char *Adjust, *Rate;
  };
  // Compa is original / mid and penetration is (original - min) / (max - min). The band comes from
  // penetration, with both edges inside. Adjustment is result - original, and the rate is that
  // divided by original, so 1500 to 1450 gives -50 / 1500 = -0.0333. An absent figure renders as
  // empty text.
  const TCase cases[] = {
      {"below the range: penetration under 0", &range, 900.0, 1000.0, "0.7500", "-0.2500", TBand::Below, "100.00", "0.1111"},
      {"above the range: penetration over 1", &range, 1500.0, 1450.0, "1.2500", "1.2500", TBand::Above, "-50.00", "-0.0333"},
      {"at the minimum is inside", &range, 1000.0, 1000.0, "0.8333", "0.0000", TBand::Inside, "0.00", "0.0000"},
      {"at the maximum is inside", &range, 1400.0, 1400.0, "1.1667", "1.0000", TBand::Inside, "0.00", "0.0000"},
      {"not placed: no adjustment", &range, 1200.0, kNone, "1.0000", "0.5000", TBand::Inside, "", ""},
      {"a grade with min == max has no range", &flat, 1500.0, 1500.0, "", "", TBand::None, "0.00", "0.0000"},
      {"a grade without its last step has no range", &noMax, 1100.0, 1200.0, "", "", TBand::None, "100.00", "0.0909"},
      {"a grade missing from the standard", nullptr, 1100.0, 1200.0, "", "", TBand::None, "100.00", "0.0909"},
      {"no original salary: nothing to compare", &range, kNone, 1200.0, "", "", TBand::None, "", ""},
      {"an original salary of 0: no rate", &range, 0.0, 1000.0, "0.0000", "-2.5000", TBand::Below, "1000.00", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TA::TFigures f = TA::Figures(c.Range, c.Original, c.Result);
    EXPECT_EQ(TA::RatioText(f.Compa), QString::fromLatin1(c.Compa));
    EXPECT_EQ(TA::RatioText(f.Penetration), QString::fromLatin1(c.Penetration));
    EXPECT_EQ(f.Band, c.Band);
    EXPECT_EQ(TA::AmountText(f.Adjust), QString::fromLatin1(c.Adjust));
    EXPECT_EQ(TA::RatioText(f.AdjustRate), QString::fromLatin1(c.Rate));
  }
}

TEST(AnalysisDefinitions, GroupTotals) {
  const TA::TRange range{50, 1000.0, 1200.0, 1400.0};
  auto staff = [](std::optional<double> original, std::optional<double> result) {
    TA::TStaff s;
    s.Grade = 50;
    s.Original = original;
    s.Result = result;
    return s;
  };
  TA::TGroup unplaced; // a group without a placed row: no rate, but its compa-ratios count
  // An unplaced row adds its original to the payroll and its compa-ratio to the mean. The 900 row
  // also adds 1000 - 900 = 100 to BelowCost.
  unplaced.Add(&range, staff(900.0, kNone));
  unplaced.Add(&range, staff(1500.0, kNone));
  EXPECT_EQ(unplaced.Count, 2);
  EXPECT_EQ(unplaced.Placed, 0);
  EXPECT_EQ(TA::AmountText(unplaced.Original), "2400.00");
  EXPECT_EQ(TA::AmountText(unplaced.Result), "0.00");
  EXPECT_EQ(TA::AmountText(unplaced.Net()), "0.00");
  EXPECT_FALSE(unplaced.AdjustRate());
  EXPECT_EQ(TA::RatioText(unplaced.MeanCompa()), "1.0000");
  EXPECT_EQ(unplaced.Below, 1);
  EXPECT_EQ(unplaced.Above, 1);
  EXPECT_EQ(TA::AmountText(unplaced.BelowCost), "100.00");

  TA::TGroup mixed; // the rate is over the placed rows' original salaries only
  mixed.Add(&range, staff(900.0, 1000.0));  // +100, below by 100
  mixed.Add(&range, staff(800.0, 1000.0));  // +200, below by 200
  mixed.Add(&range, staff(1500.0, 1400.0)); // -100
  mixed.Add(&range, staff(1300.0, kNone));  // unplaced: in the payroll, not in the rate
  mixed.Add(nullptr, staff(1000.0, 1000.0)); // no range: no compa-ratio
  // Placed counts the four rows that have a result, including the one without a range. Original
  // sums all five rows: 900 + 800 + 1500 + 1300 + 1000 = 5500.
  EXPECT_EQ(mixed.Placed, 4);
  EXPECT_EQ(TA::AmountText(mixed.Original), "5500.00");
  EXPECT_EQ(TA::AmountText(mixed.Result), "4400.00");
  EXPECT_EQ(TA::AmountText(mixed.Raise), "300.00");
  EXPECT_EQ(TA::AmountText(mixed.Cut), "-100.00");
  EXPECT_EQ(TA::AmountText(mixed.Net()), "200.00");
  EXPECT_EQ(TA::RatioText(mixed.AdjustRate()), "0.0476"); // 200 / 4200
  EXPECT_EQ(TA::RatioText(mixed.MeanCompa()), "0.9375");  // (0.75 + 0.6667 + 1.25 + 1.0833) / 4
  EXPECT_EQ(mixed.Below, 2);
  // BelowCost sums each below-range row's distance to min: 100 + 200.
  EXPECT_EQ(TA::AmountText(mixed.BelowCost), "300.00");
}

TEST(AnalysisDefinitions, StructureSkipsGradesWithoutARange) {
  TA analysis;
  // The ranges are given out of order and the table lists them by grade. Grade 53 is compared with
  // 52, not 51, because 51 has no range.
  analysis.SetRanges({{52, 1300.0, 1700.0, 2100.0}, {50, 1000.0, 1200.0, 1400.0}, {51, 1500.0, 1500.0, 1500.0}, {53, 3000.0, 3300.0, 3600.0}});
  EXPECT_EQ(TableText(TAnalysisStructureSource(analysis)),
            "职级,最小值,中位值,最大值,带宽宽度,中位值级差,与上一级重叠度\n"
            "50,1000.00,1200.00,1400.00,0.4000,,\n"
            "51,1500.00,1500.00,1500.00,,,\n"          // min == max: no range, and skipped below
            "52,1300.00,1700.00,2100.00,0.6154,0.4167,0.1250\n" // against 50: 1700/1200-1, (1400-1300)/800
            "53,3000.00,3300.00,3600.00,0.2000,0.9412,0.0000"); // no overlap is 0, not negative
}

TEST(AnalysisDefinitions, TextsArePlainAndNeverNegativeZero) {
  // Rounding to the shown places happens before the sign, so tiny negatives print as zero, and
  // amounts carry no thousands separator.
  EXPECT_EQ(TA::AmountText(-0.001), "0.00");
  EXPECT_EQ(TA::RatioText(-0.00001), "0.0000");
  EXPECT_EQ(TA::AmountText(1234567.891), "1234567.89");
  EXPECT_EQ(TA::RatioText(0.95234), "0.9523");
  EXPECT_EQ(TA::AmountText(kNone), "");
}

// The worked project: five steps, centre step unset (so 3); grade 50 1000-1400, grade 51 flat
// (no range), grade 52 1300-2100; three departments; one unmatched row, one row of another
// project; staff codes that order differently as text than as numbers.
class AnalysisProject : public TPlacementTest {
protected:
  void SetUp() override {
    TPlacementTest::SetUp();
    AddProject(1);
    AddProject(2);
    Exec("insert into tavro_depts(id,project_id,dept_code,dept_name) values(1,1,'02','财务部'),(2,1,'01','人事部'),(3,1,'03','销售部'),(4,2,'01','别的')");
    AddPosition(1, 1, "会计", "50");
    AddPosition(2, 1, "经理", "52");
    AddPosition(3, 2, "专员", "51");
    AddPosition(4, 2, "主管", "50");
    AddPosition(5, 3, "销售", "52");
    AddPosition(6, 4, "别的", "50");
    // The first argument is the project, then the grade, then its five steps. Grade 51's equal
    // steps leave it without a range.
    AddStandard(1, 50, {"1000", "1100", "1200", "1300", "1400"});
    AddStandard(1, 51, {"1500", "1500", "1500", "1500", "1500"});
    AddStandard(1, 52, {"1300", "1500", "1700", "1900", "2100"});
    AddStandard(2, 50, {"1", "2", "3", "4", "5"});
    AddStaff(1, 1, "甲", "财务", "会计", "900", "1", "1");
    AddStaff(2, 1, "乙", "财务", "会计", "1500", "1", "1");
    AddStaff(3, 1, "丙", "财务", "经理", "1700", "2", "1");
    AddStaff(4, 1, "丁", "人事", "专员", "1500", "3", "2");
    AddStaff(5, 1, "戊", "人事", "主管", "1100", "4", "2");
    AddStaff(10, 1, "庚", "销售", "销售", "2500", "5", "3");
    // This row names no position or department id and so matches nothing; it is left out of every
    // table.
    AddStaff(6, 1, "己", "后勤", "司机", "3000"); // unmatched
    AddStaff(7, 2, "辛", "别的", "别的", "9", "6", "4");
    // The CASE has no ELSE, so staff 3 and 10 get a NULL result and stay unplaced. Staff 7 belongs
    // to project 2.
    Exec("update tavro_salary set result_salary=case id when 1 then 1000 when 2 then 1450 when 4 then 1500 when 5 then 1100 when 7 then 5 end");
    Open(1);
  }
};

TEST_F(AnalysisProject, StaffTableInTheReportsOrder) {
  TSalaryAnalysis analysis;
  DM->LoadSalaryAnalysis(analysis);
  // Codes sort as text: S10 comes before S2. S4 at flat grade 51 has blank compa, penetration and
  // band, yet still shows its adjustment.
  EXPECT_EQ(TableText(TAnalysisStaffSource(analysis)),
            "员工编号,员工姓名,部门,岗位,职级,原薪资,套档薪资,最小值,中位值,最大值,比较比率,带宽渗透率,带宽位置,调整额,调整幅度\n"
            "S1,甲,财务部,会计,50,900.00,1000.00,1000.00,1200.00,1400.00,0.7500,-0.2500,低于带宽,100.00,0.1111\n"
            "S10,庚,销售部,销售,52,2500.00,,1300.00,1700.00,2100.00,1.4706,1.5000,高于带宽,,\n"
            "S2,乙,财务部,会计,50,1500.00,1450.00,1000.00,1200.00,1400.00,1.2500,1.2500,高于带宽,-50.00,-0.0333\n"
            "S3,丙,财务部,经理,52,1700.00,,1300.00,1700.00,2100.00,1.0000,0.5000,带宽内,,\n"
            "S4,丁,人事部,专员,51,1500.00,1500.00,1500.00,1500.00,1500.00,,,,0.00,0.0000\n"
            "S5,戊,人事部,主管,50,1100.00,1100.00,1000.00,1200.00,1400.00,0.9167,0.2500,带宽内,0.00,0.0000");
}

TEST_F(AnalysisProject, StaffFilters) {
  TSalaryAnalysis analysis;
  DM->LoadSalaryAnalysis(analysis);
  TAnalysisStaffSource source(analysis);
  const struct {
    TAnalysisStaffSource::TFilter Filter;
    QStringList Codes;
  } cases[] = {
      {TAnalysisStaffSource::TFilter::All, {"S1", "S10", "S2", "S3", "S4", "S5"}},
      {TAnalysisStaffSource::TFilter::Below, {"S1"}},
      {TAnalysisStaffSource::TFilter::Above, {"S10", "S2"}},
      {TAnalysisStaffSource::TFilter::Inside, {"S3", "S5"}},
      {TAnalysisStaffSource::TFilter::Unplaced, {"S10", "S3"}},
  };
  for (const auto& c : cases) {
    source.SetFilter(c.Filter);
    QStringList codes;
    for (int r = 0; r < source.RowCount(); ++r) codes << source.CellText(r, 0);
    EXPECT_EQ(codes, c.Codes);
  }
}

TEST_F(AnalysisProject, SummaryByDepartmentAndByGradeWithTotals) {
  for (const bool details : {true, false}) {
    SCOPED_TRACE(details ? "loaded with details" : "loaded for the summaries only");
    TSalaryAnalysis analysis;
    // Loading without details must give the same summaries.
    DM->LoadSalaryAnalysis(analysis, details);
    // departments by code: 人事部 01, 财务部 02, 销售部 03 (nothing placed there: no rate)
    EXPECT_EQ(TableText(TAnalysisSummarySource(analysis, TSalaryAnalysis::TGroupBy::Department)),
              "部门,人数,已套档人数,原薪资总额,套档薪资总额,增资总额,减资总额,净调整额,调整幅度,平均比较比率,低于带宽人数,高于带宽人数,补足最小值成本\n"
              "人事部,2,2,2600.00,2600.00,0.00,0.00,0.00,0.0000,0.9167,0,0,0.00\n"
              "财务部,3,2,4100.00,2450.00,100.00,-50.00,50.00,0.0208,1.0000,1,1,100.00\n"
              "销售部,1,0,2500.00,0.00,0.00,0.00,0.00,,1.4706,0,1,0.00\n"
              "合计,6,4,9200.00,5050.00,100.00,-50.00,50.00,0.0100,1.0775,1,2,100.00");
    // Grade 50 covers S1, S2 and S5: 3500 original, a rate of 50 / 3500 = 0.0143, and a mean compa
    // of (0.75 + 1.25 + 0.9167) / 3 = 0.9722.
    EXPECT_EQ(TableText(TAnalysisSummarySource(analysis, TSalaryAnalysis::TGroupBy::Grade)),
              "职级,人数,已套档人数,原薪资总额,套档薪资总额,增资总额,减资总额,净调整额,调整幅度,平均比较比率,低于带宽人数,高于带宽人数,补足最小值成本\n"
              "50,3,3,3500.00,3550.00,100.00,-50.00,50.00,0.0143,0.9722,1,1,100.00\n"
              "51,1,1,1500.00,1500.00,0.00,0.00,0.00,0.0000,,0,0,0.00\n"
              "52,2,0,4200.00,0.00,0.00,0.00,0.00,,1.2353,0,1,0.00\n"
              "合计,6,4,9200.00,5050.00,100.00,-50.00,50.00,0.0100,1.0775,1,2,100.00");
  }
}

TEST_F(AnalysisProject, TheCentreStepOfTheProjectGivesTheMidpoint) {
  // With center_level 2 the midpoint is step 2 of grade 50, which is 1100 instead of the default
  // step 3.
  Exec("update tavro_projects set center_level=2 where id=1");
  TSalaryAnalysis analysis;
  DM->LoadSalaryAnalysis(analysis);
  const TSalaryAnalysis::TRange* r = analysis.RangeOf(50);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r->Mid, 1100);
  EXPECT_EQ(TableText(TAnalysisStructureSource(analysis)).section('\n', 1, 1), "50,1000.00,1100.00,1400.00,0.4000,,");
}

TEST_F(AnalysisProject, AGradeWithoutItsLastStepHasNoRange) {
  Exec("delete from tavro_salarystd where project_id=1 and sal_grade=52 and sal_level=5");
  TSalaryAnalysis analysis;
  DM->LoadSalaryAnalysis(analysis);
  EXPECT_EQ(TableText(TAnalysisStructureSource(analysis)).section('\n', 3, 3), "52,1300.00,1700.00,,,,");
  TAnalysisStaffSource staff(analysis);
  // Row 1 is S10. Without grade 52's step 5 its compa (column 10) and band (column 12) are blank.
  EXPECT_EQ(staff.CellText(1, 10), ""); // S10 has no compa-ratio now
  EXPECT_EQ(staff.CellText(1, 12), "");
}

TEST_F(AnalysisProject, NoProjectIsRefused) {
  // With ProjectID cleared, LoadSalaryAnalysis throws instead of reading any project.
  DM->ProjectID.clear();
  TSalaryAnalysis analysis;
  EXPECT_THROW(DM->LoadSalaryAnalysis(analysis), Exception);
}
} // namespace
