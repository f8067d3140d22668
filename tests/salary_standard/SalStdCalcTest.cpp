/*
 * Tests the salary-standard calculation: RoundSalary on its own, then CalcSalStd, and the dialog
 * path through SalaryStdCalc and SaveSalStdCalcInput. Each case builds a fresh TSalStdTestDb and a
 * project from WorkedExample plus overrides, runs the calculation on the current project, and
 * reads the result back with Standard, which maps a grade to its step amounts in step order, and
 * RowCount. With no overrides the worked example yields 10000 at grade 1 and 40000 at grade 3,
 * ratio 1.1, five steps and exponential curve model 2, so most expected amounts trace back to
 * those anchors. Messages, answers and progress windows are recorded in db.Ui and checked
 * alongside the stored rows.
 */
#include "SalStdTestDb.h"

#include "core/Ulogs.h"

#include <cmath>
#include <gtest/gtest.h>

using Steps = std::vector<double>;

// Digits picks the rounding position (1 units, 2 tens, 3 hundreds, 4 thousands) and Type the
// direction: 1 down, 3 up, 2 and any other value half up. 8250 at hundreds goes up to 8300. 20000
// × 1.1 × 1.1 is 24200.000000000004, so rounding up at tens gives 24210: there is no tolerance for
// float error. Digits of 0 or below act as units. 499.9 at thousands gives 0.
TEST(RoundSalary, TypesDigitsAndNoTolerance) {
  struct TCase {
    int Type, Digits;
    double Amount, Expected;
  } cases[] = {
      {2, 3, 8264.46, 8300},    {2, 3, 8249.99, 8200},  {2, 3, 8250, 8300},      // half up at hundreds
      {1, 2, 16528.93, 16520},  {2, 2, 16528.93, 16530}, {3, 2, 16528.93, 16530}, // the three types at tens
      {3, 2, 20000 * 1.1 * 1.1, 24210},                                          // 24200.000000000004: no tolerance
      {1, 2, 24200, 24200},     {3, 2, 24200, 24200},                             // an exact multiple stays
      {2, 1, 12.5, 13},         {1, 1, 12.9, 12},       {3, 1, 12.1, 13},
      {9, 1, 12.5, 13},         {0, 1, 12.4, 12},                                 // any other type rounds half up
      {2, 0, 1234.5, 1235},     {1, -3, 1234.5, 1234},  {3, 0, 1234.2, 1235},     // digits below 1 act as units
      {2, 4, 499.9, 0},         {3, 4, 0.01, 1000},                               // coarse rounding may give 0
      {1, 2, 3000000000.0, 3000000000.0},                                          // beyond 32-bit integers
      {2, 400, 5, 0},                                                             // an absurd position stays finite
  };
  // The streamed type, digits and amount identify the failing row, because EXPECT_EQ alone prints
  // only the two results.
  for (const TCase& c : cases)
    EXPECT_EQ(TDMSys::RoundSalary(c.Type, c.Digits, c.Amount), c.Expected) << c.Type << " " << c.Digits << " " << c.Amount;
}

