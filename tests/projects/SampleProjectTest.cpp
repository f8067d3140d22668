// The sample engagement: complete when made (every position graded, a standard over the grade
// range, every employee placed), nothing at all when any step of it fails, and the same from the
// command line.
#include "core/Exceptions.h"
#include "core/UDMSys.h"
#include "ScriptedUiServices.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Runs the query on FDQryTemp and reads the first field of the first row as an integer.
qint64 Count(TDMSys& dm, const QString& sql) {
  dm.RunSQL(&dm.FDQryTemp, sql, true);
  return dm.FDQryTemp.Fields(0).AsInteger();
}

// What a finished sample must hold.
void ExpectComplete(TDMSys& dm, qint64 id, int levels) {
  const QString p = QString::number(id);
  // A complete sample has 10 departments, 30 positions and 200 staff.
  EXPECT_EQ(Count(dm, "Select Count(*) From tavro_depts Where project_id=" + p), 10);
  EXPECT_EQ(Count(dm, "Select Count(*) From tavro_positions P,tavro_depts D Where P.dept_id=D.id And D.project_id=" + p), 30);
  EXPECT_EQ(Count(dm, "Select Count(*) From tavro_positions P,tavro_depts D Where P.dept_id=D.id And D.project_id=" + p +
                          " And (P.sal_grade Is Null Or P.sal_grade<1 Or P.total Is Null Or P.total<1)"),
            0)
      << "every position is scored and graded";
  dm.RunSQL(&dm.FDQryTemp, "Select start_grade,end_grade,levels,org_size,PE_mode,compute_model From tavro_projects Where id=" + p, true);
  const qint64 start = dm.FDQryTemp.Fields(0).AsInteger(), end = dm.FDQryTemp.Fields(1).AsInteger();
  EXPECT_GE(start, 1);
  EXPECT_GT(end, start) << "the positions span several grades";
  EXPECT_EQ(dm.FDQryTemp.Fields(2).AsInteger(), levels);
  EXPECT_GT(dm.FDQryTemp.Fields(3).AsInteger(), 0) << "the organisation size is stored";
  EXPECT_TRUE(dm.FDQryTemp.Fields(4).AsBoolean());
  EXPECT_EQ(dm.FDQryTemp.Fields(5).AsInteger(), 2);
  EXPECT_EQ(Count(dm, "Select Min(sal_grade) From tavro_positions P,tavro_depts D Where P.dept_id=D.id And D.project_id=" + p), start);
  // One standard row per grade and step. For example, grades 1..16 with 5 steps would need 80
  // rows.
  EXPECT_EQ(Count(dm, "Select Count(*) From tavro_salarystd Where project_id=" + p), (end - start + 1) * levels) << "one amount per grade and step";
  EXPECT_EQ(Count(dm, "Select Count(*) From tavro_salary Where project_id=" + p), 200);
  EXPECT_EQ(Count(dm, "Select Count(*) From tavro_salary Where project_id=" + p +
                          " And (position_id Is Null Or dept_id Is Null Or sal_level Is Null Or result_salary Is Null)"),
            0)
      << "every employee is matched and placed";
  // each placed amount is the standard's amount of that grade and step
  EXPECT_EQ(Count(dm, "Select Count(*) From tavro_salary S Join tavro_positions P On P.id=S.position_id Join tavro_salarystd T On "
                      "T.project_id=S.project_id And T.sal_grade=P.sal_grade And T.sal_level=S.sal_level And T.salary=S.result_salary "
                      "Where S.project_id=" + p),
            200);
  // With one step every row is on step 1, so the spread is only checked for more than one step.
  if (levels > 1)
    EXPECT_GT(Count(dm, "Select Count(Distinct sal_level) From tavro_salary Where project_id=" + p), 1) << "the staff spread over the steps";
}

