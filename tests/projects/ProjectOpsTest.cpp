// Project and department operations of the data module, without windows.
#include "TestSupport.h"

#include "core/UDMSys.h"
#include "ScriptedUiServices.h"

#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Each test gets a fresh data folder with the schema scripts installed, and a data module that
// talks to ScriptedUiServices. Those services record every message and answer questions from
// ui.Answers.
class ProjectOps : public ::testing::Test {
protected:
  void SetUp() override {
    dir.InstallScripts();
    ASSERT_TRUE(dm.DataModuleCreate());
  }
  // Reads the first field of the first result row as an integer. The query goes through
  // FDQryTmpSec, so each call replaces the previous result.
  qint64 Scalar(const QString& sql) {
    dm.RunSQL(&dm.FDQryTmpSec, sql, true);
    return dm.FDQryTmpSec.Fields(0).AsInteger();
  }
  void Exec(const QString& sql) { dm.RunSQL(&dm.FDQryTmpSec, sql, false); }
  // A project row with a department, a position, a staff row and a standard row of its own.
  qint64 ProjectWithData(const QString& name, const QString& createdAt = QStringLiteral("2024-01-01 10:00:00"), bool hidden = false) {
    // Inserts a project with 5 steps and centre step 3, plus one department, one grade-50
    // position, one staff row and one standard row. Each new id is read back with max(id) right
    // after its insert.
    Exec(QStringLiteral("INSERT INTO tavro_projects (project_name, version, PE_mode, levels, center_level, Hide, created_at) VALUES ('%1', 1, 1, 5, 3, %2, '%3')")
             .arg(name)
             .arg(hidden ? 1 : 0)
             .arg(createdAt));
    const qint64 id = Scalar(QStringLiteral("SELECT max(id) FROM tavro_projects"));
    Exec(QStringLiteral("INSERT INTO tavro_depts (project_id, dept_code, dept_name) VALUES (%1, 'D1', '财务部')").arg(id));
    const qint64 dept = Scalar(QStringLiteral("SELECT max(id) FROM tavro_depts"));
    Exec(QStringLiteral("INSERT INTO tavro_positions (pos_name, dept_id, sal_grade) VALUES ('会计', %1, 50)").arg(dept));
    Exec(QStringLiteral("INSERT INTO tavro_salary (project_id, staff_name, dept_id, compute_salary) VALUES (%1, '张三', %2, 5000)").arg(id).arg(dept));
    Exec(QStringLiteral("INSERT INTO tavro_salarystd (project_id, sal_grade, sal_level, salary) VALUES (%1, 50, 1, 4000)").arg(id));
    return id;
  }
  qint64 CountOf(const QString& table, qint64 project) {
    // Positions reach their project only through their department, so they are counted via
    // dept_id.
    if (table == QLatin1String("tavro_positions"))
      return Scalar(QStringLiteral("SELECT count(*) FROM tavro_positions WHERE dept_id IN (SELECT id FROM tavro_depts WHERE project_id=%1)").arg(project));
    return Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE project_id=%2").arg(table).arg(project));
  }

  TTempDataDir dir;
  TScriptedUiServices ui;
  // dm takes &ui in its initialiser. Members are built in declaration order, so ui must stay
  // declared above dm.
  TDMSys dm{&ui};
};

