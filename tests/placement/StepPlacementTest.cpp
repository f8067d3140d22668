/*
 * Checks how staff salaries are placed on a step of their grade's pay standard. PickStepLevel and
 * BuildSkipReport are checked on worked tables. The StepPlacement fixture then builds project 1
 * with one standard per grade case and runs DM->CalcStaffSal. That run reads each grade's amounts
 * once, picks a step per row with the project's rule, writes sal_level and result_salary, and
 * reports skipped grades through the recorded Ui. Any change to the project row must be followed
 * by Open(1) so DM sees it. Each run clears earlier placements first, inside one transaction that
 * an error rolls back whole.
 */
#include "platform/MemoryProgress.h"

#include "PlacementFixture.h"

TEST(PickStepLevel, WorkedTableAndEdges) {
  // Ascending amounts, so step n is element n-1: 3000 is step 1 and 4200 is step 5.
  const TDMSys::TDoubleArray a = {3000, 3300, 3600, 3900, 4200};
  struct TCase {
    double X;
    int Up, Nearest, Down;
  };
  // Each row gives an amount and the expected step under rule 1, 2 and 3. Worked cases: 3150 lies
  // exactly between 3000 and 3300, so rule 1 gives 2 and rules 2 and 3 give 1. 3750 is a tie
  // between 3600 and 3900, and rule 2 takes the lower step 3, while 3750.01 already goes to 4.
  // Amounts below 3000 or above 4200 clamp to the first or last step under every rule.
  const QList<TCase> cases = {
      {2800, 1, 1, 1}, {3000, 1, 1, 1}, {3150, 2, 1, 1}, {3200, 2, 2, 1}, {4200, 5, 5, 5}, {4500, 5, 5, 5},
      {3900, 4, 4, 4}, {3750, 4, 3, 3}, {3750.01, 4, 4, 3}, {3599.99, 3, 3, 2},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TDMSys::PickStepLevel(a, 1, c.X), c.Up) << c.X;
    EXPECT_EQ(TDMSys::PickStepLevel(a, 2, c.X), c.Nearest) << c.X;
    EXPECT_EQ(TDMSys::PickStepLevel(a, 3, c.X), c.Down) << c.X;
  }
  // 0 means no step: the amounts are empty, or the rule is outside 1..3.
  EXPECT_EQ(TDMSys::PickStepLevel({}, 1, 3000), 0);
  EXPECT_EQ(TDMSys::PickStepLevel(a, 0, 3000), 0);
  EXPECT_EQ(TDMSys::PickStepLevel(a, 4, 3000), 0);
  // A single amount gives step 1 even when the amount lies below it and the rule is down, so the
  // clamp wins over the rule.
  EXPECT_EQ(TDMSys::PickStepLevel({5000}, 3, 100), 1);
  EXPECT_EQ(TDMSys::CalcRuleName(1), "就近向上靠档");
  EXPECT_EQ(TDMSys::CalcRuleName(2), "就近靠档");
  EXPECT_EQ(TDMSys::CalcRuleName(3), "就近向下靠档");
}

TEST(BuildSkipReport, GroupsByGradeInFirstOccurrenceWithFiveNamesAndTheTotal) {
  TDMSys::TCalcSkipRowArray skips;
  // Six grade-51 names are interleaved with two grade-48 names. Grade 51 is listed first because
  // a1 is the first row. Only a1..a5 are named, followed by the total of 6.
  for (const QString& n : {"a1", "a2"}) skips.push_back({51, n});
  skips.push_back({48, "b1"});
  for (const QString& n : {"a3", "a4", "a5", "a6"}) skips.push_back({51, n});
  skips.push_back({48, "b2"});
  EXPECT_EQ(TDMSys::BuildSkipReport(3, skips), "计算完成：成功 3 条，跳过 8 条。\r\n\r\n"
                                               "跳过原因：这些员工所在职级的薪酬标准缺失，或金额没有随档位递增。\r\n\r\n"
                                               "按职级汇总：\r\n"
                                               "  51级：a1、a2、a3、a4、a5 等 6 人\r\n"
                                               "  48级：b1、b2\r\n\r\n"
                                               "请补齐上述职级的薪酬标准后重新计算。");
  // With zero successes the heading changes form; the rows here are a1 and a2 only.
  EXPECT_TRUE(TDMSys::BuildSkipReport(0, {skips.begin(), skips.begin() + 2}).startsWith("没有一条计算成功，共 2 条被跳过。"));
  // exactly five names of a grade: no total
  const TDMSys::TCalcSkipRowArray five = {{51, "a1"}, {51, "a2"}, {51, "a3"}, {51, "a4"}, {51, "a5"}};
  EXPECT_TRUE(TDMSys::BuildSkipReport(1, five).contains("  51级：a1、a2、a3、a4、a5\r\n\r\n请补齐"));
}

