// tavro-cli's evaluation commands, run as a separate program on the fixture's database.
#include "EvalFixture.h"
#include "XlsReader.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TRun = TCliRun;

// Each test gets a fresh fixture database with one new project, whose id is kept as a number for
// SQL and as text for the command line.
class Cli : public ::testing::Test {
protected:
  void SetUp() override {
    project = f.AddProject(QStringLiteral("命令行"), true, 0);
    id = QString::number(project);
  }
  // Runs the program on the fixture's base directory and returns its exit code and captured output
  // and error text.
  TRun Run(const QStringList& args) { return RunCli(f.Dir.Base(), args); }

  // Writes the text as UTF-8 into the test's temporary directory and returns the path.
  QString WriteCsv(const QString& name, const QString& text) {
    const QString file = dir.filePath(name);
    WriteAll(file, text.toUtf8());
    return file;
  }
  // There are sixteen headings but fifteen fields in each row, so the grade column is left out.
  // Departments 02 and 03 share one name yet count as two of the three created. The quoted
  // position name keeps its comma. P4 has a 9 where every other factor stays within 1 to 3.
  void ImportSample() {
    const QString csv = WriteCsv("pos.csv", QStringLiteral("部门编号,部门名称,岗位编号,岗位名称,影响,贡献,沟通,框架,创新,复杂性,知识,团队,范围,危险,环境,职级\n"
                                                           "01,O'Brien部,P1,会计,2,3,2,1,1,2,1,1,1,,\n"
                                                           "02,研发部,P2,工程师,2.5,3,2,1,1,2,1,1,1,,\n"
                                                           "03,研发部,P3,\"架构师,高级\",3,3,3,3,3,3,3,3,3,,\n"
                                                           "03,研发部,P4,超出,2,3,9,1,1,2,1,1,1,,\n"));
    const TRun r = Run({"import-positions", "--project", id, csv});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("岗位导入完成：新增岗位 4 个，更新岗位 0 个，新建部门 3 个\n"));
  }
  TEvalFixture f;
  QTemporaryDir dir;
  qint64 project = 0;
  QString id;
};

