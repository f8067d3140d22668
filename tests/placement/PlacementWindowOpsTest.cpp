/*
 * Checks the data-module calls behind the placement window, rule dialog and report window against
 * one seeded database: project 1 has no rule and staff in matched, unmatched, placed and
 * half-linked states, while project 2 has rule 2 and one row that must never show up. SetUp opens
 * project 1. Each test then drives TDMSys and checks results three ways: table contents through
 * SQL, the salary dataset through Names, and the messages recorded by the scripted UI, whose
 * Answers list supplies the dialog replies.
 */
#include "core/MemoryControls.h"

#include "PlacementFixture.h"

// What the placement window, the rule dialog and the report window call.
class PlacementWindowOps : public TPlacementTest {
protected:
  void SetUp() override {
    TPlacementTest::SetUp();
    // An empty rule string is stored as NULL compute_model, so project 1 starts with no rule
    // chosen.
    AddProject(1, 5, "");
    AddProject(2);
    AddDept(1, 1, "财务部");
    AddDept(2, 1, "人事部");
    AddDept(9, 2, "别部");
    AddPosition(1, 1, "会计", "50");
    AddPosition(2, 2, "经理", "50");
    AddPosition(3, 9, "外岗", "50");
    AddStandard(1, 50, {"3000", "3300", "3600", "3900", "4200"});
    // Step 1 and a result of 3000 make this the only placed row, so it is the one missing from the
    // not-placed filter.
    AddStaff(1, 1, "甲", "财务部", "会计", "3100", "1", "1");  // matched, placed below
    AddStaff(2, 1, "乙", "人事部", "经理", "3500", "2", "2");  // matched
    AddStaff(3, 1, "丙", "销售部", "出纳", "3000");            // unmatched
    // Having only a position link still counts as matched for the grid filters, but the report
    // needs both links.
    AddStaff(4, 1, "丁", "财务部", "会计", "3700", "1", "NULL"); // a position without a department
    AddStaff(10, 1, "戊", "人事部", "经理", "3900", "2", "2");
    AddStaff(20, 2, "己", "别部", "外岗", "3000", "3", "9");
    Exec("update tavro_salary set sal_level=1, result_salary=3000 where id=1");
    Open(1);
  }
  // Walks FDQrySalary from first to Eof, so the list follows whatever filter RefreshStaffSal last
  // applied.
  QStringList Names() {
    QStringList names;
    TDataSet& ds = DM->FDQrySalary;
    for (ds.First(); !ds.Eof(); ds.Next()) names << ds.FieldByName("staff_name").AsString();
    return names;
  }
};

TEST_F(PlacementWindowOps, GridLoadsTheProjectWithThePositionLookupAndFilters) {
  // The stale "old" and "99" entries show that LoadSalImp replaces the lookup lists; project 2's
  // 外岗 must not appear in them.
  TMemoryDataGrid grid(8);
  grid.PickLists[5] << "old";
  grid.KeyLists[5] << "99";
  DM->LoadSalImp(&grid);
  EXPECT_EQ(Names(), QStringList({"甲", "乙", "丙", "丁", "戊"}));
  EXPECT_EQ(grid.PickLists[5], QStringList({"人事部—经理", "财务部—会计"}));
  EXPECT_EQ(grid.KeyLists[5], QStringList({"2", "1"}));
  EXPECT_TRUE(grid.LeftAligned[5]);

  // Filter indexes: 0 is all rows, 1 is matched (position linked), 2 is unmatched, and 3 is not
  // placed.
  const QList<QStringList> filtered = {
      {"甲", "乙", "丙", "丁", "戊"},
      {"甲", "乙", "丁", "戊"},
      {"丙"},
      {"乙", "丙", "丁", "戊"}, // not placed, matched or not
  };
  for (int f = 0; f < 4; ++f) {
    DM->RefreshStaffSal(quint8(f));
    EXPECT_EQ(Names(), filtered[f]) << f;
  }
  // Index 4 keeps filter 3 in place rather than clearing it.
  DM->RefreshStaffSal(4);
  EXPECT_EQ(Names(), filtered[3]) << "another index does nothing";
  EXPECT_EQ(grid.PickLists[5].size(), 2) << "filtering leaves the lookup lists alone";
}

TEST_F(PlacementWindowOps, ClearDeletesEveryStaffRowOfTheProjectWhateverTheFilter) {
  // Only 丙 is visible, yet the clear below removes all five project 1 rows.
  DM->RefreshStaffSal(2); // the grid shows the one unmatched row
  // The first confirmation is answered No, so nothing is deleted and all 6 rows remain.
  Ui.Answers = {TMsgResult::No};
  EXPECT_FALSE(DM->ClearStaffSal());
  EXPECT_EQ(Query("select count(*) from tavro_salary"), "6");
  EXPECT_TRUE(DM->ClearStaffSal());
  EXPECT_EQ(Ui.Shown.last().Text, "是否删除所有员工薪酬套档数据？");
  EXPECT_EQ(Ui.Shown.last().Buttons, TMsgButtons::YesNo);
  EXPECT_EQ(Query("select group_concat(staff_name) from tavro_salary"), "己") << "another project keeps its rows";
  EXPECT_TRUE(DM->FDQrySalary.Active());
  EXPECT_TRUE(DM->FDQrySalary.IsEmpty());
}