// Grade 50 has a good standard; 51 two equal neighbours; 52 a NULL amount; 53 no rows; 54 only
// three of the project's five steps. Project 2 has a good standard for 51 that must not be used.
class StepPlacement : public TPlacementTest {
protected:
  // Project 1 has five steps and starts on rule 1, as the log in SkipsSilentRowsResetAndTheReport
  // shows. Positions 60 and 61 carry no usable grade ("NULL" and "0"). Project 2 also has a good
  // standard for 53, which project 1 lacks. That checks that standards are looked up only in the
  // open project.
  void SetUp() override {
    TPlacementTest::SetUp();
    AddProject(1, 5, "1");
    AddProject(2);
    AddDept(1, 1, "财务部");
    AddPosition(50, 1, "会计", "50");
    AddPosition(51, 1, "经理", "51");
    AddPosition(52, 1, "总监", "52");
    AddPosition(53, 1, "顾问", "53");
    AddPosition(54, 1, "专家", "54");
    AddPosition(60, 1, "实习", "NULL");
    AddPosition(61, 1, "临时", "0");
    AddStandard(1, 50, {"3000", "3300", "3600", "3900", "4200"});
    AddStandard(1, 51, {"5000", "5500", "5500", "6000", "6500"});
    AddStandard(1, 52, {"5000", "NULL", "6000", "6500", "7000"});
    AddStandard(1, 54, {"6000", "6500", "7000"});
    AddStandard(2, 51, {"5000", "5500", "6000", "6500", "7000"});
    AddStandard(2, 53, {"5000", "5500", "6000", "6500", "7000"});
    // Open(1) loads the project row into DM; the rule and the step count are read from there.
    Open(1);
  }
  void SetRule(const QString& rule) {
    // The rule goes into the SQL as raw text, so "NULL" stores an SQL NULL rather than a string.
    Exec("update tavro_projects set compute_model=" + rule + " where id=1");
    Open(1);
  }
  // One "id|sal_level|result_salary" entry per row, joined by ';'. A NULL prints as an empty
  // field, as in "2||".
  QString Placements() { return Query("select id, sal_level, result_salary from tavro_salary order by id"); }
};

// LoadGradeAmounts(grade, levels) reads the first levels steps of project 1's standard. A levels
// below 1 counts as 5. The result is empty when an amount is NULL, when two neighbours are not
// strictly rising, or when there are no rows. Grade 54 shows that fewer stored steps than levels
// are returned as they are.
TEST_F(StepPlacement, GradeAmountsAreReadOnlyWhenUsable) {
  EXPECT_EQ(DM->LoadGradeAmounts(50, 5), TDMSys::TDoubleArray({3000, 3300, 3600, 3900, 4200}));
  EXPECT_EQ(DM->LoadGradeAmounts(50, 3), TDMSys::TDoubleArray({3000, 3300, 3600})) << "steps above levels are not read";
  EXPECT_EQ(DM->LoadGradeAmounts(50, 0), TDMSys::TDoubleArray({3000, 3300, 3600, 3900, 4200})) << "below 1 counts as 5";
  EXPECT_TRUE(DM->LoadGradeAmounts(51, 5).empty()) << "equal neighbours";
  EXPECT_TRUE(DM->LoadGradeAmounts(52, 5).empty()) << "a NULL amount";
  EXPECT_TRUE(DM->LoadGradeAmounts(53, 5).empty()) << "no rows in this project";
  EXPECT_EQ(DM->LoadGradeAmounts(54, 5), TDMSys::TDoubleArray({6000, 6500, 7000}));
  // Step 4 drops to 3500, below step 3's 3600, so the whole grade becomes unusable.
  Exec("update tavro_salarystd set salary=3500 where project_id=1 and sal_grade=50 and sal_level=4");
  EXPECT_TRUE(DM->LoadGradeAmounts(50, 5).empty()) << "a falling amount";
}

