// The organisation size level: the arithmetic on its own, then on a project row with the
// fixture's class and size rows.
#include "EvalFixture.h"

#include "core/MemoryControls.h"
#include "evaluation/EvalRules.h"

#include <gtest/gtest.h>

namespace {

TEST(EvalRules, ConvertedAmountRoundsATieToTheEvenNumber) {
  struct Case {
    double amount;
    qint64 multiplier;
    qint64 expected;
  } cases[] = {{0.125, 20, 2}, {0.175, 20, 4}, {0.025, 20, 0}, {2.5, 1, 2}, {3.5, 1, 4}, {3.4, 1, 3}, {3.6, 1, 4}, {7, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(TEvalRules::ConvertedAmount(c.amount, c.multiplier), c.expected) << c.amount << " x " << c.multiplier;
}

TEST(EvalRules, SizeLevelBoundsAreStrictAndTheOpenRowGivesTwenty) {
  // Each TSizeBound is a level and a bound. A bound of 0 marks the open row, whose own level (7
  // here) is never returned.
  const QList<TEvalRules::TSizeBound> open = {{1, 10}, {2, 20}, {7, 0}, {3, 40}};
  const QList<TEvalRules::TSizeBound> closed = {{1, 10}, {2, 20}};
  struct Case {
    const QList<TEvalRules::TSizeBound>* rows;
    qint64 value;
    int expected;
  } cases[] = {{&open, 0, 1},  {&open, 9, 1},    {&open, 10, 2},   // a value equal to a bound belongs to the next row
               {&open, 39, 3}, {&open, 40, 20},  {&open, 1000000000, 20}, // the open row does not stop the scan, and gives 20, not 7
               {&closed, 19, 2}, {&closed, 20, 0}};
  // The scan returns the level of the first row whose bound exceeds the value: 39 < 40 gives 3.
  // With no open row, a value at or beyond the last bound gives 0.
  for (const Case& c : cases) EXPECT_EQ(TEvalRules::SizeLevel(*c.rows, c.value), c.expected) << c.value;
}

// The mean of the two levels is rounded toward the first argument. For (7, 4) the mean 5.5 becomes
// 6, for (4, 7) it becomes 5, and for (20, 1) 10.5 becomes 11. An exact mean such as (2 + 6) / 2 =
// 4 stays as it is.
TEST(EvalRules, MeanOfTheLevelsIsRoundedTowardTheAmountLevel) {
  EXPECT_EQ(TEvalRules::CombineSizeLevels(7, 4), 6);
  EXPECT_EQ(TEvalRules::CombineSizeLevels(4, 7), 5);
  EXPECT_EQ(TEvalRules::CombineSizeLevels(6, 6), 6);
  EXPECT_EQ(TEvalRules::CombineSizeLevels(2, 6), 4);
  EXPECT_EQ(TEvalRules::CombineSizeLevels(20, 1), 11);
}

// Below a half, both keys are the whole part, so 2.4 and 3.49 give equal keys. From .5 upward the
// upper key is the next integer: 2.5 gives 2 and 3.
TEST(EvalRules, RatingKeys) {
  struct Case {
    double rating;
    int lower, upper;
  } cases[] = {{2, 2, 2}, {2.4, 2, 2}, {2.5, 2, 3}, {2.7, 2, 3}, {3.49, 3, 3}, {1, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(TEvalRules::LowerKey(c.rating), c.lower) << c.rating;
    EXPECT_EQ(TEvalRules::UpperKey(c.rating), c.upper) << c.rating;
  }
}

class OrgScale : public ::testing::Test {
protected:
  void SetUp() override {
    project = f.AddProject(QStringLiteral("规模测试"), true, 0);
    f.Open(project);
  }
  // The three inputs are written into the open project row without posting, and CalcOrgScale reads
  // them from there.
  int ScaleOf(const QVariant& cls, const QVariant& amount, const QVariant& staffs) {
    f.DM->FDQryProject.FieldByName("org_class_id").SetValue(cls);
    f.DM->FDQryProject.FieldByName("org_amt_scale").SetValue(amount);
    f.DM->FDQryProject.FieldByName("org_staffs").SetValue(staffs);
    return f.DM->CalcOrgScale();
  }
  TEvalFixture f;
  qint64 project = 0;
};

TEST_F(OrgScale, LevelFromTheProjectRow) {
  // class 1 multiplies by 20, class 2 by 1; amount bounds 10/20/40/80, staff bounds 100/200/400/800
  struct Case {
    // QVariant fields let a case pass a null staff count next to numbers.
    QVariant cls, amount, staffs;
    int expected;
    const char* why;
  } cases[] = {
      {0, 5, 150, 0, "no class"},
      {1, 0, 150, 0, "no amount"},
      {1, 5, QVariant(), 0, "no staff count"},
      {2, 9.5, 150, 2, "9.5 rounds to 10, which is level 2"},
      {2, 8.5, 150, 1, "8.5 rounds to 8 (level 1); staff level 2; mean 1.5 lies above 1: down"},
      {2, 10, 100, 2, "a value equal to a bound belongs to the next row"},
      {2, 9.4, 99, 1, "just below the first bounds"},
      {2, 60, 50, 3, "levels 4 and 1: mean 2.5 lies below 4: up"},
      {2, 5, 500, 2, "levels 1 and 4: mean 2.5 lies above 1: down"},
      {2, 100, 900, 20, "beyond every bounded row: 20 from the open row, not its own level 5"},
      {2, 100, 50, 11, "levels 20 and 1: mean 10.5 lies below 20: up"},
      {1, 3, 300, 4, "3 x 20 = 60 (level 4); staff level 3; mean 3.5 toward 4"},
      {7, 1000, 150, 1, "a class without a row multiplies by 0: the first row; staff 2; mean 1.5 down to 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleOf(c.cls, c.amount, c.staffs), c.expected) << c.why;
}

TEST_F(OrgScale, WithoutAnOpenRowAnAmountBeyondTheBoundsGivesZero) {
  // Removing the rows whose data_3 is 0 removes the open row. Class 1 then makes 5 x 20 = 100,
  // beyond the last amount bound 80, level 0. Staff 900 is beyond 800, also 0.
  f.Exec("DELETE FROM tavro_base_data WHERE data_type='机构规模' AND data_3=0");
  EXPECT_EQ(ScaleOf(1, 5, 900), 0); // both levels 0
  EXPECT_EQ(ScaleOf(1, 5, 150), 1); // levels 0 and 2: mean 1
}

TEST_F(OrgScale, SizeRowsAreReadInTableOrderNotByLevel) {
  // a table whose levels do not rise with the rows: the first row (by position) that holds the value wins
  f.Exec("DELETE FROM tavro_base_data WHERE data_type='机构规模'");
  // The row of level 9 comes first in the table although its level is higher than the second
  // row's. Amount 2 x 20 = 40 < 50 and staff 10 < 50 both stop at that first row.
  f.Exec("INSERT INTO tavro_base_data (data_type, data_1, data_3, data_5) VALUES ('机构规模', 9, 50, 50), ('机构规模', 2, 100, 100)");
  EXPECT_EQ(ScaleOf(1, 2, 10), 9); // 40 and 10: the row of level 9 comes first
}

TEST_F(OrgScale, SaveStoresTheLevelOnceThenDoesNothingUntilTheNextChange) {
  f.DM->FDQryProject.FieldByName("org_class_id").SetValue(1);
  f.DM->FDQryProject.FieldByName("org_amt_scale").SetValue(1.5);
  f.DM->FDQryProject.FieldByName("org_staffs").SetValue(300);
  // 1.5 x 20 = 30 < 40 gives amount level 3 and 300 < 400 gives staff level 3, so 3 is stored with
  // the input, and one message is shown.
  EXPECT_TRUE(f.DM->SaveOrgScale());
  EXPECT_EQ(f.Ui.Texts(), QStringList{"组织规模数据保存成功！"});
  EXPECT_EQ(f.Value(QStringLiteral("SELECT org_size FROM tavro_projects WHERE id=%1").arg(project)).toInt(), 3); // 30 and 300: levels 3 and 3
  EXPECT_EQ(f.Value(QStringLiteral("SELECT org_staffs FROM tavro_projects WHERE id=%1").arg(project)).toInt(), 300);

  // With nothing changed a second save returns false and shows no further message.
  EXPECT_FALSE(f.DM->SaveOrgScale());
  EXPECT_EQ(f.Ui.Shown.size(), 1);

  // a changed input alone does not change the stored level; the save does
  f.DM->FDQryProject.FieldByName("org_staffs").SetValue(50);
  EXPECT_EQ(f.Value(QStringLiteral("SELECT org_size FROM tavro_projects WHERE id=%1").arg(project)).toInt(), 3);
  // After the change, staff 50 < 100 gives level 1, and the mean of 3 and 1 is exactly 2.
  EXPECT_TRUE(f.DM->SaveOrgScale());
  EXPECT_EQ(f.Value(QStringLiteral("SELECT org_size FROM tavro_projects WHERE id=%1").arg(project)).toInt(), 2); // levels 3 and 1: mean 2
}

TEST_F(OrgScale, ClassListMeasureLabelAndDepartmentList) {
  const qint64 other = f.AddProject(QStringLiteral("别的项目"), true, 3);
  const qint64 d1 = f.AddDept(project, "01", QStringLiteral("财务部"));
  const qint64 d2 = f.AddDept(project, "02", QStringLiteral("O'Brien部"));
  f.AddDept(other, "01", QStringLiteral("别人的部门"));
  f.Open(project);

  TMemoryDataGrid grid(17);
  grid.AppendPickItem(2, QStringLiteral("旧的"));
  grid.AppendKeyItem(2, "99");
  TMemoryCombo combo;
  combo.AppendItem(QStringLiteral("旧的"));
  // Column 2 of the grid gets the open project's departments, with ids as keys and names as items.
  // This replaces the stale "旧的"/99 entry, and the column is left-aligned. The combo is likewise
  // refilled with class names keyed "1" and "2".
  f.DM->InitPosEvalCtrl(&grid, &combo);
  QStringList keys = grid.KeyLists[2], names = grid.PickLists[2];
  ASSERT_EQ(keys.size(), 2);
  EXPECT_EQ(names[keys.indexOf(QString::number(d1))], QStringLiteral("财务部"));
  EXPECT_EQ(names[keys.indexOf(QString::number(d2))], QStringLiteral("O'Brien部"));
  EXPECT_TRUE(grid.LeftAligned[2]);
  EXPECT_EQ(combo.Items, (QStringList{QStringLiteral("工商企业"), QStringLiteral("商业银行")})); // only the mercer rows
  EXPECT_EQ(combo.KeyItems, (QStringList{"1", "2"}));

  // OrgClassChg returns the measure label of a class key. An empty key, or a key holding quotes,
  // matches no class and gives an empty string.
  EXPECT_EQ(f.DM->OrgClassChg("1"), QStringLiteral("年营业收入"));
  EXPECT_EQ(f.DM->OrgClassChg(""), QString());
  EXPECT_EQ(f.DM->OrgClassChg("1' OR '1'='1"), QString()); // a quote in the key stays inside the text
  EXPECT_EQ(f.DM->OrgTypeLabel("2"), QStringLiteral("总资产(百万美元)"));
  // With an empty key only the unit suffix is returned.
  EXPECT_EQ(f.DM->OrgTypeLabel(""), QStringLiteral("(百万美元)"));
}

TEST(CurrConvert, ResultHeldToTwoDecimals) {
  // The result is held to two decimals: 10 x 0.1446 = 1.446 gives 1.45, and 1 x 1.445 gives 1.45.
  // A zero amount gives 0 whatever the rate.
  EXPECT_DOUBLE_EQ(TDMSys::CurrConvert(10, 0.1446, 1.0), 1.45);
  EXPECT_DOUBLE_EQ(TDMSys::CurrConvert(100, 0.1445, 1.0), 14.45);
  EXPECT_DOUBLE_EQ(TDMSys::CurrConvert(1, 1.445, 1.0), 1.45);
  EXPECT_DOUBLE_EQ(TDMSys::CurrConvert(0, 7, 1.2), 0);
}

} // namespace