TEST_F(ProjectOps, NewProjectIsSavedWithCreationTimeAndListedUnlessHidden) {
  // The action codes as used in these tests are: 5 loads the list without hidden projects, 6 loads
  // all of them, 1 appends a new row, 3 saves it, 2 edits the current row, 4 saves the edit, 7
  // opens the selected row and 8 deletes it.
  dm.PrjOperation(5);
  ASSERT_TRUE(dm.PrjOperation(1));
  EXPECT_EQ(dm.FDQryProject.State(), TDataSetState::dsInsert);
  // The quote is stored literally; the check below matches it written as ''.
  dm.FDQryProject.FieldByName("project_name").SetAsString("甲'项目");
  ASSERT_TRUE(dm.PrjOperation(3));
  // On insert, Hide is 0, created_at is set and modified_at stays NULL.
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_projects WHERE project_name='甲''项目' AND Hide=0 AND created_at IS NOT NULL AND modified_at IS NULL"), 1);
  const QDateTime created = QDateTime::fromString(dm.FDQryProject.FieldByName("created_at").AsString(), "yyyy-MM-dd HH:mm:ss");
  // created_at is local time to the second, and it has to lie within 5 seconds of now.
  EXPECT_LE(qAbs(created.secsTo(QDateTime::currentDateTime())), 5);

  // saved hidden: gone from the default list, still in "all" and in the total
  dm.PrjOperation(1);
  dm.FDQryProject.FieldByName("project_name").SetAsString("乙");
  // The Hide flag takes the string "True" and saves it as hidden.
  dm.FDQryProject.FieldByName("Hide").SetValue("True");
  dm.PrjOperation(3);
  EXPECT_EQ(dm.FDQryProject.RecordCount(), 2) << "a row saved hidden stays in the open list until it is reloaded";
  dm.PrjOperation(5);
  EXPECT_EQ(dm.FDQryProject.RecordCount(), 1);
  dm.PrjOperation(6);
  EXPECT_EQ(dm.FDQryProject.RecordCount(), 2);
  int total = 0, monthly = 0;
  // Both counts include hidden projects, and both projects were created this month.
  dm.GetProjectStatic(total, monthly);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(monthly, 2);
  EXPECT_TRUE(dm.PrjOperation(99)) << "an unknown action does nothing and answers True";
}

TEST_F(ProjectOps, EditingStampsModificationAndRenamesTheOpenProject) {
  const qint64 id = ProjectWithData("旧名");
  // The project is opened first, so the rename below must also reach dm.ProjectName.
  ASSERT_TRUE(dm.OpenProject(QString::number(id)));
  dm.PrjOperation(5);
  ASSERT_TRUE(dm.FDQryProject.Locate("id", id));
  dm.PrjOperation(2);
  dm.FDQryProject.FieldByName("project_name").SetAsString("新名");
  dm.FDQryProject.FieldByName("PE_mode").SetValue("False");
  // Saving an edit stamps modified_at. PE_mode False turns IPEEnable off for the open project.
  dm.PrjOperation(4);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tavro_projects WHERE id=%1 AND project_name='新名' AND modified_at IS NOT NULL").arg(id)), 1);
  EXPECT_EQ(dm.ProjectName, "新名");
  EXPECT_FALSE(dm.IPEEnable);
}

TEST_F(ProjectOps, OpeningTakesTheSelectedRow) {
  dm.PrjOperation(5);
  // With an empty list, opening fails and no project becomes current.
  EXPECT_FALSE(dm.PrjOperation(7)) << "empty list";
  EXPECT_TRUE(dm.ProjectID.isEmpty());
  const qint64 a = ProjectWithData("A");
  Exec("UPDATE tavro_projects SET PE_mode=0 WHERE id=" + QString::number(a));
  ProjectWithData("B");
  dm.PrjOperation(5);
  ASSERT_TRUE(dm.FDQryProject.Locate("id", a));
  // Opening takes the row the list stands on (A), not the newest one. IPEEnable follows A's
  // PE_mode 0.
  ASSERT_TRUE(dm.PrjOperation(7));
  EXPECT_EQ(dm.ProjectID, QString::number(a));
  EXPECT_EQ(dm.ProjectName, "A");
  EXPECT_FALSE(dm.IPEEnable);
}

