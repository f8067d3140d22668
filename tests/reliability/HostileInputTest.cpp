// Hostile values: every outside text that reaches a statement, and every amount the user types
// or imports. A value is stored exactly as given or refused with the program's message; it never
// changes what a statement does, never crashes the program and never leaves a non-finite amount.
#include "ReliabilityFixture.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace {
// Pairs each hostile text with the label passed to SCOPED_TRACE, so a failing assertion names the
// case that broke it.
struct THostileText {
  const char* Name;
  QString Text;
};

// Texts that would break a statement built by joining, or a reader, if anything were left out.
QList<THostileText> HostileTexts() {
  // One million characters with a single quote at index 500000, so a statement built by joining
  // would break deep inside the text rather than near its start.
  QString big(1000000, QChar('x'));
  big[500000] = '\'';
  return {
      {"quote", QStringLiteral("O'Brien")},
      {"statement end", QStringLiteral("x'); DELETE FROM tavro_projects; --")},
      {"concatenation", QStringLiteral("'||(SELECT count(*) FROM tavro_projects)||'")},
      {"line comment", QStringLiteral("-- not a comment")},
      {"block comment", QStringLiteral("/* x */ y")},
      {"semicolons", QStringLiteral("a;b;;")},
      {"double quotes", QStringLiteral("say \"hi\"")},
      {"backslash", QStringLiteral("C:\\temp\\")},
      {"format specifiers", QStringLiteral("%s %d %1 %%")},
      {"control characters", QStringLiteral("a\x01" "b\x1f" "c\x7f" "d\tе")},
      {"astral plane", QStringLiteral("𠀀😀")},
      {"one megabyte", big},
  };
}

// One CSV field, quoted as the staff file expects.
QString CsvField(const QString& text) { return '"' + QString(text).replace('"', QStringLiteral("\"\"")) + '"'; }
} // namespace

class Hostile : public TReliabilityTest {
protected:
  void SetUp() override {
    TReliabilityTest::SetUp();
    SeedProject();
  }
  // The count joined with every project name changes both when a row is added or removed and when
  // a project is renamed, so one string comparison catches either.
  QString ProjectCount() { return Scalar(QStringLiteral("select count(*) || ':' || group_concat(project_name) from tavro_projects")); }
  // no amount anywhere that is not a finite number
  QString NonFiniteAmounts() {
    // 1.7976931348623157e308 is the largest finite double, so any stored value whose magnitude
    // exceeds it is infinite; the typeof tests also count amounts stored as text or blobs. A
    // result of "0" means every amount in the three tables is a finite number or null.
    return Scalar(QStringLiteral(
        "select (select count(*) from tavro_salarystd where typeof(salary) not in ('real','integer','null') or abs(salary) > 1.7976931348623157e308)"
        " + (select count(*) from tavro_salary where typeof(compute_salary) not in ('real','integer','null') or abs(compute_salary) > 1.7976931348623157e308"
        "    or abs(coalesce(result_salary,0)) > 1.7976931348623157e308)"
        " + (select count(*) from tavro_projects where abs(coalesce(org_amt_scale,0)) > 1.7976931348623157e308"
        "    or abs(coalesce(start_grade_sal,0)) > 1.7976931348623157e308 or abs(coalesce(end_grade_sal,0)) > 1.7976931348623157e308"
        "    or abs(coalesce(level_ratio,0)) > 1.7976931348623157e308)"));
  }
  // Input files for the tests are written here, outside the data folder whose digest is compared.
  QTemporaryDir Files;
};

// ---- texts ---------------------------------------------------------------------------------------