TEST_F(StepPlacement, EachRulePlacesOnTheStepOfTheWorkedTable) {
  const QList<double> amounts = {2800, 3000, 3150, 3200, 4200, 4500};
  for (int i = 0; i < amounts.size(); ++i) AddStaff(i + 1, 1, "员工", "财务部", "会计", QString::number(amounts[i]), "50", "1");
  // These strings are the Up, Nearest and Down columns of the worked table for 2800..4500, turned
  // into the amount of each step. For example, row 3 (3150) is 2|3300 under rule 1 and 1|3000
  // under rules 2 and 3.
  const QStringList expected = {
      "1|1|3000;2|1|3000;3|2|3300;4|2|3300;5|5|4200;6|5|4200",
      "1|1|3000;2|1|3000;3|1|3000;4|2|3300;5|5|4200;6|5|4200",
      "1|1|3000;2|1|3000;3|1|3000;4|1|3000;5|5|4200;6|5|4200",
  };
  for (int rule = 1; rule <= 3; ++rule) {
    SetRule(QString::number(rule)); // each run replaces the placements of the one before
    // The return value is the number of rows placed. With nullptr, the run uses a progress window
    // of its own.
    EXPECT_EQ(DM->CalcStaffSal(nullptr), 6) << rule;
    EXPECT_EQ(Placements(), expected[rule - 1]) << rule;
  }
  EXPECT_TRUE(Ui.Shown.isEmpty()) << "nothing skipped, nothing to report";
  // Log() holds every run, and this line is from the last one, rule 3.
  EXPECT_TRUE(Log().contains("开始计算靠档薪酬：规则=就近向下靠档(3)，候选 6 条"));
  EXPECT_TRUE(Log().contains("靠档计算完成：成功 6 条，跳过 0 条"));
}