TEST_F(Cli, ImportSetOrgScoreAndExport) {
  ImportSample();
  // Scoring before the organisation size is set ends with exit code 2 and a message on stdout.
  TRun r = Run({"score", "--project", id});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Out, QStringLiteral("请完善组织规模信息！\n"));

  r = Run({"set-org", "--project", id, "--class", "2", "--amount", "60", "--staffs", "50"});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, QStringLiteral("组织规模数据保存成功！\n3\n")); // levels 4 and 1 give 3
  EXPECT_EQ(f.Value(QStringLiteral("SELECT org_size FROM tavro_projects WHERE id=%1").arg(project)).toInt(), 3);

  // With org_size reset and 500 staff, org-scale computes the size as 4. The set-org that follows
  // puts the staff count back to 50, and its result is not checked.
  f.Exec(QStringLiteral("UPDATE tavro_projects SET org_staffs=500, org_size=0 WHERE id=%1").arg(project));
  r = Run({"org-scale", "--project", id});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, QStringLiteral("组织规模数据保存成功！\n4\n"));
  Run({"set-org", "--project", id, "--staffs", "50"});

  // Of four positions, three score and one does not. The project then holds the lowest and highest
  // grade, 42 and 87.
  r = Run({"score", "--project", id});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, QStringLiteral("岗位职级一共计算 4 条，其中成功 3 条，失败 1 条！\n"));
  EXPECT_EQ(f.Value(QStringLiteral("SELECT start_grade || '-' || end_grade FROM tavro_projects WHERE id=%1").arg(project)).toString(), "42-87");

  // the positions grid as a workbook
  const QString xls = dir.filePath("positions.xls");
  r = Run({"export-positions", "--project", id, xls});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  TXlsReader book;
  QString error;
  ASSERT_TRUE(book.Read(xls, &error)) << error.toStdString();
  // A header row plus one row per position makes five rows. Column 16 holds the grade, and column
  // 15 gives 411 for P3 and 223 for P2.
  ASSERT_EQ(book.Rows(0).size(), 5);
  EXPECT_EQ(book.Cell(0, 0, 16), QStringLiteral("职级"));
  // P3, with the top grade 87, comes first, and its name keeps the comma that was quoted in the
  // CSV.
  const QStringList top = {"P3", "架构师,高级", "研发部", "", "3", "3", "3", "3", "3", "3", "3", "3", "3", "", "", "411", "87"};
  for (int c = 0; c < 17; ++c) EXPECT_EQ(book.Cell(0, 1, c), top[c]) << c;
  int p2 = 0; // the two positions of grade 42 may come in either order
  for (int row = 2; row <= 3; ++row)
    if (book.Cell(0, row, 0) == "P2") p2 = row;
  ASSERT_NE(p2, 0);
  EXPECT_EQ(book.Cell(0, p2, 2), QStringLiteral("研发部"));
  // P2's impact keeps its decimal, 2.5.
  EXPECT_EQ(book.Cell(0, p2, 4), QStringLiteral("2.5"));
  EXPECT_EQ(book.Cell(0, p2, 15), QStringLiteral("223"));

  // the matrix: both departments named 研发部 keep their own positions, the quote does no harm
  const QString matrix = dir.filePath("matrix.xls");
  r = Run({"export-matrix", "--project", id, matrix});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  ASSERT_TRUE(book.Read(matrix, &error)) << error.toStdString();
  EXPECT_EQ(book.SheetName(0), QStringLiteral("职位职级矩阵"));
  const QStringList header = {"职位", "O'Brien部", "研发部", "研发部"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(book.Cell(0, 0, c), header[c]);
  // One heading row plus one row per grade from 87 down to 42 makes 1 + 87 - 42 + 1 = 47 rows.
  ASSERT_EQ(book.Rows(0).size(), 1 + 87 - 42 + 1);
  EXPECT_EQ(book.Cell(0, 1, 0), "87");
  // P3 sits in the fourth column, the second department named 研发部, apart from P2 in the third.
  EXPECT_EQ(book.Cell(0, 1, 3), QStringLiteral("架构师,高级"));
  EXPECT_EQ(book.Cell(0, 1 + 87 - 42, 0), "42");
  EXPECT_EQ(book.Cell(0, 1 + 87 - 42, 1), QStringLiteral("会计"));
  EXPECT_EQ(book.Cell(0, 1 + 87 - 42, 2), QStringLiteral("工程师"));
  // Grade 42 holds P1 and P2 under their own departments and leaves the fourth column empty.
  EXPECT_EQ(book.Cell(0, 1 + 87 - 42, 3), QString());

  // other types follow the extension
  r = Run({"export-matrix", "--project", id, dir.filePath("matrix.htm")});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  // The HTML and text outputs are only checked for containing a position name.
  EXPECT_TRUE(QString::fromUtf8(ReadAll(dir.filePath("matrix.htm"))).contains(QStringLiteral("架构师,高级")));
  r = Run({"export-positions", "--project", id, dir.filePath("positions.txt")});
  EXPECT_EQ(r.Code, 0);
  EXPECT_TRUE(QString::fromUtf8(ReadAll(dir.filePath("positions.txt"))).contains(QStringLiteral("工程师")));
}

TEST_F(Cli, RefusalsAndBadInput) {
  // With no positions, scoring and the matrix export both exit with code 1 and a message on
  // stdout.
  TRun r = Run({"score", "--project", id});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Out, QStringLiteral("没有岗位可以用于计算！\n"));
  r = Run({"export-matrix", "--project", id, dir.filePath("m.xls")});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Out, QStringLiteral("没有岗位可以用于生成职位矩阵！\n"));

  r = Run({"export-positions", "--project", id, dir.filePath("p.pdf")});
  EXPECT_EQ(r.Code, 1);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("不支持的导出格式"))) << r.Err.toStdString();
  r = Run({"set-org", "--project", id, "--class", "42"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("机构类别不存在：42"))) << r.Err.toStdString();
  // A value that is not an integer is a usage error with exit code 2.
  r = Run({"set-org", "--project", id, "--staffs", "many"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_TRUE(r.Err.startsWith(QStringLiteral("--staffs 的值「many」不是有效的整数\n"))) << r.Err.toStdString();
  // -3 parses as an integer and is then refused as a value, with exit code 1.
  r = Run({"set-org", "--project", id, "--staffs", "-3"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("员工数量无效：-3"))) << r.Err.toStdString();

  // a bad line stops the import before anything is written
  const QString csv = WriteCsv("bad.csv", QStringLiteral("01,财务部,P1,会计,2,3,2,1,1,2,1,1,1,,\n01,财务部,P2,出纳,2,x,2,1,1,2,1,1,1,,\n"));
  r = Run({"import-positions", "--project", id, csv});
  EXPECT_EQ(r.Code, 1);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("第 2 行"))) << r.Err.toStdString();
  EXPECT_EQ(f.Value("SELECT count(*) FROM tavro_positions").toInt(), 0);
  EXPECT_EQ(f.Value("SELECT count(*) FROM tavro_depts").toInt(), 0);
}