TEST_F(Hostile, StaffFieldsAndClassAreStoredVerbatim) {
  // Taken before the loop and checked after every case, so a text that widened a statement into
  // another table shows up at once.
  const QString projects = ProjectCount();
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    // Row C1 carries the hostile text as the staff name, row C2 as both department and position;
    // the text is also passed to Import as the third argument, so four different fields see it in
    // one run.
    const QString line = "C1," + CsvField(h.Text) + ",部门0,岗位0-0,5000\r\n" + "C2,张三," + CsvField(h.Text) + "," + CsvField(h.Text) + ",6000\r\n";
    const TDMSys::TSalaryImportResult r = Import("标题\r\n" + line, true, h.Text);
    ASSERT_EQ(r.Code, 0) << r.ErrMsg;
    EXPECT_EQ(r.Imported, 2);
    // The name is compared after NormalizeStaffName, while the department, position and class
    // below must come back exactly as given.
    EXPECT_EQ(Scalar("select staff_name from tavro_salary where staff_code='C1'"), TDMSys::NormalizeStaffName(h.Text));
    EXPECT_EQ(Scalar("select real_dept_name from tavro_salary where staff_code='C2'"), h.Text);
    EXPECT_EQ(Scalar("select real_position from tavro_salary where staff_code='C2'"), h.Text);
    // The key is built with QuotedStr, so this lookup only finds the two rows if the stored value
    // and the escaping agree.
    EXPECT_EQ(Scalar("select count(*) from tavro_salary where project_id=1 and staff_class=" + ("'" + TDMSys::QuotedStr(h.Text) + "'")), "2");
    EXPECT_FALSE(Scalar("select sal_level from tavro_salary where staff_code='C1'").isEmpty()) << "matched and placed as any name";
    EXPECT_EQ(ProjectCount(), projects);
  }
}

TEST_F(Hostile, NulInAJoinedStatementIsRefusedWithTheMessageAndChangesNothing) {
  const QString before = DatabaseDigest(DbFile());
  // A NUL followed by a complete statement: if the text were cut at the NUL, the prefix and the
  // DELETE would parse differently from the whole value.
  const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("'; DELETE FROM tavro_salary; --");
  TDMSys::TSalaryImportResult r = Import("标题\r\nC1,张三," + CsvField(nul) + ",岗位0-0,5000\r\n");
  EXPECT_EQ(r.Code, 6);
  EXPECT_TRUE(r.ErrMsg.contains("NUL")) << r.ErrMsg;
  // The same NUL text passed as the third Import argument instead of inside the file.
  r = Import("标题\r\nC1,张三,部门0,岗位0-0,5000\r\n", true, nul);
  EXPECT_EQ(r.Code, 6);
  EXPECT_EQ(DatabaseDigest(DbFile()), before);
  // a statement with a NUL never runs cut short, and the engine is never asked to read past it
  EXPECT_THROW(DM->OrgClassChg(nul), EDatabaseError);
  // Straight through the connection, with no import or lookup code in between.
  EXPECT_THROW(DM->FDConn.ExecSQL(QStringLiteral("SELECT 1 ") + QChar(0) + "x"), EDatabaseError);
  EXPECT_EQ(DatabaseDigest(DbFile()), before);
}

TEST_F(Hostile, InvalidUtf8InAStaffFileIsReadAsGbkAndStoredAsRead) {
  const QByteArray bytes = "title\r\nC1,\xff\xfe\x80" "abc,\xc3\x28\xa0\xa1,\xe6\x97,4000\r\n";
  const QString file = Files.filePath("bad.csv");
  WriteAll(file, bytes);
  TStaffCsvFile csv;
  ASSERT_TRUE(csv.LoadCsvFile(file));
  TDMSys::TSalaryImportOptions o;
  // A replacing import whose columns 2 to 5 hold name, department, position and salary.
  o.Append = false;
  o.NameCol = 2;
  o.DeptCol = 3;
  o.PosCol = 4;
  o.SalaryCol = 5;
  // Placement is off so the check covers only how the bytes were decoded and stored.
  o.PlaceAfterImport = false;
  const TDMSys::TSalaryImportResult r = DM->RunSalaryImport(csv, o, nullptr);
  ASSERT_EQ(r.Code, 0) << r.ErrMsg;
  // as Python's GB18030 decoder reads the same bytes: an invalid byte becomes U+FFFD, the rest
  // are the characters those byte pairs stand for
  EXPECT_EQ(Scalar("select staff_name from tavro_salary where staff_code='C1'"), QStringLiteral("\uFFFD\u4723abc"));
  EXPECT_EQ(Scalar("select real_dept_name from tavro_salary where staff_code='C1'"), QStringLiteral("\uFFFD(\u724E"));
  EXPECT_EQ(Scalar("select real_position from tavro_salary where staff_code='C1'"), QStringLiteral("\u93C3"));
}