TEST_F(StepPlacement, SkipsSilentRowsResetAndTheReport) {
  AddStaff(1, 1, "甲", "", "", "3150", "50", "1");
  AddStaff(2, 1, "乙", "", "", "5200", "51", "1");   // equal neighbours: skipped
  AddStaff(3, 1, "丙", "", "", "5200", "52", "1");   // NULL amount: skipped
  AddStaff(4, 1, "丁", "", "", "5200", "53", "1");   // no rows: skipped
  AddStaff(5, 1, "戊", "", "", "9000", "54", "1");   // three steps stored of five
  AddStaff(6, 1, "己", "", "", "3000", "60", "1");   // no grade: silent
  AddStaff(7, 1, "庚", "", "", "3000", "61", "1");   // grade 0: silent
  AddStaff(8, 1, "辛", "", "", "NULL", "50", "1");   // no salary: silent
  // No position match. Row 9 is outside the run, so it keeps the 9|1 written below.
  AddStaff(9, 1, "壬", "", "", "3000");              // unmatched: untouched
  AddStaff(10, 1, "癸", "", "", "5600", "51", "1");
  // Every row is preset to step 9 and amount 1, so the check below shows which rows the run
  // resets.
  Exec("update tavro_salary set sal_level=9, result_salary=1 where project_id=1");
  TMemoryProgress wizardBar;
  // Only rows 1 and 5 are placed. Row 5's 9000 lies above grade 54's top stored amount, so it
  // clamps to step 3 (7000), although the project has five steps.
  EXPECT_EQ(DM->CalcStaffSal(&wizardBar), 2);
  // Every matched row is cleared, even those never placed: the skipped rows 2, 3, 4 and 10, the
  // gradeless rows 6 and 7, and row 8 with no salary. Row 9 alone keeps 9|1.
  EXPECT_EQ(Placements(), "1|2|3300;2||;3||;4||;5|3|7000;6||;7||;8||;9|9|1;10||");
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_EQ(Ui.Shown[0].Caption, "部分员工被跳过");
  EXPECT_EQ(Ui.Shown[0].Icon, TMsgIcon::Warning);
  EXPECT_EQ(Ui.Shown[0].Text, "计算完成：成功 2 条，跳过 4 条。\r\n\r\n"
                              "跳过原因：这些员工所在职级的薪酬标准缺失，或金额没有随档位递增。\r\n\r\n"
                              "按职级汇总：\r\n  51级：乙、癸\r\n  52级：丙\r\n  53级：丁\r\n\r\n"
                              "请补齐上述职级的薪酬标准后重新计算。");
  const QString log = Log();
  // There are 8 candidates: the matched rows with a salary, which are 1-7 and 10. Rows 6 and 7
  // count as candidates but are neither placed nor skipped, so success 2 plus skipped 4 is 6.
  EXPECT_TRUE(log.contains("开始计算靠档薪酬：规则=就近向上靠档(1)，候选 8 条")) << "rows without a grade are candidates too";
  EXPECT_TRUE(log.contains("靠档计算完成：成功 2 条，跳过 4 条"));
  EXPECT_TRUE(log.contains("跳过（职级薪酬标准不可用）：乙(51级)"));
  // Skip log lines follow row order: 乙 (row 2) comes before 癸 (row 10).
  EXPECT_TRUE(log.indexOf("乙(51级)") < log.indexOf("癸(51级)"));
  // each grade's amounts are read once per run
  EXPECT_EQ(log.count("And sal_grade=51 "), 1);
  // progress on the caller's bar, no window of its own
  EXPECT_EQ(Ui.ProgressWindows, 0);
  // The bar's maximum is the 8 candidates, but the processed count ends at 6. That count leaves
  // out the two gradeless rows, 6 and 7.
  EXPECT_EQ(wizardBar.Maximum, 8);
  EXPECT_EQ(wizardBar.InfoHistory.first(), "共 8 条待计算");
  EXPECT_EQ(wizardBar.Info, "已处理 6 / 6 条");
  EXPECT_EQ(wizardBar.Pos, 6);
  // the staff data set holds the run's row query afterwards
  EXPECT_TRUE(DM->FDQrySalary.FindField("intGrade"));

  // nobody placed: the error form of the report
  Ui.Shown.clear();
  // Rows 1 and 5 were the only successes. Without them, the 4 grade-51/52/53 rows are all skipped,
  // and the report switches to its error caption and icon.
  Exec("delete from tavro_salary where id in (1,5)");
  EXPECT_EQ(DM->CalcStaffSal(nullptr), 0);
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_EQ(Ui.Shown[0].Caption, "全部跳过");
  EXPECT_EQ(Ui.Shown[0].Icon, TMsgIcon::Error);
  EXPECT_TRUE(Ui.Shown[0].Text.startsWith("没有一条计算成功，共 4 条被跳过。"));
  // With nullptr and rows to process, a progress window is opened once; it must also be closed
  // again.
  EXPECT_EQ(Ui.ProgressWindows, 1);
  EXPECT_EQ(Ui.ProgressOpen, 0) << "the progress window is closed at the end";
  EXPECT_TRUE(Ui.ProgressLog.contains("title:正在计算靠档薪酬... ..."));
  EXPECT_TRUE(Ui.ProgressLog.contains("info:已处理 4 / 4 条"));
}

TEST_F(StepPlacement, ResultsAreRoundedToTwoDecimals) {
  // Each grade-50 amount becomes x.3333; 3000.3333 is stored as 3000.33 after rounding to two
  // decimals.
  Exec("update tavro_salarystd set salary=salary+0.3333 where project_id=1 and sal_grade=50");
  AddStaff(1, 1, "甲", "", "", "3000", "50", "1");
  EXPECT_EQ(DM->CalcStaffSal(nullptr), 1);
  // The comparison is done in SQL, so "1" means the stored value equals 3000.33.
  EXPECT_EQ(Query("select result_salary = 3000.33 from tavro_salary"), "1");
  EXPECT_TRUE(Log().contains("Set sal_level=1,result_salary=3000.33 Where id=1"));
}