TEST_F(ProjectOps, DeleteRemovesOnlyThatProjectsDataAndOnlyAfterYes) {
  const qint64 a = ProjectWithData("A");
  const qint64 b = ProjectWithData("B");
  ASSERT_TRUE(dm.OpenProject(QString::number(a)));
  dm.PrjOperation(5);
  ASSERT_TRUE(dm.FDQryProject.Locate("id", a));

  // The queued answer is used by the next question the data module asks.
  ui.Answers = {TMsgResult::No};
  // Answering No still returns True, but nothing is deleted; the four tables below keep A's rows.
  EXPECT_TRUE(dm.PrjOperation(8));
  EXPECT_EQ(ui.Texts(), QStringList{"是否删除项目及项目下的所有数据？"});
  for (const char* t : {"tavro_depts", "tavro_positions", "tavro_salary", "tavro_salarystd"}) EXPECT_EQ(CountOf(t, a), 1) << t;

  ui.Answers = {TMsgResult::Yes};
  // Yes removes A's project row and its departments, positions, staff and standards, while B keeps
  // its one row in each.
  EXPECT_TRUE(dm.PrjOperation(8));
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_projects WHERE id=" + QString::number(a)), 0);
  for (const char* t : {"tavro_depts", "tavro_positions", "tavro_salary", "tavro_salarystd"}) {
    EXPECT_EQ(CountOf(t, a), 0) << t;
    EXPECT_EQ(CountOf(t, b), 1) << t;
  }
  // A was the open project, so the current project is cleared as well.
  EXPECT_TRUE(dm.ProjectID.isEmpty()) << "the deleted project was the open one";
  EXPECT_TRUE(dm.ProjectName.isEmpty());

  ASSERT_TRUE(dm.FDQryProject.Locate("id", b));
  ASSERT_TRUE(dm.PrjOperation(8));
  // After B is deleted the list is empty, so there is no row to delete and the call returns False.
  EXPECT_FALSE(dm.PrjOperation(8)) << "nothing left to delete";
}

TEST_F(ProjectOps, LoadLastPrjOpensTheNewestVisibleProject) {
  // An empty database has no project to open.
  EXPECT_FALSE(dm.LoadLastPrj());
  ProjectWithData("隐藏", "2024-05-01 08:00:00", true);
  EXPECT_FALSE(dm.LoadLastPrj()) << "only hidden projects";
  EXPECT_TRUE(dm.ProjectID.isEmpty());
  const qint64 older = ProjectWithData("较早", "2024-03-01 08:00:00");
  const qint64 newer = ProjectWithData("较新", "2024-04-01 08:00:00");
  // This row ties with 较新 on created_at but is hidden, so it cannot win.
  ProjectWithData("同时隐藏", "2024-04-01 08:00:00", true);
  ASSERT_TRUE(dm.LoadLastPrj());
  EXPECT_EQ(dm.ProjectID, QString::number(newer));
  EXPECT_EQ(dm.ProjectName, "较新");
  // Afterwards the project list holds only the opened row.
  EXPECT_EQ(dm.FDQryProject.RecordCount(), 1);
  EXPECT_EQ(dm.FDQryProject.FieldByName("id").AsInteger(), newer);
  EXPECT_NE(older, newer);
}

TEST_F(ProjectOps, MonthlyCountFollowsTheLocalCalendarMonth) {
  // first is day 1 of the current local month.
  const QDate first = QDate::currentDate().addDays(1 - QDate::currentDate().day());
  const QString fmt = "yyyy-MM-dd HH:mm:ss";
  // Of the four rows, only the one at the first second of this month and the hidden one from now
  // fall inside the month. The previous and next months' edge seconds are left out, so monthly is
  // 2 while total is 4.
  ProjectWithData("上月最后一秒", first.startOfDay().addSecs(-1).toString(fmt));
  ProjectWithData("本月第一秒", first.startOfDay().toString(fmt));
  ProjectWithData("本月", QDateTime::currentDateTime().toString(fmt), true);
  ProjectWithData("下月第一秒", first.addMonths(1).startOfDay().toString(fmt));
  int total = 0, monthly = 0;
  dm.GetProjectStatic(total, monthly);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(monthly, 2);
}