// Three grades of five steps give 15 rows. Exponential puts the grade 2 midpoint at 20000, the
// geometric mean of 10000 and 40000; linear puts it at 25000, the arithmetic mean. The steps
// around centre step 3 divide or multiply by 1.1: 20000 / 1.1 = 18181.8 and / 1.21 = 16528.9,
// which become 18200 and 16500 at hundreds. At tens they become 16520 down, 16530 half up or up,
// and 18180 or 18190.
TEST(CalcSalStd, WorkedExampleBothCurvesAndRoundingTypes) {
  struct TCase {
    const char* Name;
    QVariantMap Overrides;
    QMap<int, Steps> Expected;
  } cases[] = {
      {"exponential, hundreds",
       {},
       {{1, {8300, 9100, 10000, 11000, 12100}}, {2, {16500, 18200, 20000, 22000, 24200}}, {3, {33100, 36400, 40000, 44000, 48400}}}},
      {"linear, hundreds",
       {{"curve_model", 1}},
       {{1, {8300, 9100, 10000, 11000, 12100}}, {2, {20700, 22700, 25000, 27500, 30300}}, {3, {33100, 36400, 40000, 44000, 48400}}}},
      {"down at tens", {{"round_digits", 2}, {"round_type", 1}}, {{2, {16520, 18180, 20000, 22000, 24200}}}},
      {"half up at tens", {{"round_digits", 2}, {"round_type", 2}}, {{2, {16530, 18180, 20000, 22000, 24200}}}},
      {"up at tens", {{"round_digits", 2}, {"round_type", 3}}, {{2, {16530, 18190, 20000, 22000, 24210}}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSalStdTestDb db;
    // NewProject makes the new project the current one, which is the project CalcSalStd reads.
    const QString id = db.NewProject(TSalStdTestDb::WorkedExample(c.Overrides));
    ASSERT_EQ(db.DM->CalcSalStd(), 0);
    const auto stored = db.Standard(id);
    EXPECT_EQ(db.RowCount(id), 15);
    // Only the grades listed in Expected are compared, so a case may check grade 2 alone.
    for (auto it = c.Expected.begin(); it != c.Expected.end(); ++it) EXPECT_EQ(stored.value(it.key()), it.value()) << "grade " << it.key();
  }
}

// Shows how out-of-range or empty settings are normalised. A centre step beyond the step count (7
// of 5) becomes 3, and centre 0 with 7 steps becomes 4. A ratio that is empty, 0 or exactly 1
// falls back to 1.1. Round digits that are 0, negative or empty mean units, and an empty round
// type means half up. An unknown curve model is treated as exponential. The top grade takes B
// exactly even where the float product falls just short, which rounding down would otherwise turn
// into 5422. Anchors of 3 and 4 round to 0 at hundreds, and those rows are still written.
TEST(CalcSalStd, NormalisesStepsCentreRatioCurveAndRounding) {
  struct TCase {
    const char* Name;
    QVariantMap Overrides;
    QMap<int, Steps> Expected;
  } cases[] = {
      {"one grade: mid is A, B only has to be positive",
       {{"end_grade", 1}, {"end_grade_sal", 1.0}},
       {{1, {8300, 9100, 10000, 11000, 12100}}}},
      {"one step per grade: the rounded mid",
       {{"levels", 1}, {"center_level", 1}},
       {{1, {10000}}, {2, {20000}}, {3, {40000}}}},
      {"stale centre step 7 with 5 steps becomes 3", {{"center_level", 7}}, {{2, {16500, 18200, 20000, 22000, 24200}}}},
      {"centre step 4 stays",
       {{"center_level", 4}, {"round_digits", 1}},
       {{2, {15026, 16529, 18182, 20000, 22000}}}}, // 20000 / 1.1³ = 15026.3, / 1.1² = 16528.9, / 1.1 = 18181.8
      {"no step count: 5 steps", {{"levels", QVariant()}, {"center_level", QVariant()}}, {{3, {33100, 36400, 40000, 44000, 48400}}}},
      {"7 steps, centre taken as 4", {{"levels", 7}, {"center_level", 0}}, {{1, {7500, 8300, 9100, 10000, 11000, 12100, 13300}}}},
      {"ratio empty: 1.1", {{"level_ratio", QVariant()}}, {{2, {16500, 18200, 20000, 22000, 24200}}}},
      {"ratio 0: 1.1", {{"level_ratio", 0.0}}, {{2, {16500, 18200, 20000, 22000, 24200}}}},
      {"ratio exactly 1: 1.1", {{"level_ratio", 1.0}}, {{2, {16500, 18200, 20000, 22000, 24200}}}},
      {"round digits 0: units", {{"round_digits", 0}}, {{2, {16529, 18182, 20000, 22000, 24200}}}},
      {"round digits negative: units", {{"round_digits", -2}}, {{2, {16529, 18182, 20000, 22000, 24200}}}},
      {"round digits empty: units", {{"round_digits", QVariant()}}, {{2, {16529, 18182, 20000, 22000, 24200}}}},
      {"round type empty: half up", {{"round_type", QVariant()}, {"round_digits", 2}}, {{2, {16530, 18180, 20000, 22000, 24200}}}},
      {"unknown curve model: exponential", {{"curve_model", 7}}, {{2, {16500, 18200, 20000, 22000, 24200}}}},
      {"the top grade gets B exactly (1084 × 5423 / 1084 is 5422.999999999999)",
       {{"start_grade_sal", 1084.0}, {"end_grade_sal", 5423.0}, {"levels", 1}, {"center_level", 1}, {"round_type", 1}, {"round_digits", 1},
        {"end_grade", 2}},
       {{1, {1084}}, {2, {5423}}}},
      {"tiny anchors round to 0 and are written",
       {{"start_grade_sal", 3.0}, {"end_grade_sal", 4.0}},
       {{1, {0, 0, 0, 0, 0}}, {3, {0, 0, 0, 0, 0}}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSalStdTestDb db;
    const QString id = db.NewProject(TSalStdTestDb::WorkedExample(c.Overrides));
    ASSERT_EQ(db.DM->CalcSalStd(), 0);
    const auto stored = db.Standard(id);
    for (auto it = c.Expected.begin(); it != c.Expected.end(); ++it) EXPECT_EQ(stored.value(it.key()), it.value()) << "grade " << it.key();
    // The step count comes from the first expected grade; every grade within one case has the same
    // count.
    const size_t steps = c.Expected.first().size();
    // stored.size() counts every grade in storage, not only the expected ones, so an extra grade
    // or a duplicate row would also break this equality.
    EXPECT_EQ(size_t(db.RowCount(id)), size_t(stored.size()) * steps) << "exactly one row per grade and step";
  }
}

// Code 1 means a bad grade range and code 2 bad amounts; when both are wrong the range is checked
// first. Each case first stores a good standard and then breaks the project row with SQL. A
// refused run must keep that standard and open no progress window. A ratio of 1e300 over 7 steps
// from centre 1 overflows a double, which also gives code 2.
TEST(CalcSalStd, RefusalsLeaveTheStoredStandardAndShowNoProgress) {
  struct TCase {
    const char* Name;
    QVariantMap Overrides;
    int Code;
  } cases[] = {
      {"start grade 0", {{"start_grade", 0}}, 1},
      {"start grade empty", {{"start_grade", QVariant()}}, 1},
      {"end below start", {{"start_grade", 5}, {"end_grade", 4}}, 1},
      {"start amount 0", {{"start_grade_sal", 0.0}}, 2},
      {"end amount negative", {{"end_grade_sal", -1.0}}, 2},
      {"one grade still needs a positive B", {{"end_grade", 1}, {"end_grade_sal", 0.0}}, 2},
      {"end amount empty", {{"end_grade_sal", QVariant()}}, 2},
      {"grade range checked before amounts", {{"start_grade", 0}, {"start_grade_sal", 0.0}}, 1},
      {"amounts that overflow a double", {{"level_ratio", 1e300}, {"levels", 7}, {"center_level", 1}}, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSalStdTestDb db;
    const QString id = db.NewProject(TSalStdTestDb::WorkedExample());
    ASSERT_EQ(db.DM->CalcSalStd(), 0);
    const auto before = db.Standard(id);
    const int windows = db.Ui.ProgressWindows;
    for (auto it = c.Overrides.begin(); it != c.Overrides.end(); ++it)
      db.DM->FDConn.ExecSQL("update tavro_projects set " + it.key() + "=? where id=" + id, {it.value()});
    // The project is reopened after the direct SQL update, so the calculation reads the changed
    // row.
    db.DM->OpenProject(id);
    EXPECT_EQ(db.DM->CalcSalStd(), c.Code);
    EXPECT_EQ(db.Standard(id), before);
    EXPECT_EQ(db.Ui.ProgressWindows, windows);
  }
}

// Each of the three checks returns code 1: no project data set open, no current project id, and an
// appended row that has not been posted. Cancelling the append restores the saved row, and the
// calculation then succeeds.
TEST(CalcSalStd, NoUsableProjectGivesCode1) {
  TSalStdTestDb db;
  EXPECT_EQ(db.DM->CalcSalStd(), 1) << "project data set not open";
  const QString id = db.NewProject(TSalStdTestDb::WorkedExample());
  db.DM->ProjectID.clear();
  EXPECT_EQ(db.DM->CalcSalStd(), 1) << "no current project id";
  db.DM->ProjectID = id;
  db.DM->FDQryProject.Append();
  EXPECT_EQ(db.DM->CalcSalStd(), 1) << "a new project row not yet saved";
  db.DM->FDQryProject.Cancel();
  EXPECT_EQ(db.DM->CalcSalStd(), 0);
}

// The other project has two grades, so its 10 rows must survive. Running twice must give 15
// distinct grade/step pairs rather than 30 rows. FDQrySalaryStd ends on grade 3 step 5 (48400)
// because it is reloaded in grade and step order.
TEST(CalcSalStd, RunningTwiceReplacesOnlyThisProjectsRows) {
  TSalStdTestDb db;
  const QString other = db.NewProject(TSalStdTestDb::WorkedExample({{"end_grade", 2}}));
  ASSERT_EQ(db.DM->CalcSalStd(), 0);
  const QString id = db.NewProject(TSalStdTestDb::WorkedExample());
  ASSERT_EQ(db.DM->CalcSalStd(), 0);
  ASSERT_EQ(db.DM->CalcSalStd(), 0);
  EXPECT_EQ(db.RowCount(id), 15);
  EXPECT_EQ(db.Scalar("select count(*) from (select distinct sal_grade, sal_level from tavro_salarystd where project_id=" + id + ")").toInt(), 15);
  EXPECT_EQ(db.RowCount(other), 10);
  // the data set every window reads was reloaded with the new rows, in grade and step order
  ASSERT_TRUE(db.DM->FDQrySalaryStd.Active());
  EXPECT_EQ(db.DM->FDQrySalaryStd.RecordCount(), 15);
  db.DM->FDQrySalaryStd.Last();
  EXPECT_EQ(db.DM->FDQrySalaryStd.FieldByName("sal_grade").AsInteger(), 3);
  EXPECT_EQ(db.DM->FDQrySalaryStd.FieldByName("salary").AsFloat(), 48400);
  // one progress window per run, the bar over the grades, closed at the end
  EXPECT_EQ(db.Ui.ProgressOpen, 0);
  EXPECT_TRUE(db.Ui.ProgressLog.contains("title:正在计算薪酬标准... ..."));
  EXPECT_TRUE(db.Ui.ProgressLog.contains("range:1-3"));
  EXPECT_TRUE(db.Ui.ProgressLog.contains("info:正在处理第 3 级... ..."));
}

// An uncommitted edit setting end_grade to 2 is posted first, leaving the data set in browse
// state. Grade 2 then becomes the top grade and takes the end amount 40000 at its midpoint, giving
// 33100 to 48400.
TEST(CalcSalStd, PendingEditOfTheProjectRowIsPostedAndUsed) {
  TSalStdTestDb db;
  const QString id = db.NewProject(TSalStdTestDb::WorkedExample());
  db.DM->FDQryProject.Edit();
  db.DM->FDQryProject.FieldByName("end_grade").SetValue(2);
  ASSERT_EQ(db.DM->CalcSalStd(), 0);
  EXPECT_EQ(db.DM->FDQryProject.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(db.Scalar("select end_grade from tavro_projects where id=" + id).toInt(), 2);
  EXPECT_EQ(db.Standard(id).value(2), Steps({33100, 36400, 40000, 44000, 48400}));
}

// The trigger aborts the insert for grade 3 after grades 1 and 2 were written. The result is code
// 3 and a rolled-back transaction, and the old standard stays even though start_grade_sal had
// changed. The progress window is closed and the logged failure names the calculation and the
// database error.
TEST(CalcSalStd, WriteFailureRollsBackAndKeepsThePreviousStandard) {
  TSalStdTestDb db;
  const QString id = db.NewProject(TSalStdTestDb::WorkedExample());
  ASSERT_EQ(db.DM->CalcSalStd(), 0);
  const auto before = db.Standard(id);
  db.Exec("update tavro_projects set start_grade_sal=11000 where id=" + id);
  db.DM->OpenProject(id);
  db.Exec("create trigger fail_grade3 before insert on tavro_salarystd when new.sal_grade=3 begin select raise(abort,'disk full'); end");
  EXPECT_EQ(db.DM->CalcSalStd(), 3);
  EXPECT_EQ(db.Standard(id), before);
  EXPECT_FALSE(db.DM->FDConn.InTransaction());
  EXPECT_EQ(db.Ui.ProgressOpen, 0);
  const QString log = QString::fromUtf8(ReadAll(Logger.CurrentFileName()));
  EXPECT_TRUE(log.contains("计算薪酬标准") && log.contains("disk full"));
}

// When the caller's transaction is already open, CalcSalStd leaves it open. The caller's rollback
// then removes the calculated rows, which leaves 0.
TEST(CalcSalStd, TransactionOpenedByTheCallerIsLeftToTheCaller) {
  TSalStdTestDb db;
  const QString id = db.NewProject(TSalStdTestDb::WorkedExample());
  db.DM->FDConn.StartTransaction();
  ASSERT_EQ(db.DM->CalcSalStd(), 0);
  EXPECT_TRUE(db.DM->FDConn.InTransaction());
  db.DM->FDConn.Rollback();
  EXPECT_EQ(db.RowCount(id), 0);
}

// ReadSalStdCalcInput returns the project row's settings as texts. SalaryStdCalc asks a question
// before writing anything. On No it returns -1 and leaves the data set in browse, so a later
// unrelated Post must not carry the edited end amount or curve along.
TEST(SalaryStdCalc, InputsReachTheProjectRowOnlyWhenTheCalculationIsConfirmed) {
  TSalStdTestDb db;
  const QString id = db.NewProject(TSalStdTestDb::WorkedExample());
  TDMSys::TSalStdCalcInput input = db.DM->ReadSalStdCalcInput();
  EXPECT_EQ(input.StartGradeSal, "10000");
  EXPECT_EQ(input.LevelRatio, "1.1");
  EXPECT_EQ(input.CurveModel, "2");
  input.EndGradeSal = "80000";
  input.CurveModel = "1";

  // the user answers No: nothing is written and nothing stays pending for a later save
  db.Ui.Answers = {TMsgResult::No};
  EXPECT_EQ(db.DM->SalaryStdCalc(input), -1);
  EXPECT_EQ(db.DM->FDQryProject.State(), TDataSetState::dsBrowse);
  db.DM->FDQryProject.Edit();
  db.DM->FDQryProject.FieldByName("description").SetValue("其他修改");
  db.DM->FDQryProject.Post();
  EXPECT_EQ(db.Scalar("select end_grade_sal from tavro_projects where id=" + id).toDouble(), 40000);
  EXPECT_EQ(db.Scalar("select curve_model from tavro_projects where id=" + id).toInt(), 2);
  EXPECT_EQ(db.RowCount(id), 0);

  // confirmed: written, calculated with them, and the result shown
  db.Ui.Shown.clear();
  // After Yes, the texts are written to the project row and the calculation runs with them. With
  // linear curve model 1 and end amount 80000, the grade 2 midpoint is (10000 + 80000) / 2 =
  // 45000.
  EXPECT_EQ(db.DM->SalaryStdCalc(input), 0);
  EXPECT_EQ(db.Ui.Texts(), QStringList({"计算薪酬标准将重新生成所有职级档位金额，原有金额会被覆盖，是否继续？", "薪酬标准计算完成！"}));
  EXPECT_EQ(db.Ui.Shown.last().Icon, TMsgIcon::Information);
  EXPECT_EQ(db.Scalar("select end_grade_sal from tavro_projects where id=" + id).toDouble(), 80000);
  EXPECT_EQ(db.Standard(id).value(3)[2], 80000);
  EXPECT_EQ(db.Standard(id).value(2)[2], 45000); // linear: (10000 + 80000) / 2
}

// A text that does not parse ("1.5" as an integer, or "1,1" with a comma as the decimal point) is
// reported with a warning before the question is asked, and the method returns -1 or false. Empty
// or blank texts are stored as NULL.
TEST(SalaryStdCalc, BadTextsAreReportedAndEmptyTextsStoreNull) {
  TSalStdTestDb db;
  const QString id = db.NewProject(TSalStdTestDb::WorkedExample());
  TDMSys::TSalStdCalcInput input = db.DM->ReadSalStdCalcInput();
  input.StartGrade = "1.5";
  EXPECT_EQ(db.DM->SalaryStdCalc(input), -1);
  EXPECT_EQ(db.Ui.Texts(), QStringList({"最低职级的值「1.5」不是有效的整数，请修改后再试！"})) << "refused before the question";
  EXPECT_EQ(db.Ui.Shown.last().Icon, TMsgIcon::Warning);
  input.StartGrade = "1";
  input.LevelRatio = "1,1";
  db.Ui.Shown.clear();
  EXPECT_FALSE(db.DM->SaveSalStdCalcInput(input));
  EXPECT_EQ(db.Ui.LastText(), "薪酬比例(档位比率)的值「1,1」不是有效的数字，请修改后再试！");

  input.LevelRatio = "";
  input.RoundType = " ";
  input.StartGradeSal = "";
  // An empty start amount makes the calculation refuse with code 2. The NULLs checked below were
  // still stored, so the inputs are written before the calculation refuses.
  EXPECT_EQ(db.DM->SalaryStdCalc(input), 2);
  EXPECT_EQ(db.Ui.LastText(), "计算参数不完整或不合法，请检查起止薪酬、档位、比率和取整设置！");
  EXPECT_EQ(db.Ui.Shown.last().Icon, TMsgIcon::Information) << "failures are shown like the success";
  EXPECT_TRUE(db.Scalar("select level_ratio from tavro_projects where id=" + id).isNull());
  EXPECT_TRUE(db.Scalar("select round_type from tavro_projects where id=" + id).isNull());

  // the dialog's save button writes without calculating
  input.StartGradeSal = "12000";
  // SaveSalStdCalcInput writes the texts to the project row but does not calculate, so no standard
  // rows appear.
  EXPECT_TRUE(db.DM->SaveSalStdCalcInput(input));
  EXPECT_EQ(db.Scalar("select start_grade_sal from tavro_projects where id=" + id).toDouble(), 12000);
  EXPECT_EQ(db.RowCount(id), 0);
}
