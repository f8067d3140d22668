/*
 * Runs the command line through RunCli against the data folder of a TSalStdTestDb, reading back
 * the exit code, standard output and standard error. calc-std calculates a project's standard and
 * writes any given options to the project row first. show-std prints one comma-separated line per
 * grade, and import-std loads a CSV file. Exit codes follow the data module's result codes, and a
 * bad option also gives 2.
 */
#include "SalStdTestDb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A data folder with a migrated database and one project made with SQL; the data module that
// made it is gone before the command line opens the file.
struct TCliFixture {
  // The TSalStdTestDb stays alive so Column and Exec can check or change the project row with SQL
  // between runs.
  TCliFixture(const QVariantMap& project) {
    Db = std::make_unique<TSalStdTestDb>();
    Id = Db->NewProject(project);
    Base = Db->Dir.Base();
  }
  QString Column(const QString& column) { return Db->Scalar("select " + column + " from tavro_projects where id=" + Id).toString(); }
  std::unique_ptr<TSalStdTestDb> Db;
  QString Id, Base;
};
} // namespace

// show-std prints the grade and then its step amounts. With --header it adds the grid titles, and
// without --project it uses the newest project.
TEST(SalaryStandardCli, CalcStdFromTheProjectRowAndShowStd) {
  TCliFixture f(TSalStdTestDb::WorkedExample());
  TCliRun r = RunCli(f.Base, {"calc-std", "--project", f.Id});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, "薪酬标准计算完成！\n");
  r = RunCli(f.Base, {"show-std", "--project", f.Id});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "1,8300,9100,10000,11000,12100\n2,16500,18200,20000,22000,24200\n3,33100,36400,40000,44000,48400\n");
  r = RunCli(f.Base, {"show-std", "--header"});
  EXPECT_TRUE(r.Out.startsWith("职级,1分位(最小),2分位,3分位(中位),4分位,5分位(最大)\n1,8300,")) << "the newest project by default";
}

// The project row lacks start_grade and end_grade_sal, so this run succeeds only because the
// options are written first. The linear grade 2 midpoint is 25000 with 7 steps rounded up at tens:
// 25000 / 1.331 = 18782.9 becomes 18790. The end amount of 0 is written and then refused with code
// 2, so it stays in the row. An unknown curve, a ratio that does not parse and a mistyped option
// are refused before anything is written.
TEST(SalaryStandardCli, CalcStdOptionsAreWrittenFirst) {
  TCliFixture f(TSalStdTestDb::WorkedExample({{"start_grade", QVariant()}, {"end_grade_sal", QVariant()}}));
  TCliRun r = RunCli(f.Base, {"calc-std", "--project", f.Id, "--start-grade", "1", "--end-grade", "3", "--start-sal", "10000", "--end-sal",
                              "40000", "--curve", "linear", "--round-type", "up", "--round-digits", "2", "--levels", "7", "--ratio", "1.1"});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(f.Column("curve_model"), "1");
  EXPECT_EQ(f.Column("round_type"), "3");
  EXPECT_EQ(f.Column("levels"), "7");
  EXPECT_EQ(f.Column("center_level"), "4") << "the centre step follows a new step count";
  r = RunCli(f.Base, {"show-std", "--project", f.Id});
  EXPECT_EQ(r.Out.split('\n')[1], "2,18790,20670,22730,25000,27510,30260,33280");

  r = RunCli(f.Base, {"calc-std", "--project", f.Id, "--end-sal", "0"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Out, "计算参数不完整或不合法，请检查起止薪酬、档位、比率和取整设置！\n");
  r = RunCli(f.Base, {"calc-std", "--project", f.Id, "--curve", "cubic"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_TRUE(r.Err.contains("--curve")) << r.Err.toStdString();
  r = RunCli(f.Base, {"calc-std", "--project", f.Id, "--ratio", "abc"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_TRUE(r.Err.startsWith("--ratio 的值「abc」不是有效的数字\n")) << r.Err.toStdString();
  r = RunCli(f.Base, {"calc-std", "--project", f.Id, "--ratoi", "1.2"});
  EXPECT_EQ(r.Code, 2) << "a mistyped option is refused";
  EXPECT_EQ(f.Column("end_grade_sal"), "0") << "the refused runs changed nothing more";
}

// The CSV has 5 steps against the project's 7, giving exit code 4. With 5 steps it imports grades
// 46 to 53, which is 8 × 5 = 40 rows. show-std prints amounts such as 12300.5 without rounding.
// import-std without a file gives 2.
TEST(SalaryStandardCli, ImportStdExitCodesAreTheResultCodes) {
  TCliFixture f({{"levels", 7}, {"center_level", 4}, {"start_grade", 46}, {"end_grade", 53}});
  const QString file = SourcePath("tests/data/salary_standard/std_46_53_gbk.csv");
  TCliRun r = RunCli(f.Base, {"import-std", file, "--project", f.Id});
  EXPECT_EQ(r.Code, 4);
  EXPECT_EQ(r.Out, "CSV 有 5 个档位，与项目的 7 个薪酬档位不一致，请先调整项目档位或修改文件！\n");
  f.Db->Exec("update tavro_projects set levels=5, center_level=3 where id=" + f.Id);
  r = RunCli(f.Base, {"import-std", file, "--project", f.Id});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "薪酬标准导入成功！\n");
  EXPECT_EQ(f.Db->RowCount(f.Id), 40);
  r = RunCli(f.Base, {"show-std", "--project", f.Id});
  EXPECT_EQ(r.Out.split('\n')[1], "47,9200,12300.5,11500,12650,13800");
  r = RunCli(f.Base, {"import-std", "--project", f.Id});
  EXPECT_EQ(r.Code, 2);
}
