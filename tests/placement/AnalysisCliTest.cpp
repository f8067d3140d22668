// tavro-cli analysis-staff, analysis and structure end to end: a placed project laid in with SQL,
// the tables written and read back (CSV as text, .xls through xlrd).
#include "core/Connection.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// SetUp creates the database through the CLI's own init and then lays in two projects with SQL. In
// project 1, staff 0012 is placed from 900 to 1000, 0003 has 2500 and no result, and 0100 is
// placed at 1100. A fourth row has no position and a fifth belongs to project 2; neither may reach
// the tables.
class AnalysisCli : public ::testing::Test {
protected:
  void SetUp() override {
    Dir.InstallScripts();
    ASSERT_EQ(Cli({"init"}).Code, 0);
    TConnection c;
    c.Open(Dir.DataPath() + "db/Tavro.db");
    // five steps, centre 3; grade 50 1000-1400, grade 52 1300-2100; the newest project (2) is
    // another client's and must not be read when --project names 1
    c.ExecSQL("insert into tavro_projects(id,project_name,levels,compute_model,hide,created_at) values"
              "(1,'甲公司',5,2,0,'2024-01-01 00:00:00'),(2,'乙公司',5,2,0,'2024-01-02 00:00:00');"
              "insert into tavro_depts(id,project_id,dept_code,dept_name) values(1,1,'02','财务部'),(2,1,'01','人事部'),(3,2,'01','乙部');"
              "insert into tavro_positions(id,dept_id,pos_name,sal_grade) values(1,1,'会计',50),(2,1,'经理',52),(3,2,'主管',50),(4,3,'乙',50);"
              "insert into tavro_salarystd(project_id,sal_grade,sal_level,salary) values"
              "(1,50,1,1000),(1,50,2,1100),(1,50,3,1200),(1,50,4,1300),(1,50,5,1400),"
              "(1,52,1,1300),(1,52,2,1500),(1,52,3,1700),(1,52,4,1900),(1,52,5,2100);"
              "insert into tavro_salary(id,project_id,staff_code,staff_name,position_id,dept_id,compute_salary,result_salary) values"
              "(1,1,'0012','甲',1,1,900,1000),(2,1,'0003','乙',2,1,2500,NULL),(3,1,'0100','丙',3,2,1100,1100),"
              "(4,1,'0001','未匹配',NULL,NULL,1000,NULL),(5,2,'0002','别家',4,3,1,1);");
    // The connection is closed before any CLI run opens the same file.
    c.Close();
  }

  TCliRun Cli(const QStringList& args) { return RunCli(Dir.Base(), args); }
  // The UTF-8 text is read with any U+FEFF removed, so the comparisons do not depend on a
  // byte-order mark.
  QString Csv(const QString& name) { return QString::fromUtf8(ReadAll(Files.filePath(name))).remove(QChar(0xFEFF)); }

  TTempDataDir Dir;
  QTemporaryDir Files;
};