// P1 in department 01 matches an imported position and is updated: impact is stored as 3.0, and
// the sixteenth field sets sal_grade to 45. P9 is new, so the project ends with five positions and
// no new department.
TEST_F(Cli, ImportingAgainUpdatesPositionsByDepartmentAndCode) {
  ImportSample();
  const QString csv = WriteCsv("again.csv", QStringLiteral("01,O'Brien部,P1,总会计师,3,3,2,1,1,2,1,1,1,,,45\n01,O'Brien部,P9,出纳,1,1,1,1,1,1,1,1,1,,\n"));
  const TRun r = Run({"import-positions", "--project", id, csv});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, QStringLiteral("岗位导入完成：新增岗位 1 个，更新岗位 1 个，新建部门 0 个\n"));
  EXPECT_EQ(f.Value("SELECT pos_name || ':' || impact || ':' || sal_grade FROM tavro_positions WHERE pos_code='P1'").toString(), QStringLiteral("总会计师:3.0:45"));
  EXPECT_EQ(f.Value("SELECT count(*) FROM tavro_positions").toInt(), 5);
}

// What a written file is, from its first bytes.
QString KindOf(const QString& file) {
  // Tells the format by the leading bytes. Text exports are told apart by a UTF-8 BOM and the
  // separator in the first line. Tab is checked before comma, so a tab-separated line that holds
  // commas is still txt. Without a newline, indexOf gives -1 and left(-1) keeps all the bytes.
  const QByteArray bytes = ReadAll(file);
  if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return "xls";
  if (bytes.startsWith("<!DOCTYPE html>")) return "htm";
  if (bytes.startsWith("{\\rtf")) return "rtf";
  if (bytes.startsWith("PK\x03\x04")) return "xlsx";
  if (bytes.startsWith("%PDF-")) return "pdf";
  const QByteArray firstLine = bytes.left(bytes.indexOf('\n'));
  if (bytes.startsWith("\xEF\xBB\xBF") && firstLine.contains('\t')) return "txt";
  if (bytes.startsWith("\xEF\xBB\xBF") && firstLine.contains(',')) return "csv";
  return "?";
}

