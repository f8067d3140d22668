// tavro-cli end to end: a project with departments, positions and a salary standard laid in with
// SQL, a staff sheet imported, matched and placed, and the report exported and read back.
#include "core/Connection.h"
#include "platform/TextCodec.h"

#include "PlacementFixture.h"
#include "XlsxPackage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using TRun = TCliRun;

class PlacementCli : public ::testing::Test {
protected:
  void SetUp() override {
    Dir.InstallScripts();
    ASSERT_EQ(Cli({"init"}).Code, 0);
    // levels 5, rule 2 (nearest step); a second project whose names must never be used
    Sql("insert into tavro_projects(id,project_name,levels,compute_model,hide,created_at) values"
        "(1,'甲公司',5,2,0,'2024-01-02 00:00:00'),(2,'乙公司',5,2,0,'2024-01-01 00:00:00');"
        "insert into tavro_depts(id,project_id,dept_name) values(1,1,'财务部'),(2,1,'人事部'),(3,2,'财务部');"
        "insert into tavro_positions(id,dept_id,pos_name,sal_grade) values(1,3,'会计',60),(2,1,'会计',50),(3,2,'经理',52),"
        "(4,1,'经理',52),(5,1,'出纳',48);");
    // a computed standard of grades 48-52: 5 steps 10% apart from 3000 at grade 48 step 1,
    // each grade 10% above the one before; grade 48 is left out to be skipped
    QStringList rows;
    for (int grade = 50; grade <= 52; ++grade)
      for (int step = 1; step <= 5; ++step)
        rows << QStringLiteral("(1,%1,%2,round(3000*power(1.1,%3)*(1+0.1*(%2-1)),2))").arg(grade).arg(step).arg(grade - 48);
    Sql("insert into tavro_salarystd(project_id,sal_grade,sal_level,salary) values" + rows.join(','));
  }

  TRun Cli(const QStringList& args) { return RunCli(Dir.Base(), args); }


  void Sql(const QString& sql) {
    TConnection c;
    c.Open(Dir.DataPath() + "db/Tavro.db");
    c.ExecSQL(sql);
    c.Close();
  }

  QString Query(const QString& sql) {
    QProcess p;
    p.start("sqlite3", {Dir.DataPath() + "db/Tavro.db", sql});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }

  QString Sheet(const QString& name, const QString& text, bool gbk) {
    const QString path = Files.filePath(name);
    WriteAll(path, gbk ? TextCodec::EncodeGbk(text) : text.toUtf8());
    return path;
  }

  TTempDataDir Dir;
  QTemporaryDir Files;
};

const QString kSheet = QStringLiteral("员工薪酬表\r\n"
                                      "A001,财务部,张  三,会计,3180\r\n"
                                      "A002,人事部,李四,经理,4000\r\n"
                                      "A003,财务部,王五,出纳,3000\r\n"
                                      "A004,财务部,O'Hara,经理,3900\r\n"
                                      "A005,销售部,赵六,销售,3000\r\n");
} // namespace