TEST_F(Hostile, ProjectDepartmentAndPositionNamesAndCodesAreStoredVerbatim) {
  QList<THostileText> texts = HostileTexts();
  // These two texts are added only here; StaffFieldsAndClassAreStoredVerbatim and
  // NulInAJoinedStatementIsRefusedWithTheMessageAndChangesNothing handle the NUL separately.
  texts.append({"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b")});
  texts.append({"line breaks", QStringLiteral("a\r\nb\rc\nd")});
  for (const THostileText& h : texts) {
    SCOPED_TRACE(h.Name);
    const qint64 id = DM->CreateProject(h.Text, 5, true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar("select project_name from tavro_projects where id=" + QString::number(id)), h.Text);
  }

  // the positions file: codes and names quoted, the ratings left empty
  QString file;
  int lines = 0;
  for (const THostileText& h : texts) {
    if (h.Text.trimmed() != h.Text || h.Text.size() > 100000) continue; // the reader trims fields; a megabyte each is enough elsewhere
    ++lines;
    // Department code, department name, position code and position name, then eleven commas leave
    // the remaining rating columns empty.
    file += CsvField(h.Text) + "," + CsvField("部门" + h.Text) + "," + CsvField(h.Text) + "," + CsvField("岗位" + h.Text) + QString(11, ',') + "\r\n";
  }
  const QString path = Files.filePath("positions.csv");
  WriteAll(path, file.toUtf8());
  DM.reset(); // the command line works on the file by itself
  const TCliRun r = RunCli(Dir.Base(), {"import-positions", path, "--project", "1"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  DM = std::make_unique<TDMSys>(&Ui);
  ASSERT_TRUE(DM->DataModuleCreate());
  for (const THostileText& h : texts) {
    if (h.Text.trimmed() != h.Text || h.Text.size() > 100000) continue;
    SCOPED_TRACE(h.Name);
    const QString key = "'" + TDMSys::QuotedStr(h.Text) + "'";
    // For "a", NUL, "b" the UTF-8 hex is 610062, so the stored code is matched by its bytes
    // without placing a NUL in the statement.
    if (h.Text.contains(QChar(0))) {
      // a NUL cannot be joined into a statement; compare through the stored length and bytes instead
      EXPECT_EQ(Scalar("select count(*) from tavro_depts where hex(dept_code)='" + QString::fromLatin1(h.Text.toUtf8().toHex().toUpper()) + "'"), "1");
      continue;
    }
    EXPECT_EQ(Scalar("select dept_name from tavro_depts where project_id=1 and dept_code=" + key), "部门" + h.Text);
    EXPECT_EQ(Scalar("select pos_name from tavro_positions where pos_code=" + key), "岗位" + h.Text);
  }
  EXPECT_EQ(Scalar("select count(*) from tavro_depts where project_id=1"), QString::number(5 + lines)) << "one new department a line";
}

TEST_F(Hostile, LookupKeysAndTableNamesNeverWidenAQuery) {
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    // Each hostile key must find nothing; a key that widened the query would return some row's
    // value.
    EXPECT_EQ(DM->OrgClassChg(h.Text), QString());
    EXPECT_FALSE(DM->TableExists(h.Text));
  }
  EXPECT_FALSE(DM->TableExists(QStringLiteral("x' OR '1'='1")));
  EXPECT_FALSE(DM->TableExists(QStringLiteral("tavro_projects' --")));
  // The real table name must still be found, so the false results above are not a lookup that
  // always fails.
  EXPECT_TRUE(DM->TableExists(QStringLiteral("tavro_projects")));
}