// Every export command writes the file it names, in the format its extension names, and names
// only a file it wrote; a matrix too wide for a workbook is refused as .xls and nothing is written,
// while .xlsx takes it; the positions have no printout, so no PDF either.
TEST_F(Cli, ExportsWriteTheNamedFileInTheNamedFormatOrNothing) {
  // D000 plus 299 generated departments make 300, so the matrix has 1 + 300 = 301 columns, past
  // the 256 an .xls sheet holds.
  const qint64 dept = f.AddDept(project, "D000", QStringLiteral("部门0"));
  f.Exec(QStringLiteral("INSERT INTO tavro_depts (project_id, dept_code, dept_name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 299) SELECT ") +
         id + QStringLiteral(", printf('D%03d', i), '部门' || i FROM n"));
  const qint64 position = f.AddPosition(dept, QStringLiteral("会计"), {}, QVariant(), 50);
  // One staff row gives export-report something to write.
  f.Exec(QStringLiteral("INSERT INTO tavro_salary (project_id, staff_code, staff_name, staff_class, dept_id, position_id, compute_salary) "
                        "VALUES (%1, '000123', '张三', '正式', %2, %3, 3000)")
             .arg(project)
             .arg(dept)
             .arg(position));
  struct {
    const char* Command;
    const char* File;
    const char* Kind;    // nullptr: refused
    const char* Refusal; // the start of its message
  } cases[] = {
      {"export-matrix", "w.xls", nullptr, "xls 格式最多容纳 256 列，本表有 301 列"},
      {"export-matrix", "w.csv", "csv", nullptr},
      {"export-matrix", "w.HTM", "htm", nullptr},
      {"export-matrix", "w.xlsx", "xlsx", nullptr},
      {"export-matrix", "w.PDF", "pdf", nullptr},
      {"export-positions", "p.xls", "xls", nullptr},
      {"export-positions", "p.rtf", "rtf", nullptr},
      {"export-positions", "p.csv", "csv", nullptr},
      {"export-positions", "p.xlsx", "xlsx", nullptr},
      {"export-positions", "p.pdf", nullptr, "不支持的导出格式："},
      {"export-report", "r.xls", "xls", nullptr},
      {"export-report", "r.txt", "txt", nullptr},
      {"export-report", "r.htm", "htm", nullptr},
      {"export-report", "r.XLSX", "xlsx", nullptr},
      {"export-report", "r.pdf", "pdf", nullptr},
  };
  // Each case writes into its own empty directory, so the listing shows exactly what that command
  // wrote. Upper-case extensions such as .HTM, .PDF and .XLSX must choose the format as lower-case
  // ones do.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Command) + " " + c.File);
    QTemporaryDir out;
    const QString file = out.filePath(c.File);
    const TRun r = Run({c.Command, "--project", id, file});
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    if (!c.Kind) {
      EXPECT_NE(r.Code, 0);
      EXPECT_TRUE(r.Err.startsWith(QString::fromUtf8(c.Refusal))) << r.Err.toStdString();
      EXPECT_FALSE(r.Out.contains(QStringLiteral("已导出"))) << r.Out.toStdString();
      EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
      continue;
    }
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(written, QStringList{c.File});
    // A written file is named on stdout with native separators.
    EXPECT_TRUE(r.Out.contains(QStringLiteral("到 ") + QDir::toNativeSeparators(file))) << r.Out.toStdString();
    EXPECT_EQ(KindOf(file), c.Kind);
  }
}

// A sheet of a workbook holds 65,536 rows, the titles among them: the commands say when an export
// went on to a second sheet.
TEST_F(Cli, ExportsLongerThanOneSheetSaySo) {
  // 65,536 positions fill an .xls sheet with data alone, so the heading row pushes the output onto
  // a second sheet: 65,536 + 1 = 65,537 rows.
  const qint64 dept = f.AddDept(project, "01", QStringLiteral("财务部"));
  const int rows = 65536;
  f.Exec(QStringLiteral("INSERT INTO tavro_positions (pos_code, pos_name, dept_id, sal_grade) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                        "SELECT i + 1 FROM n WHERE i < %1) SELECT 'P' || i, '岗位' || i, %2, 50 FROM n")
             .arg(rows)
             .arg(dept));
  // One salary row per position, with a six-digit staff code made from the position id, gives
  // export-report 65,536 rows as well.
  f.Exec(QStringLiteral("INSERT INTO tavro_salary (project_id, staff_code, staff_name, dept_id, position_id, compute_salary) SELECT ") + id +
         QStringLiteral(", printf('%06d', id), '员工', ") + QString::number(dept) + QStringLiteral(", id, 3000 FROM tavro_positions"));
  const QString note = QStringLiteral("，共 %1 行，超过单个工作表的行数，已续写到第 2 个工作表\n").arg(rows);
  // Only the .xls outputs carry the note; .csv has no sheets, and an .xlsx sheet holds all the
  // rows.
  struct {
    const char* Command;
    const char* File;
    const char* Said;
    bool Note;
  } cases[] = {{"export-positions", "p.xls", "已导出 65536 个岗位到 ", true},
               {"export-report", "r.xls", "已导出 65536 条到 ", true},
               {"export-report", "r.csv", "已导出 65536 条到 ", false},
               {"export-report", "r.xlsx", "已导出 65536 条到 ", false}}; // one .xlsx sheet holds a million rows
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const QString file = dir.filePath(c.File);
    const TRun r = Run({c.Command, "--project", id, file});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QString::fromUtf8(c.Said) + QDir::toNativeSeparators(file) + (c.Note ? note : QStringLiteral("\n")));
  }
  // The report workbook must in fact hold two sheets, not only announce them.
  TXlsReader book;
  QString error;
  ASSERT_TRUE(book.Read(dir.filePath("r.xls"), &error)) << error.toStdString();
  EXPECT_EQ(book.SheetCount(), 2);
}

} // namespace