TEST_F(ProjectOps, CentreStepFollowsTheNumberOfStepsWhileEditing) {
  const struct {
    int levels, centre;
  } cases[] = {{1, 1}, {3, 2}, {5, 3}, {7, 4}};
  // The centre step is the middle step: 1→1, 3→2, 5→3 and 7→4, which is (levels+1)/2.
  for (const auto& c : cases) EXPECT_EQ(TDMSys::CenterLevelOf(c.levels), c.centre);

  const qint64 id = ProjectWithData("P");
  ASSERT_TRUE(dm.OpenProject(QString::number(id)));
  dm.FDQryProject.Edit();
  dm.FDQryProject.FieldByName("levels").SetAsInteger(7);
  // In edit state, the centre step is recomputed from the new 7 steps, giving 4.
  dm.PrjLevelsChange();
  EXPECT_EQ(dm.FDQryProject.FieldByName("center_level").AsInteger(), 4);
  dm.FDQryProject.FieldByName("center_level").SetAsInteger(1);
  EXPECT_EQ(dm.FDQryProject.FieldByName("levels").AsInteger(), 7) << "the centre step by hand leaves the steps";
  dm.FDQryProject.Cancel();
  // After Cancel the row is browsing again and center_level is back to the stored 3, because
  // PrjLevelsChange changes nothing outside editing.
  dm.PrjLevelsChange(); // browsing: nothing changes
  EXPECT_EQ(dm.FDQryProject.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(dm.FDQryProject.FieldByName("center_level").AsInteger(), 3);
}

TEST_F(ProjectOps, IndustriesFollowTheChosenClassification) {
  dm.PrjOperation(5);
  dm.PrjOperation(1);
  // A new row starts on the first classification standard, and its industries are loaded with it.
  dm.LoadIndusCls();
  ASSERT_GE(dm.FDQryIndusCls.RecordCount(), 2) << "the schema delivers several classification standards";
  auto industriesBelongTo = [&](qint64 cls) {
    // An empty list returns false, so "all rows belong" cannot pass without any rows.
    if (dm.FDQryIndustries.IsEmpty()) return false;
    for (int r = 0; r < dm.FDQryIndustries.RecordCount(); ++r)
      if (dm.FDQryIndustries.RowValue(r, dm.FDQryIndustries.FieldIndex("indus_cls_id")).toLongLong() != cls) return false;
    return true;
  };
  const qint64 first = dm.FDQryIndusCls.FieldByName("id").AsInteger();
  EXPECT_TRUE(industriesBelongTo(first));
  // Moving to the last classification reloads the industries for it without another LoadIndusCls
  // call.
  dm.FDQryIndusCls.Last();
  const qint64 last = dm.FDQryIndusCls.FieldByName("id").AsInteger();
  EXPECT_TRUE(industriesBelongTo(last));
  dm.FDQryProject.Cancel();

  // an existing project opens on its own standard
  const qint64 id = ProjectWithData("P");
  Exec(QStringLiteral("UPDATE tavro_projects SET indus_cls_id=%1 WHERE id=%2").arg(last).arg(id));
  ASSERT_TRUE(dm.OpenProject(QString::number(id)));
  // For an existing project, LoadIndusCls stands on the project's stored indus_cls_id rather than
  // on the first standard.
  dm.LoadIndusCls();
  EXPECT_EQ(dm.FDQryIndusCls.FieldByName("id").AsInteger(), last);
  EXPECT_TRUE(industriesBelongTo(last));
}

class DeptOps : public ProjectOps {
protected:
  // Projects P and Q each have department D1 with one position and one staff row; P is the open
  // project.
  void SetUp() override {
    ProjectOps::SetUp();
    project = ProjectWithData("P");
    other = ProjectWithData("Q");
    ASSERT_TRUE(dm.OpenProject(QString::number(project)));
  }
  qint64 project = 0, other = 0;
};

TEST_F(DeptOps, ListIsTheProjectsDepartmentsInCodeOrderAndNewRowsJoinTheProject) {
  Exec(QStringLiteral("INSERT INTO tavro_depts (project_id, dept_code, dept_name) VALUES (%1, 'A0', '办公室')").arg(project));
  dm.LoadDeptList();
  ASSERT_EQ(dm.FDQryDept.RecordCount(), 2);
  // The list is sorted by dept_code, so A0 comes before D1.
  EXPECT_EQ(dm.FDQryDept.FieldByName("dept_code").AsString(), "A0");
  dm.FDQryDept.Append();
  dm.FDQryDept.FieldByName("dept_name").SetAsString("人事部");
  // The posted row gets the open project's id without the test setting it.
  dm.FDQryDept.Post();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tavro_depts WHERE project_id=%1 AND dept_name='人事部'").arg(project)), 1);

  // a project without departments: the first typed row still lands in it
  ASSERT_TRUE(dm.OpenProject(QString::number(dm.CreateProject("空项目", 5, true))));
  dm.LoadDeptList();
  EXPECT_TRUE(dm.FDQryDept.IsEmpty());
  dm.FDQryDept.Append();
  dm.FDQryDept.FieldByName("dept_name").SetAsString("新部门");
  dm.FDQryDept.Post();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tavro_depts WHERE project_id=%1").arg(dm.ProjectID)), 1);
}

TEST_F(DeptOps, DeleteIsRefusedWhilePositionsReferToTheDepartment) {
  const qint64 dept = Scalar(QStringLiteral("SELECT id FROM tavro_depts WHERE project_id=%1").arg(project));
  const QString head = "删除的部门与下列岗位有关联：", tail = "。请修改后再试！";
  dm.LoadDeptList();
  // The result is the refusal text, with no question asked. The department stays while any
  // position points at it.
  EXPECT_EQ(dm.DeleteDept(), head + "会计" + tail);
  // several positions: every name once, in the order they were entered (not by name), joined by "、"
  for (const char* p : {"出纳", "经理", "主管"}) Exec(QStringLiteral("INSERT INTO tavro_positions (pos_name, dept_id) VALUES ('%1', %2)").arg(p).arg(dept));
  dm.LoadDeptList();
  EXPECT_EQ(dm.DeleteDept(), head + "会计、出纳、经理、主管" + tail);
  EXPECT_TRUE(ui.Shown.isEmpty()) << "no question is asked";
  EXPECT_EQ(CountOf("tavro_depts", project), 1);
}

// Positions are removed from every project, so only the staff row still refers to D1.
TEST_F(DeptOps, DeleteAsksAndStaffRowsDoNotBlockIt) {
  Exec(QStringLiteral("DELETE FROM tavro_positions"));
  dm.LoadDeptList();
  ui.Answers = {TMsgResult::No};
  // Answering No gives an empty result and keeps the department.
  EXPECT_EQ(dm.DeleteDept(), "");
  EXPECT_EQ(ui.Texts(), QStringList{"是否删除选中的部门？"});
  EXPECT_EQ(CountOf("tavro_depts", project), 1);
  ui.Answers = {TMsgResult::Yes};
  EXPECT_EQ(dm.DeleteDept(), "");
  EXPECT_EQ(CountOf("tavro_depts", project), 0) << "the staff row pointing at it did not block";
  EXPECT_EQ(CountOf("tavro_depts", other), 1);
  ui.Shown.clear();
  // With the list now empty, nothing is asked or deleted.
  EXPECT_EQ(dm.DeleteDept(), "") << "empty list";
  EXPECT_TRUE(ui.Shown.isEmpty());
}

TEST_F(DeptOps, DeleteOnAnUnsavedRowDropsOnlyThatRow) {
  dm.LoadDeptList();
  dm.FDQryDept.Append();
  dm.FDQryDept.FieldByName("dept_name").SetAsString("未保存");
  // The unsaved row is dropped without a question. The list returns to its one saved row and the
  // database is untouched.
  EXPECT_EQ(dm.DeleteDept(), "");
  EXPECT_TRUE(ui.Shown.isEmpty());
  EXPECT_EQ(dm.FDQryDept.RecordCount(), 1);
  EXPECT_EQ(CountOf("tavro_depts", project), 1);
}

TEST(ProjectCli, ProjectNewPrintsTheIdAndRefusesBadSteps) {
  TTempDataDir dir;
  dir.InstallScripts();
  // Returns the exit code and, when out is given, the trimmed standard output.
  auto run = [&](const QStringList& args, QString* out) {
    const TCliRun r = RunCli(dir.Base(), args);
    if (out) *out = r.Out.trimmed();
    return r.Code;
  };
  QString out;
  ASSERT_EQ(run({"project-new", "--name", "甲", "--levels", "7", "--manual"}, &out), 0);
  // project-new prints only the new id, which counts up from 1 in a fresh folder.
  EXPECT_EQ(out, "1");
  ASSERT_EQ(run({"project-new", "--name", "乙"}, &out), 0);
  EXPECT_EQ(out, "2");
  // Four steps are refused with exit 1, while a missing --name gives exit 2.
  EXPECT_EQ(run({"project-new", "--name", "丙", "--levels", "4"}, nullptr), 1);
  EXPECT_EQ(run({"project-new"}, nullptr), 2);
  ASSERT_EQ(run({"project-list"}, &out), 0);
  EXPECT_EQ(out.split('\n').size(), 2);
  // project-list prints one tab-separated line per project. --manual shows as 手工录入职位等级 and the
  // steps as 7.
  EXPECT_TRUE(out.startsWith("1\t甲\t方案版\t手工录入职位等级\t7\t"));
}
} // namespace