TEST_F(PlacementCli, ImportMatchPlaceAndExportTheReport) {
  const QString sheet = Sheet("staff.csv", kSheet, true);
  TRun r = Cli({"import-staff", sheet, "--project", "1", "--cols", "1,3,2,4,5", "--class", "正式", "--replace", "--match", "department", "--place"});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, "导入成功！\n导入数据：5 条\n匹配部门数据：4 条\n匹配岗位数据：4 条\n薪酬计算数据：3 条\n");
  EXPECT_EQ(r.Err, "导入已完成，但存在未能自动匹配的数据：\r\n\r\n部门匹配 4 条，岗位匹配 4 条，共导入 5 条。\r\n\r\n"
                   "未匹配的行无法计算套档薪酬，请检查部门名、岗位名是否与项目设置一致。\n"
                   "计算完成：成功 3 条，跳过 1 条。\r\n\r\n跳过原因：这些员工所在职级的薪酬标准缺失，或金额没有随档位递增。\r\n\r\n"
                   "按职级汇总：\r\n  48级：王五\r\n\r\n请补齐上述职级的薪酬标准后重新计算。\n");
  // grade 50: 3630 3993 ...; 3180 is nearest to step 1. Grade 52: 4392.3 4831.53 ...
  EXPECT_EQ(Query("select staff_code,staff_name,staff_class,dept_id,position_id,sal_level,result_salary from tavro_salary order by id"),
            "A001|张 三|正式|1|2|1|3630.0\n"
            "A002|李四|正式|2|3|1|4392.3\n"
            "A003|王五|正式|1|5||\n"
            "A004|O'Hara|正式|1|4|1|4392.3\n"
            "A005|赵六|正式||||");

  // position first links 赵六 to nothing either, and counts every row with a position
  r = Cli({"match", "--mode", "position"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "匹配部门数据：4 条\n匹配岗位数据：4 条\n");

  for (const QString ext : {"csv", "xls", "htm", "rtf", "txt"}) {
    const QString file = Files.filePath("report." + ext);
    r = Cli({"export-report", file});
    EXPECT_EQ(r.Code, 0) << ext.toStdString() << r.Err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file)) << ext.toStdString();
  }
  const QString csv = QString::fromUtf8(ReadAll(Files.filePath("report.csv")));
  EXPECT_EQ(csv.section(QChar('\n'), 0, 0).trimmed().remove(QChar(0xFEFF)), "员工编号,员工姓名,员工类型,部门名称,岗位名称,职级,档位,原薪资,套档薪资");
  EXPECT_TRUE(csv.contains("A001,张 三,正式,财务部,会计,50,1,3180,3630"));
  EXPECT_TRUE(csv.contains("A003,王五,正式,财务部,出纳,48,,3000,")) << "matched but not placed";
  EXPECT_FALSE(csv.contains("赵六")) << "unmatched rows are not in the report";
  EXPECT_TRUE(QString::fromUtf8(ReadAll(Files.filePath("report.htm"))).contains("<td class=\"txt\">王五</td>"));
  EXPECT_TRUE(QString::fromUtf8(ReadAll(Files.filePath("report.txt"))).contains("李四"));
  EXPECT_TRUE(ReadAll(Files.filePath("report.rtf")).startsWith("{\\rtf"));

  // the workbook, read by xlrd: titles, then the rows in code order with numbers as numbers
  QProcess reader;
  reader.start("/usr/bin/python3", {SourcePath("tests/reports/read_xls.py"), Files.filePath("report.xls")});
  ASSERT_TRUE(reader.waitForFinished(60000));
  const QJsonObject book = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
  const QJsonArray rows = book.value("sheets").toArray()[0].toObject().value("rows").toArray();
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0].toArray()[8].toString(), "套档薪资");
  EXPECT_EQ(rows[1].toArray()[1].toString(), "张 三");
  EXPECT_EQ(rows[1].toArray()[8].toDouble(), 3630);
  EXPECT_EQ(rows[4].toArray()[0].toString(), "A004");
}