TEST_F(PlacementWindowOps, RuleDialogListDescriptionSaveAndCancel) {
  TMemoryCombo combo;
  combo.Items << "stale";
  DM->LoadCalcRuleList(&combo);
  EXPECT_EQ(combo.Items, QStringList({"就近向上靠档", "就近靠档", "就近向下靠档"}));
  EXPECT_EQ(combo.KeyItems, QStringList({"1", "2", "3"}));
  EXPECT_EQ(DM->LoadCalcRuleDescp(2), "在员工所在职级的各档薪酬中，取与其现有薪酬最接近的一档，距离相等时取较低一档。");
  EXPECT_EQ(DM->LoadCalcRuleDescp(9), "");
  EXPECT_EQ(DM->CurrentCalcRule(), 0) << "a project without a rule shows none";

  // SetCalcRule only edits FDQryProject; the database changes only after SaveCalcRule, and
  // CancelCalcRule returns the dataset to browse state.
  DM->SetCalcRule(3);
  EXPECT_EQ(DM->CurrentCalcRule(), 3);
  DM->CancelCalcRule();
  EXPECT_EQ(DM->CurrentCalcRule(), 0) << "cancel discards the choice";
  EXPECT_EQ(DM->FDQryProject.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Query("select compute_model from tavro_projects where id=1"), "");

  DM->SetCalcRule(1);
  DM->SaveCalcRule();
  EXPECT_EQ(Query("select compute_model from tavro_projects where id=1"), "1");
}

TEST_F(PlacementWindowOps, CalculateRefusesWithoutRuleAsksAndReportsTheCount) {
  EXPECT_EQ(DM->RecalcStaffSal(), -1);
  EXPECT_EQ(Ui.Texts(), QStringList({"套档规则没有选择，请选择后保存！"}));
  EXPECT_FALSE(DM->CheckCalcRuleChosen());

  DM->SetCalcRule(2);
  DM->SaveCalcRule();
  Ui.Shown.clear();
  Ui.Answers = {TMsgResult::No};
  EXPECT_EQ(DM->RecalcStaffSal(), -1);
  EXPECT_EQ(Ui.Texts(), QStringList({"重新计算将清除以前的数据，是否继续？"}));
  EXPECT_EQ(Query("select sal_level from tavro_salary where id=1"), "1") << "declining changes nothing";

  Ui.Shown.clear();
  // The four matched rows 甲, 乙, 丁 and 戊 are computed; the unmatched 丙 is not.
  EXPECT_EQ(DM->RecalcStaffSal(), 4);
  EXPECT_EQ(Ui.LastText(), "共有 4 条薪酬数据被计算！");
  EXPECT_EQ(Ui.ProgressWindows, 1) << "the window passes no bar: the shared progress window runs";
}

TEST_F(PlacementWindowOps, ReportListsMatchedStaffOfTheCurrentProjectByCode) {
  // Without this update 丁 would have a position but no department and would be left out of the
  // report.
  Exec("update tavro_salary set dept_id=1 where id=4"); // now matched to both
  DM->LoadDefReport();
  TDataSet& r = DM->FDQryReport;
  QStringList titles;
  for (int i = 0; i < r.FieldCount(); ++i) titles << r.FieldDef(i).Name;
  EXPECT_EQ(titles, QStringList({"员工编号", "员工姓名", "员工类型", "部门名称", "岗位名称", "职级", "档位", "原薪资", "套档薪资"}));
  QStringList rows;
  for (r.First(); !r.Eof(); r.Next()) {
    QStringList cells;
    for (int i = 0; i < r.FieldCount(); ++i) cells << r.Fields(i).AsString();
    rows << cells.join('|');
  }
  // ordered by code as text: S10 before S2; matched but not placed shows empty step and amount
  EXPECT_EQ(rows, QStringList({"S1|甲||财务部|会计|50|1|3100|3000", "S10|戊||人事部|经理|50||3900|", "S2|乙||人事部|经理|50||3500|",
                               "S4|丁||财务部|会计|50||3700|"}));
  // The log records the report's SELECT, which includes its Chinese column aliases.
  EXPECT_TRUE(Log().contains("SQL=SELECT SY.staff_code 员工编号"));

  // the parameter follows the current project each time
  Open(2);
  DM->LoadDefReport();
  ASSERT_EQ(r.RecordCount(), 1);
  EXPECT_EQ(r.FieldByName("员工姓名").AsString(), "己");
  // Project 3 has no staff, so the report stays active with zero rows instead of failing.
  Exec("insert into tavro_projects(id,project_name) values(3,'空')");
  Open(3);
  DM->LoadDefReport();
  EXPECT_TRUE(r.Active());
  EXPECT_EQ(r.RecordCount(), 0);
}