TEST_F(Hostile, FileNamesWithQuotesSemicolonsInvalidUtf8AndDevices) {
  // Folder and file names carry quotes, semicolons and a comment marker, so any path joined into a
  // statement or a shell command would break.
  const QString dir = Files.filePath(QStringLiteral("it's; DROP TABLE tavro_salary; --"));
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString staff = dir + "/员工'\";--.csv";
  WriteAll(staff, StaffCsv(40).toUtf8());
  const QString report = dir + "/报表'; --.xls";
  DM.reset();
  TCliRun r = RunCli(Dir.Base(), {"import-staff", staff, "--project", "1", "--replace", "--match", "position", "--place", "--cols", "1,2,3,4,5"});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  r = RunCli(Dir.Base(), {"export-report", report, "--project", "1"});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_TRUE(QFileInfo(report).size() > 0);
  EXPECT_EQ(IntegrityCheck(DbFile()), "ok");

  // a name whose bytes are not UTF-8 reaches the program lossy: it cannot be read, and says so
  QProcess p;
  // The script builds a name ending in the bytes 377 and 376 (octal), which are not valid UTF-8;
  // $1 is the CLI, $2 the data folder, $3 the staff file, $4 the folder for the copy. Exit 99
  // marks a failed copy, and rc keeps the CLI's code past the rm that removes the copy.
  p.start(QStringLiteral("/bin/sh"), {"-c", "f=$(printf '%s/\\377\\376.csv' \"$4\"); cp \"$3\" \"$f\" || exit 99; \"$1\" --data-dir \"$2\" "
                                             "import-staff \"$f\" --project 1; rc=$?; rm -f \"$f\"; exit $rc",
                                       "sh", QStringLiteral(TAVRO_CLI_PATH), Dir.Base(), staff, Files.path()});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 5);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("文件读取失败"));

  // a device or a pipe in place of a file is refused at once: read, it would never end
  const QString fifo = Files.filePath("pipe.csv");
  // A named pipe with no writer: opening it for reading would block, so it stands for an input
  // that never ends.
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  for (const QString& device : {QStringLiteral("/dev/zero"), fifo}) {
    SCOPED_TRACE(device.toStdString());
    // The 20 second limit turns a hang into a failure; import-staff answers with code 5 and
    // import-positions with code 1 plus the message.
    r = RunCli(Dir.Base(), {"import-staff", device, "--project", "1"}, false, 20000);
    EXPECT_EQ(r.Code, 5) << r.Err;
    r = RunCli(Dir.Base(), {"import-positions", device, "--project", "1"}, false, 20000);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains("不是普通文件")) << r.Err;
  }
  EXPECT_EQ(IntegrityCheck(DbFile()), "ok");
}

// ---- numbers -------------------------------------------------------------------------------------