TEST_F(PlacementCli, FailuresReportTheirMessageAndCode) {
  Sql("insert into tavro_salary(project_id,staff_name,compute_salary) values(1,'旧员工',3000)");
  // a salary with a digit-group comma in quotes: code 2, nothing written or deleted
  const QString bad = Sheet("bad.csv", "title\nA1,财务部,张三,会计,\"4,000\"\n", false);
  TRun r = Cli({"import-staff", bad, "--project", "1", "--cols", "1,3,2,4,5", "--replace", "--place"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "导入失败！\n第 2 行套档薪酬填写有误：必须是大于 0 的数字（当前值「4,000」）！\n");
  EXPECT_EQ(Query("select group_concat(staff_name) from tavro_salary"), "旧员工");
  r = Cli({"import-staff", Files.filePath("missing.csv")});
  EXPECT_EQ(r.Code, 5);
  EXPECT_TRUE(r.Err.contains("文件读取失败，请确认文件是 CSV 格式且未被其他程序占用！"));

  // command lines it does not understand: usage errors
  EXPECT_EQ(Cli({"match", "--mode", "name"}).Code, 2);
  EXPECT_EQ(Cli({"match"}).Code, 2);
  EXPECT_EQ(Cli({"import-staff", bad, "--cols", "1,2"}).Code, 2);
  EXPECT_EQ(Cli({"import-staff", bad, "--bogus"}).Code, 2);

  // place: nothing matched yet, then no rule at all
  r = Cli({"place", "--project", "1"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Out, "没有可计算的行。\r\n\r\n计算需要同时满足：已导入员工薪酬、已匹配岗位、入档薪酬有值。\n共有 0 条薪酬数据被计算！\n");
  Sql("update tavro_projects set compute_model=NULL where id=1");
  r = Cli({"place"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Out, "套档规则没有选择，请选择后保存！\n");
  // set-rule stores the rule window's choice; a number that is no rule changes nothing
  r = Cli({"set-rule", "4", "--project", "1"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "没有编号为“4”的套档规则\n");
  for (const QString& bad : {"x", ""}) EXPECT_EQ(Cli({"set-rule", bad}).Code, 2) << bad.toStdString();
  EXPECT_EQ(Query("select compute_model is null from tavro_projects where id=1"), "1");
  r = Cli({"set-rule", "3", "--project", "1"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "套档规则：就近向下靠档\n");
  EXPECT_EQ(Query("select compute_model from tavro_projects order by id"), "3\n2");

  // --project chooses the project; the other one's staff stay as they are
  const QString sheet = Sheet("staff.csv", kSheet, true);
  r = Cli({"import-staff", "--project", "2", sheet, "--cols", "1,3,2,4,5", "--match", "position"});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(Query("select project_id, count(*), count(position_id) from tavro_salary group by project_id"), "1|1|0\n2|5|1");
  r = Cli({"place", "--project", "2"});
  EXPECT_EQ(r.Code, 1) << "grade 60 has no standard in project 2: nobody placed";
  EXPECT_TRUE(r.Err.startsWith("没有一条计算成功，共 1 条被跳过。"));
}

// The same sheet as a workbook: a merged title row, codes and names as shared strings, salaries
// as numbers shown as "3,180.00", on the second sheet. It gives exactly the CSV's rows.
TEST_F(PlacementCli, AWorkbookImportsTheSameRowsAsItsCsv) {
  const QString csvOptions = "1,3,2,4,5";
  TRun r = Cli({"import-staff", Sheet("staff.csv", kSheet, true), "--project", "1", "--cols", csvOptions, "--replace"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  const QString fromCsv = Query("select staff_code,staff_name,real_dept_name,real_position,compute_salary from tavro_salary order by id");

  TXlsxPackage p;
  QStringList shared;
  QString rows = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
  shared << "员工薪酬表";
  const QStringList lines = kSheet.split("\r\n", Qt::SkipEmptyParts).mid(1);
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split(',');
    const int row = i + 2;
    rows += QString("<row r=\"%1\">").arg(row);
    for (int c = 0; c < 4; ++c) {
      rows += QString("<c r=\"%1%2\" t=\"s\"><v>%3</v></c>").arg(QChar('A' + c)).arg(row).arg(shared.size());
      shared << cells[c];
    }
    rows += QString("<c r=\"E%1\" s=\"1\"><v>%2</v></c></row>").arg(row).arg(cells[4]);
  }
  p.SetSharedStrings(shared);
  p.SetStyles(R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="4"/></cellXfs>)");
  p.AddSheet("封面", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>2024 年</t></is></c></row>)");
  p.AddSheet("在职员工", rows, R"(<mergeCells count="1"><mergeCell ref="A1:E1"/></mergeCells>)");
  const QString book = Files.filePath("staff.xlsx");
  ASSERT_TRUE(p.Write(book));

  r = Cli({"import-staff", book, "--project", "1", "--cols", csvOptions, "--replace", "--sheet", "没有这页"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "工作簿 staff.xlsx 中没有名为“没有这页”的工作表（工作表：封面、在职员工）\n");
  r = Cli({"import-staff", book, "--project", "1", "--cols", csvOptions, "--replace", "--sheet", "在职员工"});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, "导入成功！\n导入数据：5 条\n");
  EXPECT_EQ(Query("select staff_code,staff_name,real_dept_name,real_position,compute_salary from tavro_salary order by id"), fromCsv);

  // --sheet means nothing to a CSV: it is said and the file imported
  r = Cli({"import-staff", Sheet("again.csv", kSheet, false), "--project", "1", "--cols", csvOptions, "--replace", "--sheet", "x"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Err, "again.csv 不是工作簿，已忽略 --sheet x\n");
  // a broken workbook: the import's code 5 with the reason
  WriteAll(Files.filePath("broken.xlsx"), "not a workbook");
  r = Cli({"import-staff", Files.filePath("broken.xlsx"), "--project", "1"});
  EXPECT_EQ(r.Code, 5);
  EXPECT_TRUE(r.Err.contains("无法读取工作簿 broken.xlsx：文件内容不是 Excel 工作簿")) << r.Err.toStdString();
  EXPECT_EQ(Query("select count(*) from tavro_salary where project_id=1"), "5") << "the refused file changed nothing";
}