// The shipped sample files copied into a folder of the test's own, one of them changed.
QString SampleCopy(const QString& dir, const QString& file, const QByteArray& from, const QByteArray& to) {
  // Every file of the shipped data/sample folder is copied. Only the file named file has from
  // replaced by to, and from has to be present in it.
  const QString source = SourcePath("data/sample");
  for (const QString& name : QDir(source).entryList(QDir::Files)) {
    QByteArray bytes = ReadAll(source + "/" + name);
    if (name == file) {
      EXPECT_TRUE(bytes.contains(from)) << name.toStdString();
      bytes.replace(from, to);
    }
    WriteAll(dir + "/" + name, bytes);
  }
  return dir;
}

class SampleProject : public ::testing::Test {
protected:
  void SetUp() override {
    dir.InstallScripts();
    ASSERT_TRUE(dm.DataModuleCreate());
  }
  TTempDataDir dir;
  TScriptedUiServices ui;
  TDMSys dm{&ui};
};
} // namespace

TEST_F(SampleProject, IsCompleteAndLeavesTheOpenProjectOpen) {
  // A sample folder has to be found before CreateSampleProject can read it.
  EXPECT_FALSE(TDMSys::SampleDataDir().isEmpty()) << "found beside the program or in the source tree";
  const qint64 first = dm.CreateProject(QStringLiteral("已打开的项目"), 3, true);
  ASSERT_TRUE(dm.OpenProject(QString::number(first)));

  const qint64 id = dm.CreateSampleProject();
  ExpectComplete(dm, id, 5);
  dm.RunSQL(&dm.FDQryTemp, "Select project_name From tavro_projects Where id=" + QString::number(id), true);
  EXPECT_EQ(dm.FDQryTemp.Fields(0).AsString(), QStringLiteral("示例项目：江南精工机械有限公司"));
  // Making the sample leaves the current project as it was, but moves the project list onto the
  // new row.
  EXPECT_EQ(dm.ProjectID, QString::number(first)) << "the sample is one more project; the open one stays open";
  EXPECT_EQ(dm.FDQryProject.FieldByName(QStringLiteral("id")).AsInteger(), id) << "the project list stands on the new project";
  // The sample must finish without showing any warning.
  for (const auto& shown : ui.Shown) EXPECT_NE(shown.Icon, TMsgIcon::Warning) << shown.Text.toStdString();

  // a second one, named and with another step count, is a project of its own
  const qint64 second = dm.CreateSampleProject(QStringLiteral("我的练习"), 7);
  EXPECT_NE(second, id);
  ExpectComplete(dm, second, 7);
  // Making the second sample did not change the first.
  ExpectComplete(dm, id, 5);
}

TEST_F(SampleProject, TakesTheNewProjectDialogsRow) {
  dm.PrjOperation(1);
  dm.FDQryProject.FieldByName(QStringLiteral("project_name")).SetAsString(QStringLiteral("客户培训"));
  dm.FDQryProject.FieldByName(QStringLiteral("description")).SetAsString(QStringLiteral("培训用"));
  dm.FDQryProject.FieldByName(QStringLiteral("levels")).SetAsInteger(3);
  dm.FDQryProject.FieldByName(QStringLiteral("PE_mode")).SetAsBoolean(false);
  // With the list in insert state, the sample takes the pending row's name, description and step
  // count. PE_mode is set back to true and only one project row exists.
  const qint64 id = dm.CreateSampleProject();
  ExpectComplete(dm, id, 3);
  dm.RunSQL(&dm.FDQryTemp, "Select project_name,description,PE_mode From tavro_projects Where id=" + QString::number(id), true);
  EXPECT_EQ(dm.FDQryTemp.Fields(0).AsString(), QStringLiteral("客户培训"));
  EXPECT_EQ(dm.FDQryTemp.Fields(1).AsString(), QStringLiteral("培训用"));
  EXPECT_TRUE(dm.FDQryTemp.Fields(2).AsBoolean()) << "the sample is graded by its evaluation";
  EXPECT_EQ(Count(dm, "Select Count(*) From tavro_projects"), 1);
}