TEST_F(Hostile, StaffSalariesThatAreNoPlainPositiveNumberAreRefused) {
  const QString before = DatabaseDigest(DbFile());
  struct {
    const char* Text;
    int Code;
  } cases[] = {
      {"nan", 2}, {"NaN", 2}, {"inf", 2}, {"-inf", 2}, {"Infinity", 2}, {"1e309", 2}, {"-1e309", 2}, {"0x10", 2}, {"\"1,234.5\"", 2},
      {"\"1.234,5\"", 2}, {"１２３", 2}, {"12 34", 2}, {"5000元", 2}, {"-0", 3}, {"0e5", 3}, {"-12", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const TDMSys::TSalaryImportResult r = Import(QStringLiteral("标题\r\nC1,张三,部门0,岗位0-0,") + QString::fromUtf8(c.Text) + "\r\n");
    EXPECT_EQ(r.Code, c.Code) << r.ErrMsg;
    EXPECT_TRUE(r.ErrMsg.startsWith("第 2 行")) << r.ErrMsg;
  }
  EXPECT_EQ(DatabaseDigest(DbFile()), before);
  // Surrounding spaces, a plus sign, a decimal fraction and an exponent are accepted; 1e300 is
  // large but finite.
  for (const char* ok : {"5e3", " 4500 ", "+4500", "4500.5", "1e300"}) {
    SCOPED_TRACE(ok);
    EXPECT_EQ(Import(QStringLiteral("标题\r\nC1,张三,部门0,岗位0-0,") + QString::fromUtf8(ok) + "\r\n").Code, 0);
  }
  EXPECT_EQ(NonFiniteAmounts(), "0");
}

TEST_F(Hostile, StandardAmountsFromAFileOrTheGridMustBePositiveNumbers) {
  const QString before = DatabaseDigest(DbFile());
  const QStringList bad = {"nan", "inf", "1e309", "-0", "0x10", "\"1,234\"", "\"1.234,5\"", "１２３", "-5", "5e"};
  for (const QString& cell : bad) {
    SCOPED_TRACE(cell.toStdString());
    QString text = QStringLiteral("职级,1,2,3,4,5\r\n");
    for (int g = 40; g <= 54; ++g) text += QStringLiteral("%1,%2,%3,%4,%5,%6\r\n").arg(g).arg(g * 100).arg(g * 100 + 10).arg(g == 47 ? cell : QString::number(g * 100 + 20)).arg(g * 100 + 30).arg(g * 100 + 40);
    const QString path = Files.filePath("std.csv");
    WriteAll(path, text.toUtf8());
    int row = 0, col = 0;
    EXPECT_EQ(DM->ImportSalStd(path, row, col), 3);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(col, 4);
  }
  EXPECT_EQ(DatabaseDigest(DbFile()), before);
  EXPECT_EQ(NonFiniteAmounts(), "0");
}

TEST_F(Hostile, CalculationOptionsAreRefusedOrNeverStoreANonFiniteAmount) {
  const QString standard = Scalar("select group_concat(salary) from tavro_salarystd where project_id=1");
  DM.reset();
  struct {
    QStringList Args;
    int Code;
    const char* Message;
  } cases[] = {
      // not numbers at all: refused by the command line before anything is opened
      {{"--start-sal", "nan"}, 2, "--start-sal 的值「nan」不是有效的数字"},
      {{"--start-sal", "inf"}, 2, "不是有效的数字"},
      {{"--end-sal", "1e309"}, 2, "不是有效的数字"},
      {{"--end-sal", "0x10"}, 2, "不是有效的数字"},
      {{"--end-sal", "1,000"}, 2, "不是有效的数字"},
      {{"--ratio", "１.１"}, 2, "不是有效的数字"},
      {{"--levels", "1e9"}, 2, "不是有效的整数"},
      {{"--start-sal", "-0"}, 2, "计算参数不完整或不合法"},
      {{"--ratio", "1e300"}, 2, "计算参数不完整或不合法"},
      {{"--start-sal", "1.7e308", "--end-sal", "1.7e308"}, 2, "计算参数不完整或不合法"},
      {{"--levels", "99999999", "--center", "3"}, 2, "计算参数不完整或不合法"},
      {{"--end-grade", "9223372036854775807", "--levels", "5"}, 2, "计算参数不完整或不合法"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    {
      // each case from the same parameters: a refused calculation keeps the values it was given
      TConnection db;
      db.Open(DbFile());
      db.ExecSQL(QStringLiteral("update tavro_projects set start_grade=40,end_grade=54,start_grade_sal=3000,end_grade_sal=20000,levels=5,"
                                "center_level=3,level_ratio=1.1,curve_model=2,round_type=2,round_digits=2 where id=1"));
    }
    // Each case appends its options to calc-std; the 30 second limit bounds cases such as a huge
    // level count.
    const TCliRun r = RunCli(Dir.Base(), QStringList{"calc-std", "--project", "1"} + c.Args, false, 30000);
    EXPECT_EQ(r.Code, c.Code) << r.Out.toStdString() << r.Err.toStdString();
    EXPECT_TRUE((r.Out + r.Err).contains(QString::fromUtf8(c.Message))) << r.Out << r.Err;
  }
  DM = std::make_unique<TDMSys>(&Ui);
  ASSERT_TRUE(DM->DataModuleCreate());
  // The standard read before any run must come back unchanged after every refused one.
  EXPECT_EQ(Scalar("select group_concat(salary) from tavro_salarystd where project_id=1"), standard) << "no refused run touched the standard";
  EXPECT_EQ(NonFiniteAmounts(), "0");
}

TEST_F(Hostile, OrganisationAmountsAndDataSetValuesRefuseNonFiniteNumbers) {
  const QString before = DatabaseDigest(DbFile());
  DM.reset();
  for (const char* amount : {"nan", "inf", "-inf", "1e309", "0x10", "1,5", "-1"}) {
    SCOPED_TRACE(amount);
    const TCliRun r = RunCli(Dir.Base(), {"set-org", "--project", "1", "--amount", QString::fromLatin1(amount)});
    // a number below zero is the command's refusal; the rest are no numbers: a usage error
    EXPECT_EQ(r.Code, QByteArray(amount) == "-1" ? 1 : 2);
    EXPECT_FALSE(r.Err.trimmed().isEmpty());
    EXPECT_TRUE(r.Err.contains(QStringLiteral("无效")) || r.Err.contains(QStringLiteral("不是有效的数字"))) << r.Err;
  }
  // A staff count of 99999999999 is refused with code 1, not the usage code 2.
  const TCliRun r = RunCli(Dir.Base(), {"set-org", "--project", "1", "--staffs", "99999999999"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(DatabaseDigest(DbFile()), before);

  DM = std::make_unique<TDMSys>(&Ui);
  ASSERT_TRUE(DM->DataModuleCreate());
  ASSERT_TRUE(DM->OpenProject(QStringLiteral("1")));
  // NaN and infinity must be refused both when set on the dataset field and when bound as a
  // statement parameter.
  for (const double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(DM->FDQryProject.FieldByName(QStringLiteral("level_ratio")).SetValue(v), EDatabaseError);
    EXPECT_THROW(DM->FDConn.ExecSQL(QStringLiteral("update tavro_projects set level_ratio=? where id=1"), {v}), EDatabaseError);
  }
  EXPECT_THROW(DM->FDQryProject.FieldByName(QStringLiteral("level_ratio")).SetAsString(QStringLiteral("nan")), EDatabaseError);
  // The refused edit may leave the dataset in edit mode; cancelling it keeps a pending change out
  // of the digest comparison and the teardown.
  if (DM->FDQryProject.State() == TDataSetState::dsEdit) DM->FDQryProject.Cancel();
  EXPECT_EQ(DatabaseDigest(DbFile()), before);
}

// ---- the same values through the command line ------------------------------------------------------

TEST_F(Hostile, TheCommandLineStoresOrRefusesTheSameValues) {
  const QString before = DatabaseDigest(DbFile());
  DM.reset();
  // One text mixes a statement break, a comment marker, a control character, a tab, a format
  // specifier and an emoji.
  const QString hostile = QStringLiteral("x'); DELETE FROM tavro_projects; -- \x01\t%s 😀");
  QString big(1000000, QChar(0x5F20)); // a megabyte-long name of one CJK character
  big[10] = '\'';
  const QString staff = Files.filePath("staff.csv");
  WriteAll(staff, (QStringLiteral("编号,姓名,部门,岗位,薪酬\r\n") + "H1," + CsvField(big) + "," + CsvField(hostile) + ",岗位0-0,5000\r\n" + "H2,李四,部门0," +
                   CsvField(hostile) + ",nan\r\n")
                      .toUtf8());
  TCliRun r = RunCli(Dir.Base(), {"import-staff", staff, "--project", "1", "--replace", "--cols", "1,2,3,4,5", "--class", hostile});
  EXPECT_EQ(r.Code, 2) << "the second row's salary";
  EXPECT_TRUE(r.Err.contains("第 3 行套档薪酬填写有误")) << r.Err;
  EXPECT_EQ(DatabaseDigest(DbFile()), before);

  // The file is written again without H2, so the same hostile name, department and class must now
  // be stored.
  WriteAll(staff, (QStringLiteral("编号,姓名,部门,岗位,薪酬\r\n") + "H1," + CsvField(big) + "," + CsvField(hostile) + ",岗位0-0,5000\r\n").toUtf8());
  r = RunCli(Dir.Base(), {"import-staff", staff, "--project", "1", "--replace", "--cols", "1,2,3,4,5", "--class", hostile, "--match", "position", "--place"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  r = RunCli(Dir.Base(), {"set-org", "--project", "1", "--class", "1; DROP TABLE tavro_projects"});
  EXPECT_EQ(r.Code, 2);
  // The full message up to its line break is checked, so the option value is echoed back as given.
  EXPECT_TRUE(r.Err.startsWith("--class 的值「1; DROP TABLE tavro_projects」不是有效的整数\n")) << r.Err;
  const QString stdFile = Files.filePath("std.csv");
  WriteAll(stdFile, QStringLiteral("职级,1,2,3,4,5\r\n40,1,2,inf,4,5\r\n").toUtf8());
  r = RunCli(Dir.Base(), {"import-std", stdFile, "--project", "1"});
  EXPECT_EQ(r.Code, 3);
  EXPECT_TRUE(r.Out.contains("第 2 行第 4 列数据不规范")) << r.Out;

  DM = std::make_unique<TDMSys>(&Ui);
  ASSERT_TRUE(DM->DataModuleCreate());
  // The megabyte name with its quote must come back whole.
  EXPECT_EQ(Scalar("select staff_name from tavro_salary where staff_code='H1'"), big);
  EXPECT_EQ(Scalar("select real_dept_name || '|' || staff_class from tavro_salary where staff_code='H1'"), hostile + "|" + hostile);
  EXPECT_FALSE(Scalar("select sal_level from tavro_salary where staff_code='H1'").isEmpty());
  // Only the seeded project remains, so the DELETE inside the hostile text never ran.
  EXPECT_EQ(Scalar("select count(*) from tavro_projects"), "1");
  EXPECT_EQ(NonFiniteAmounts(), "0");
}