TEST_F(StepPlacement, AnErrorMidRunLeavesEveryPlacementAsBefore) {
  // Grade-50 rows 1..5 earn 3000..3400. Under rule 1 they land on steps 1, 2, 2, 2, 3, and row 6
  // stays unmatched.
  for (int i = 1; i <= 5; ++i) AddStaff(i, 1, "员工", "", "", QString::number(2900 + 100 * i), "50", "1");
  AddStaff(6, 1, "未匹配", "", "", "3000");
  ASSERT_EQ(DM->CalcStaffSal(nullptr), 5);
  const QString before = Placements();
  SetRule("3");
  // SQLite trigger: it refuses only a non-NULL step on row 4. The reset to NULL therefore passes,
  // and the failure comes midway through the writes of the run.
  Exec("CREATE TRIGGER refuse_fourth BEFORE UPDATE OF sal_level ON tavro_salary WHEN NEW.id = 4 AND NEW.sal_level IS NOT NULL "
       "BEGIN SELECT RAISE(ABORT, 'disk full in test'); END");
  Ui.Shown.clear();
  EXPECT_EQ(DM->CalcStaffSal(nullptr), 0);
  // Rows 1-3 were already rewritten under rule 3 and the reset had cleared row 4. The snapshot
  // from the first run shows that both were undone.
  EXPECT_EQ(Placements(), before) << "the reset and the first rows are rolled back too";
  EXPECT_FALSE(DM->FDConn.InTransaction());
  ASSERT_EQ(Ui.Shown.size(), 1) << "no skip report after an error";
  EXPECT_EQ(Ui.Shown[0].Caption, "计算失败");
  EXPECT_EQ(Ui.Shown[0].Icon, TMsgIcon::Error);
  EXPECT_EQ(Ui.Shown[0].Text, "计算靠档薪酬时出错，已整体回滚，薪酬数据未被修改：\r\n\r\ndisk full in test");
  EXPECT_TRUE(Log().contains("异常[计算靠档薪酬] EDatabaseError: disk full in test"));
  EXPECT_EQ(Ui.ProgressOpen, 0);

  // inside a transaction of the caller's, the caller decides: no rollback here
  DM->FDConn.StartTransaction();
  // The trigger still refuses row 4. CalcStaffSal returns 0 but leaves the transaction to the
  // caller, who rolls it back here.
  EXPECT_EQ(DM->CalcStaffSal(nullptr), 0);
  EXPECT_TRUE(DM->FDConn.InTransaction());
  DM->FDConn.Rollback();
}

TEST_F(StepPlacement, RefusalsChangeNothing) {
  AddStaff(1, 1, "甲", "", "", "3150", "50", "1");
  // Row 1 is set to 7|1, so any change made by a refused run would show in the snapshot.
  Exec("update tavro_salary set sal_level=7, result_salary=1");
  const QString before = Placements();
  struct TCase {
    const char* Rule;
    QString Text;
    TMsgIcon Icon;
  };
  const QString noRule = "还没有选择套档规则。\r\n\r\n请先在「计算规则」里选一种靠档方式。";
  // No rule, rule 0 and rule 4 get the same warning under the 提示 caption. The run stops before
  // anything is reset.
  for (const TCase& c : QList<TCase>{{"NULL", noRule, TMsgIcon::Warning}, {"0", noRule, TMsgIcon::Warning}, {"4", noRule, TMsgIcon::Warning}}) {
    SetRule(c.Rule);
    Ui.Shown.clear();
    EXPECT_EQ(DM->CalcStaffSal(nullptr), 0) << c.Rule;
    ASSERT_EQ(Ui.Shown.size(), 1);
    EXPECT_EQ(Ui.Shown[0].Text, c.Text);
    EXPECT_EQ(Ui.Shown[0].Caption, "提示");
    EXPECT_EQ(Ui.Shown[0].Icon, c.Icon);
  }
  // a rule chosen but not yet saved is posted first
  DM->SetCalcRule(2);
  // Clearing every position match leaves no candidates: a refusal with no progress window.
  Exec("update tavro_salary set position_id=NULL");
  Ui.Shown.clear();
  EXPECT_EQ(DM->CalcStaffSal(nullptr), 0);
  EXPECT_EQ(Query("select compute_model from tavro_projects where id=1"), "2");
  EXPECT_EQ(Ui.LastText(), "没有可计算的行。\r\n\r\n计算需要同时满足：已导入员工薪酬、已匹配岗位、入档薪酬有值。");
  EXPECT_EQ(Ui.ProgressWindows, 0);
  // a new project not yet saved
  DM->FDQryProject.Append();
  EXPECT_EQ(DM->CalcStaffSal(nullptr), 0);
  EXPECT_EQ(Ui.LastText(), "项目还没有保存，无法计算靠档薪酬。");
  DM->FDQryProject.Cancel();
  // None of the refusals above changed row 1's 7|1.
  EXPECT_EQ(Placements(), before);
}