// A sample that cannot be finished leaves nothing: no project row, no department, no standard,
// no staff, and says why.
TEST_F(SampleProject, AFailureAtAnyStepLeavesNothing) {
  // This empty project must be the only row left after each failed attempt.
  const qint64 before = dm.CreateProject(QStringLiteral("原有项目"), 5, true);
  const struct {
    const char* File;
    QByteArray From, To;
    const char* Reason;
  } cases[] = {
      {"staff.csv", "", "", "找不到示例数据文件 staff.csv"}, // the file removed below
      {"positions.csv", "GM01,总经理,5,5,5,4", "GM01,总经理,9,9,9,9", "没有算出职级"},
      {"sample.ini", "EndGradeSal=55000", "EndGradeSal=0", "计算参数不完整或不合法"},
      {"staff.csv", ",总经理,", ",董事长,", "岗位匹配 199 名"},
      {"staff.csv", ",总经理,", ",总经理,四万", "第 2 行套档薪酬填写有误"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + c.Reason);
    const QString folder = dir.Base() + "/sample" + QString::number(++n);
    QDir().mkpath(folder);
    SampleCopy(folder, QString::fromLatin1(c.File), c.From, c.To);
    if (c.From.isEmpty()) QFile::remove(folder + "/" + c.File);
    try {
      // An empty name and 0 steps use the defaults, and folder replaces the shipped sample folder.
      // Each case must throw an Exception carrying its reason.
      dm.CreateSampleProject(QString(), 0, folder);
      ADD_FAILURE() << "a broken sample was reported as made";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.Reason))) << e.Message.toStdString();
    }
    // After the throw, only the earlier project row is left, every data table is empty and no
    // transaction is open.
    EXPECT_EQ(QueryRows(dm.FDConn, "Select id From tavro_projects"), QString::number(before));
    for (const char* table : {"tavro_depts", "tavro_positions", "tavro_salarystd", "tavro_salary"})
      EXPECT_EQ(Count(dm, QStringLiteral("Select Count(*) From ") + table), 0) << table;
    EXPECT_FALSE(dm.FDConn.InTransaction());
  }
  // and the same data module makes a whole one afterwards
  ExpectComplete(dm, dm.CreateSampleProject(), 5);
}

TEST(SampleProjectCli, ProjectNewSample) {
  TTempDataDir dir;
  dir.InstallScripts();
  // The first output line names the sample and the last line holds its id.
  TCliRun r = RunCli(dir.Base(), {"project-new", "--sample"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  const QStringList lines = r.Out.trimmed().split('\n');
  EXPECT_TRUE(lines.first().startsWith(QStringLiteral("示例项目已创建：示例项目：江南精工机械有限公司"))) << r.Out.toStdString();
  const QString id = lines.last().trimmed();
  r = RunCli(dir.Base(), {"project-new", "--sample", "--name", "培训", "--levels", "7"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  const QString named = r.Out.trimmed().split('\n').last().trimmed();

  TScriptedUiServices ui;
  // A second data module opens the folder the command-line runs wrote to, to check their results.
  TDMSys dm(&ui);
  ASSERT_TRUE(dm.DataModuleCreate());
  ExpectComplete(dm, id.toLongLong(), 5);
  ExpectComplete(dm, named.toLongLong(), 7);
  EXPECT_EQ(QueryRows(dm.FDConn, "Select project_name From tavro_projects Where id=" + named), QStringLiteral("培训"));

  // what the command line cannot mean is refused before anything is opened
  const struct {
    QStringList Args;
    int Code;
    const char* Err;
  } refused[] = {
      {{"project-new", "--sample", "--manual"}, 2, "--sample 与 --manual 不能同时使用"},
      {{"project-new", "--levels", "5"}, 2, "缺少选项 --name"},
      {{"project-new", "--sample", "--levels", "4"}, 1, "薪酬挡位只能是 1、3、5 或 7"},
      {{"project-new", "--sample", "--name", " "}, 1, "项目名称不能为空"},
  };
  for (const auto& c : refused) {
    r = RunCli(dir.Base(), c.Args);
    EXPECT_EQ(r.Code, c.Code) << c.Args.join(' ').toStdString();
    EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Err))) << r.Err.toStdString();
  }
  // Still two projects: none of the refused commands created one.
  EXPECT_EQ(QueryRows(dm.FDConn, "Select Count(*) From tavro_projects"), "2");
}
