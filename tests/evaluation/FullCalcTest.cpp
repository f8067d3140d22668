// Scoring every position of a project, the grade range, and the evaluation window's actions.
#include "EvalFixture.h"

#include "core/Exceptions.h"
#include "core/MemoryControls.h"

#include <gtest/gtest.h>

namespace {

const QVariantList kBase = Ratings({2, 3, 2, 1, 1, 2, 1, 1, 1}); // 208 points, grade 42

class FullCalc : public ::testing::Test {
protected:
  void SetUp() override {
    project = f.AddProject(QStringLiteral("全量"), true, 3);
    dept = f.AddDept(project, "01", QStringLiteral("财务部"));
    other = f.AddProject(QStringLiteral("别的项目"), true, 3);
    otherDept = f.AddDept(other, "01", QStringLiteral("别人的部门"));
  }
  QVariant Stored(const QString& column, qint64 id) {
    return f.Value(QStringLiteral("SELECT %1 FROM tavro_positions WHERE id=%2").arg(column).arg(id));
  }
  QVariant ProjectValue(const QString& column) { return f.Value(QStringLiteral("SELECT %1 FROM tavro_projects WHERE id=%2").arg(column).arg(project)); }
  TEvalFixture f;
  qint64 project = 0, dept = 0, other = 0, otherDept = 0;
};

TEST_F(FullCalc, ScoresEveryPositionCountsAndStoresTheGradeRange) {
  const qint64 good = f.AddPosition(dept, QStringLiteral("好"), kBase);
  const qint64 top = f.AddPosition(dept, QStringLiteral("高"), Ratings({3, 3, 3, 3, 3, 3, 3, 3, 3}));
  const qint64 bad = f.AddPosition(dept, QStringLiteral("坏"), Ratings({2, 3, 9, 1, 1, 2, 1, 1, 1}), 150, 50);
  const qint64 unrated = f.AddPosition(dept, QStringLiteral("未评"), Ratings({2, 3}), QVariant(), 38); // a grade typed by hand
  const qint64 foreign = f.AddPosition(otherDept, QStringLiteral("别人的"), kBase, 1, 1);
  f.Open(project);
  // an unsaved change of the project row goes in with the grade range
  f.DM->FDQryProject.FieldByName("org_staffs").SetValue(321);

  int updated = 0, failed = 0;
  EXPECT_EQ(f.DM->CalcAllPos_IPE(updated, failed), 0);
  EXPECT_EQ(updated, 3); // the unrated position counts as finished
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(TDMSys::CalcAllPosMessage(0, updated, failed), QStringLiteral("岗位职级一共计算 4 条，其中成功 3 条，失败 1 条！"));

  EXPECT_EQ(Stored("total", good).toInt(), 208);
  EXPECT_EQ(Stored("sal_grade", good).toInt(), 42);
  EXPECT_EQ(Stored("sal_grade", top).toInt(), 87);
  EXPECT_EQ(Stored("total", bad).toInt(), 150);
  EXPECT_EQ(Stored("sal_grade", bad).toInt(), 50);
  EXPECT_EQ(Stored("sal_grade", unrated).toInt(), 38);
  EXPECT_EQ(Stored("total", foreign).toInt(), 1); // another project's position is not touched

  EXPECT_EQ(ProjectValue("start_grade").toInt(), 38);
  EXPECT_EQ(ProjectValue("end_grade").toInt(), 87);
  EXPECT_EQ(ProjectValue("org_staffs").toInt(), 321);
  EXPECT_EQ(f.DM->FDQryProject.State(), TDataSetState::dsBrowse);

  EXPECT_EQ(f.DM->FDQryPostion.RecNo(), 1); // ends on the first row, controls attached again
  EXPECT_FALSE(f.DM->FDQryPostion.ControlsDisabled());
  EXPECT_FALSE(f.DM->FDConn.InTransaction());

  // the rows come highest grade first: 坏 (50) fails, 未评 (38) counts as done, then the two ungraded
  const QStringList expectedLog = {"title:正在重新计算所有职级... ...", "info:计算第 1 条，已成功 0 条！", "range:0-4",
                                   "info:计算第 1 条，已成功 0条！", "info:计算第 2 条，已成功 1条！", "info:计算第 3 条，已成功 2条！",
                                   "info:计算第 4 条，已成功 3条！"};
  EXPECT_EQ(f.Ui.ProgressLog, expectedLog);
  EXPECT_EQ(f.Ui.ProgressWindows, 1);
  EXPECT_EQ(f.Ui.ProgressOpen, 0);
  EXPECT_GE(f.Ui.ProcessMessagesCalls, 5);
}

TEST_F(FullCalc, RefusalsChangeNothing) {
  f.Open(project);
  int updated = 0, failed = 0;
  EXPECT_EQ(f.DM->CalcAllPos_IPE(updated, failed), 1);
  EXPECT_EQ(TDMSys::CalcAllPosMessage(1, 0, 0), QStringLiteral("没有岗位可以用于计算！"));

  const qint64 id = f.AddPosition(dept, QStringLiteral("好"), kBase, 7, 40);
  f.Exec(QStringLiteral("UPDATE tavro_projects SET org_size=0 WHERE id=%1").arg(project));
  f.Open(project);
  EXPECT_EQ(f.DM->CalcAllPos_IPE(updated, failed), 2);
  EXPECT_EQ(TDMSys::CalcAllPosMessage(2, 0, 0), QStringLiteral("请完善组织规模信息！"));
  EXPECT_EQ(Stored("total", id).toInt(), 7);
  EXPECT_TRUE(ProjectValue("start_grade").isNull());
  EXPECT_EQ(updated + failed, 0);
  EXPECT_EQ(f.Ui.ProgressWindows, 0);
}

TEST_F(FullCalc, WithoutAnyGradeTheProjectRowIsLeftAlone) {
  f.AddPosition(dept, QStringLiteral("未评"), Ratings({2}));
  f.Open(project);
  int updated = 0, failed = 0;
  EXPECT_EQ(f.DM->CalcAllPos_IPE(updated, failed), 0);
  EXPECT_EQ(updated, 1);
  EXPECT_TRUE(ProjectValue("start_grade").isNull());
  EXPECT_TRUE(ProjectValue("end_grade").isNull());
}

TEST_F(FullCalc, AFailureInTheMiddleStoresNothing) {
  const qint64 first = f.AddPosition(dept, QStringLiteral("甲"), kBase, 5, 45);
  f.AddPosition(dept, QStringLiteral("乙"), kBase, 4, 44);
  f.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF total ON tavro_positions WHEN NEW.pos_name='乙' "
                        "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));
  f.Open(project);
  int updated = 0, failed = 0;
  EXPECT_THROW(f.DM->CalcAllPos_IPE(updated, failed), EDatabaseError);
  EXPECT_FALSE(f.DM->FDConn.InTransaction());
  EXPECT_EQ(Stored("total", first).toInt(), 5); // the first row's score went back with the rest
  EXPECT_FALSE(f.DM->FDQryPostion.ControlsDisabled());
  EXPECT_EQ(f.Ui.ProgressOpen, 0);
  // the data set shows what the database holds again
  f.Select(first);
  EXPECT_EQ(f.DM->FDQryPostion.FieldByName("total").AsInteger(), 5);
  EXPECT_TRUE(ProjectValue("start_grade").isNull());
}

TEST_F(FullCalc, WindowActionsShowTheirMessages) {
  const qint64 id = f.AddPosition(dept, QStringLiteral("会计"), kBase, 7, 40);
  f.Exec(QStringLiteral("UPDATE tavro_projects SET org_size=0 WHERE id=%1").arg(project));
  f.Open(project);
  f.Select(id);

  // a rating typed while the scale is not initialised: refused, and the row stays in editing
  EXPECT_EQ(f.DM->PosRatingEntered("impact", "3"), 1);
  EXPECT_EQ(f.Ui.LastText(), QStringLiteral("请先初始化机构规模！"));
  EXPECT_EQ(f.DM->FDQryPostion.State(), TDataSetState::dsEdit);
  EXPECT_EQ(f.DM->FDQryPostion.FieldByName("impact").AsFloat(), 3.0);

  // refresh refuses while the row is unsaved, and keeps the typed value
  EXPECT_FALSE(f.DM->RefreshPosEval(nullptr, nullptr));
  EXPECT_EQ(f.Ui.LastText(), QStringLiteral("请在刷新前保存数据！"));
  EXPECT_EQ(f.DM->FDQryPostion.FieldByName("impact").AsFloat(), 3.0);
  f.DM->FDQryPostion.Cancel();

  f.Exec(QStringLiteral("UPDATE tavro_projects SET org_size=3 WHERE id=%1").arg(project));
  f.Open(project);
  f.Select(id);
  EXPECT_EQ(f.DM->PosRatingEntered("communication", "9"), 2);
  EXPECT_EQ(f.Ui.LastText(), QStringLiteral("输入的数字不符合职位评估规则，无法计算职位等级！"));
  f.DM->FDQryPostion.Cancel();

  // an emptied cell scores nothing and shows nothing
  const int shown = int(f.Ui.Shown.size());
  EXPECT_EQ(f.DM->PosRatingEntered("impact", ""), 0);
  EXPECT_EQ(f.Ui.Shown.size(), shown);
  EXPECT_EQ(Stored("total", id).toInt(), 7);

  // a good rating is scored, posted, and the row is put into editing again for the grid
  EXPECT_EQ(f.DM->PosRatingEntered("impact", "2.5"), 0);
  EXPECT_EQ(f.Ui.Shown.size(), shown);
  EXPECT_EQ(Stored("total", id).toInt(), 223);
  EXPECT_EQ(f.DM->FDQryPostion.State(), TDataSetState::dsEdit);
  f.DM->FDQryPostion.Post();

  // calculate: No does nothing; Yes runs and reports
  f.Ui.Answers = {TMsgResult::No};
  EXPECT_EQ(f.DM->CalcAllPositions(), -1);
  EXPECT_EQ(f.Ui.LastText(), QStringLiteral("重新计算职级将覆盖现有职级，是否继续？"));
  EXPECT_TRUE(ProjectValue("start_grade").isNull());
  EXPECT_EQ(f.DM->CalcAllPositions(), 0);
  EXPECT_EQ(f.Ui.LastText(), QStringLiteral("岗位职级一共计算 1 条，其中成功 1 条，失败 0 条！"));
  EXPECT_EQ(ProjectValue("start_grade").toInt(), 42);

  // delete asks with the position's name; No keeps it, Yes deletes it
  f.Ui.Answers = {TMsgResult::No, TMsgResult::Yes};
  EXPECT_FALSE(f.DM->DelPosting());
  EXPECT_EQ(f.Ui.LastText(), QStringLiteral("是否删除“会计”岗位？"));
  EXPECT_TRUE(Stored("id", id).isValid());
  EXPECT_TRUE(f.DM->PLMatrixAvailable());
  EXPECT_TRUE(f.DM->DelPosting());
  EXPECT_FALSE(Stored("id", id).isValid());

  EXPECT_FALSE(f.DM->DelPosting());
  EXPECT_EQ(f.Ui.LastText(), QStringLiteral("没有职位可以删除！"));
  EXPECT_FALSE(f.DM->PLMatrixAvailable());
  EXPECT_EQ(f.Ui.LastText(), QStringLiteral("没有岗位可以用于生成职位矩阵！"));
}

TEST_F(FullCalc, RefreshReloadsPositionsAndLists) {
  f.Open(project);
  EXPECT_EQ(f.DM->FDQryPostion.RecordCount(), 0);
  f.AddPosition(dept, QStringLiteral("新岗位"), kBase);
  f.AddDept(project, "02", QStringLiteral("新部门"));
  TMemoryDataGrid grid(17);
  TMemoryCombo combo;
  EXPECT_TRUE(f.DM->RefreshPosEval(&grid, &combo));
  EXPECT_EQ(f.DM->FDQryPostion.RecordCount(), 1);
  EXPECT_EQ(grid.PickLists[2].size(), 2);
  EXPECT_EQ(combo.Items.size(), 2);
}

TEST_F(FullCalc, PositionsLoadHighestGradeFirstAndOnlyThroughTheProjectsDepartments) {
  f.AddPosition(dept, QStringLiteral("低"), kBase, QVariant(), 40);
  f.AddPosition(dept, QStringLiteral("高"), kBase, QVariant(), 60);
  f.AddPosition(otherDept, QStringLiteral("别人的"), kBase, QVariant(), 70);
  f.AddPosition(0, QStringLiteral("无部门"), kBase, QVariant(), 80);
  ASSERT_TRUE(f.DM->OpenProject(QString::number(project)));
  EXPECT_EQ(f.DM->LoadPosEvalData(), 2);
  EXPECT_EQ(f.DM->FDQryPostion.FieldByName("pos_name").AsString(), QStringLiteral("高"));
}

} // namespace