TEST_F(AnalysisCli, StaffTableInTheReportsOrder) {
  const TCliRun r = Cli({"analysis-staff", Files.filePath("staff.csv"), "--project", "1"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  // Three rows: the row without a position and the row of project 2 are not counted.
  EXPECT_EQ(r.Out, "已导出 3 条到 " + Files.filePath("staff.csv") + "\n");
  // Rows are ordered by staff code as text and end in CRLF. For 0012: compa 900 / 1200 = 0.75,
  // penetration (900 - 1000) / 400 = -0.25, rate 100 / 900 = 0.1111. For 0003: 2500 / 1700 =
  // 1.4706 and (2500 - 1300) / 800 = 1.5, with empty adjustment cells because it is unplaced.
  EXPECT_EQ(Csv("staff.csv"),
            "员工编号,员工姓名,部门,岗位,职级,原薪资,套档薪资,最小值,中位值,最大值,比较比率,带宽渗透率,带宽位置,调整额,调整幅度\r\n"
            "0003,乙,财务部,经理,52,2500.00,,1300.00,1700.00,2100.00,1.4706,1.5000,高于带宽,,\r\n"
            "0012,甲,财务部,会计,50,900.00,1000.00,1000.00,1200.00,1400.00,0.7500,-0.2500,低于带宽,100.00,0.1111\r\n"
            "0100,丙,人事部,主管,50,1100.00,1100.00,1000.00,1200.00,1400.00,0.9167,0.2500,带宽内,0.00,0.0000\r\n");
}

TEST_F(AnalysisCli, SummaryByDepartmentByDefaultAndByGrade) {
  TCliRun r = Cli({"analysis", Files.filePath("dept.csv"), "--project", "1"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  // Departments come by code, so 人事部 01 precedes 财务部 02. For 财务部 the rate is 100 / 900, since only
  // the placed row counts, and the mean compa is (0.75 + 1.4706) / 2 = 1.1103. The total rate is
  // 100 / (900 + 1100) = 0.05.
  EXPECT_EQ(Csv("dept.csv"),
            "部门,人数,已套档人数,原薪资总额,套档薪资总额,增资总额,减资总额,净调整额,调整幅度,平均比较比率,低于带宽人数,高于带宽人数,补足最小值成本\r\n"
            "人事部,1,1,1100.00,1100.00,0.00,0.00,0.00,0.0000,0.9167,0,0,0.00\r\n"
            "财务部,2,1,3400.00,1000.00,100.00,0.00,100.00,0.1111,1.1103,1,1,100.00\r\n"
            "合计,3,2,4500.00,2100.00,100.00,0.00,100.00,0.0500,1.0458,1,1,100.00\r\n");
  // A .txt output is checked only by its four lines: the header, grades 50 and 52, and the total
  // holding the payroll 4500.00.
  r = Cli({"analysis", Files.filePath("grade.txt"), "--project", "1", "--by", "grade"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  const QString text = QString::fromUtf8(ReadAll(Files.filePath("grade.txt")));
  const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4) << text.toStdString();
  EXPECT_TRUE(lines[0].startsWith("职级")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("50")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith("52")) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].startsWith("合计")) << lines[3].toStdString();
  EXPECT_TRUE(lines[3].contains("4500.00")) << lines[3].toStdString();
}

TEST_F(AnalysisCli, StructurePerGrade) {
  const TCliRun r = Cli({"structure", Files.filePath("structure.csv"), "--project", "1"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  // Width is (max - min) / min, so 400 / 1000 = 0.4. Against grade 50, grade 52's midpoint step is
  // 1700 / 1200 - 1 = 0.4167 and its overlap is (1400 - 1300) / 800 = 0.125. The first grade has
  // nothing to compare with.
  EXPECT_EQ(Csv("structure.csv"),
            "职级,最小值,中位值,最大值,带宽宽度,中位值级差,与上一级重叠度\r\n"
            "50,1000.00,1200.00,1400.00,0.4000,,\r\n"
            "52,1300.00,1700.00,2100.00,0.6154,0.4167,0.1250\r\n");
}

// In a workbook the figures are number cells and the ratios carry a percentage format.
TEST_F(AnalysisCli, WorkbookHasNumberCellsAndPercentages) {
  const QString book = Files.filePath("staff.xls");
  ASSERT_EQ(Cli({"analysis-staff", book, "--project", "1"}).Code, 0);
  // Sheet row 2 is staff 0012, the second data row. Each chosen cell is returned as its xlrd type
  // (1 text, 2 number), its value and its format string.
  const QString script = QStringLiteral(
      "import json,sys,xlrd\n"
      "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
      "s=b.sheet_by_index(0)\n"
      "def cell(r,c):\n"
      "  x=s.cell(r,c); f=b.format_map[b.xf_list[x.xf_index].format_key].format_str\n"
      "  return [x.ctype,x.value,f]\n"
      "print(json.dumps([cell(2,0),cell(2,5),cell(2,10),cell(2,11),cell(2,12),cell(2,14)]))\n");
  QProcess p;
  p.start("/usr/bin/python3", {"-c", script, book});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QJsonArray cells = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  // Six cells are required, and on failure the script's stderr is shown.
  ASSERT_EQ(cells.size(), 6) << p.readAllStandardError().toStdString();
  auto is = [&](int i, int type, const QJsonValue& value, const QString& format) {
    const QJsonArray c = cells[i].toArray();
    EXPECT_EQ(c[0].toInt(), type) << i;
    EXPECT_EQ(c[1], value) << i;
    EXPECT_EQ(c[2].toString(), format) << i;
  };
  is(0, 1, QStringLiteral("0012"), "General");   // the staff code stays text
  is(1, 2, 900.0, "General");                    // 原薪资
  is(2, 2, 0.75, "0.00%");                       // 比较比率
  is(3, 2, -0.25, "0.00%");                      // 带宽渗透率
  is(4, 1, QStringLiteral("低于带宽"), "General");
  is(5, 2, 0.1111, "0.00%");                     // 调整幅度, as the table gives it
}

// Usage errors exit with 2 and refusals of valid arguments with 1. Every case must report on
// stderr.
TEST_F(AnalysisCli, UsageErrorsAndRefusals) {
  const struct {
    QStringList Args;
    int Code;
  } cases[] = {
      {{"analysis", Files.filePath("a.csv"), "--by", "position", "--project", "1"}, 2}, // not a grouping
      {{"analysis-staff", "--project", "1"}, 2},                                        // no file
      {{"structure", Files.filePath("a.csv"), "--levels", "5"}, 2},                     // not its option
      {{"analysis", Files.filePath("a.csv"), "--project", "99"}, 1},                    // no such project
      {{"analysis-staff", Files.filePath("a.pdfx"), "--project", "1"}, 1},             // no such format
  };
  for (const auto& c : cases) {
    const TCliRun r = Cli(c.Args);
    EXPECT_EQ(r.Code, c.Code) << c.Args.join(' ').toStdString() << "\n" << r.Err.toStdString();
    EXPECT_FALSE(r.Err.isEmpty());
  }
  // Neither refused command may leave its output file behind.
  EXPECT_FALSE(QFileInfo::exists(Files.filePath("a.csv")));
  EXPECT_FALSE(QFileInfo::exists(Files.filePath("a.pdfx")));
}
} // namespace
