/*
 * Tests the import of staff salary rows from a loaded file into tavro_salary through
 * DM->ImportRows and DM->RunSalaryImport. The tests check the returned code, the error row, column
 * and message, what is stored and logged, and the progress bar. ImportRows returns 0 on success, 1
 * to 5 for file faults (no name, salary text not a number, zero, negative, no rows or no readable
 * file) and 6 for a database error. RunSalaryImport runs the import, then auto-matching and
 * placement, and reports Matched, Placed and their counts. Stored rows come back from Query with
 * columns joined by "|" and rows by ";".
 */
#include "placement/StaffCsvFile.h"
#include "platform/MemoryProgress.h"

#include "PlacementFixture.h"

#include <QTemporaryDir>

namespace {
// The sample sheet's layout: code, department, name, position, salary.
TDMSys::TSalaryImportOptions SheetOptions() {
  // The default options put the name in column 2 and the department in column 3, as the
  // confirmation test in StaffCsvFileTest shows; this sheet swaps them. StartRow keeps its
  // default, which skips the title line in every text here that has one.
  TDMSys::TSalaryImportOptions o;
  o.CodeCol = 1;
  o.DeptCol = 2;
  o.NameCol = 3;
  o.PosCol = 4;
  o.SalaryCol = 5;
  // With matching and placement off, RunSalaryImport does only the import unless a test turns them
  // on.
  o.AutoMatch = false;
  o.PlaceAfterImport = false;
  return o;
}

// LoadText takes the text as it is, with no encoding detection, and marks the file loaded, so each
// case builds its rows directly from a string.
TStaffCsvFile FromText(const QString& text) {
  TStaffCsvFile csv;
  csv.LoadText(text);
  return csv;
}
} // namespace

// Two projects exist and project 1 is open, so imports land in project 1 while project 2's rows
// show that replacing touches only the open project.
class SalaryImport : public TPlacementTest {
protected:
  void SetUp() override {
    TPlacementTest::SetUp();
    AddProject(1);
    AddProject(2);
    Open(1);
  }
  QString Staff(int project = 1) {
    // An empty staff_class in the expected strings means the options set no class.
    return Query(QStringLiteral("select staff_code,staff_name,staff_class,real_dept_name,real_position,compute_salary from tavro_salary where project_id=%1 "
                                "order by id")
                     .arg(project));
  }
};

TEST_F(SalaryImport, FileFaultsGiveTheirCodeRowAndMessageAndWriteNothing) {
  AddStaff(1, 1, "旧员工", "财务部", "会计", "3000");
  struct TCase {
    const char* File;
    int StartRow;
    quint8 Code;
    int Row, Col;
    QString Msg;
  };
  // Rows and columns are 1-based spreadsheet positions, and a read failure reports 0 and 0.
  // staff_utf8_bom.csv has three rows, so a start at row 4 finds none and gives the same code 5 as
  // an empty file.
  const QList<TCase> cases = {
      {"code1_blank_row.csv", 2, 1, 2, 3, "第 2 行员工没有姓名，请核对文件！"},
      {"code2_grouped_salary.csv", 2, 2, 3, 5, "第 3 行套档薪酬填写有误：必须是大于 0 的数字（当前值「4,000」）！"},
      {"code3_zero_salary.csv", 2, 3, 3, 5, "第 3 行套档薪酬为 0，属于数据错误，请核对后重新导入！"},
      {"code4_negative_salary.csv", 2, 4, 2, 5, "第 2 行套档薪酬为负数，属于数据错误，请核对后重新导入！"},
      {"code5_no_rows.csv", 1, 5, 0, 0, "文件读取失败，请确认文件是 CSV 格式且未被其他程序占用！"},
      {"staff_utf8_bom.csv", 4, 5, 0, 0, "文件读取失败，请确认文件是 CSV 格式且未被其他程序占用！"}, // start beyond the last row
  };
  for (const TCase& c : cases) {
    TStaffCsvFile csv;
    csv.LoadCsvFile(Fixture(c.File));
    TDMSys::TSalaryImportOptions o = SheetOptions();
    o.StartRow = c.StartRow;
    o.Append = false; // would delete the old row if anything got that far
    TDMSys::TSalaryImportResult r;
    // The same result object would carry values over between cases, so each case declares a new
    // one.
    EXPECT_EQ(DM->ImportRows(csv, o, nullptr, r), c.Code) << c.File;
    EXPECT_EQ(r.ErrRow, c.Row) << c.File;
    EXPECT_EQ(r.ErrCol, c.Col) << c.File;
    EXPECT_EQ(r.ErrMsg, c.Msg) << c.File;
    // The old row survives even with Append off, so every check runs before anything is deleted.
    EXPECT_EQ(Staff(), "S1|旧员工||财务部|会计|3000") << c.File;
  }
  // a file that never loaded: no row list at all
  TDMSys::TSalaryImportResult r;
  // A file that was never loaded gives the same code 5, without any LoadError to add.
  EXPECT_EQ(DM->ImportRows(TStaffCsvFile(), SheetOptions(), nullptr, r), 5);
}

TEST_F(SalaryImport, CellsWithLineBreaksMakeNoEmployeesAndRowsAreTheSpreadsheetRows) {
  // twelve columns, three remarks written with Alt+Enter; read line by line, the second line of a
  // remark looked like an employee of its own (code 7, name 1)
  const QString twelve = "序号,部门,姓名,岗位,薪酬,性别,学历,入职,电话,邮箱,工号,备注\r\n"
                         "X1,财务部,张三,会计,3000,男,本科,2019,139,z@x.cn,A1,\"调岗\n7,销售部,1,销售,3500,说明\"\r\n"
                         "X2,人事部,李四,经理,5000,女,硕士,2018,138,l@x.cn,A2,\"第一行\r\n第二行\"\r\n"
                         "X3,销售部,王五,销售,4200,男,大专,2020,137,w@x.cn,A3,\r\n"
                         "X4,销售部,\"赵\"\"六\"\"\",销售,4300,女,本科,2021,136,zl@x.cn,A4,\"优秀\n\n员工\"\r\n";
  TDMSys::TSalaryImportOptions o = SheetOptions();
  TDMSys::TSalaryImportResult r;
  // The three quoted remarks hold line breaks but make no rows of their own, so four employees are
  // imported and none is made up from a remark's second line.
  ASSERT_EQ(DM->ImportRows(FromText(twelve), o, nullptr, r), 0) << r.ErrMsg.toStdString();
  EXPECT_EQ(r.Imported, 4);
  // The doubled quotes in 赵""六"" are stored as single quotes, and each remark's line breaks stay
  // inside its cell.
  EXPECT_EQ(Staff(), "X1|张三||财务部|会计|3000;X2|李四||人事部|经理|5000;X3|王五||销售部|销售|4200;X4|赵\"六\"||销售部|销售|4300");

  // seven columns: the rows the messages name are the rows the spreadsheet shows
  const QString seven = "序号,部门,姓名,岗位,薪酬,入职,备注\r\n"
                        "X1,财务部,张三,会计,3000,2019,\"第一行\n第二行\"\r\n"
                        "X2,人事部,李四,经理,5000,2018,\"a\nb\nc\"\r\n"
                        "X3,销售部,王五,销售,%1,2020,\r\n";
  EXPECT_EQ(DM->ImportRows(FromText(seven.arg("4200")), o, nullptr, r), 0) << r.ErrMsg.toStdString();
  EXPECT_EQ(r.Imported, 3);
  EXPECT_EQ(DM->ImportRows(FromText(seven.arg("0")), o, nullptr, r), 3);
  EXPECT_EQ(r.ErrMsg, "第 4 行套档薪酬为 0，属于数据错误，请核对后重新导入！");
  o.StartRow = 4;
  // StartRow 4 points at X3, the fourth record, not at the fourth line, so its -1 salary is
  // reported as row 4.
  EXPECT_EQ(DM->ImportRows(FromText(seven.arg("-1")), o, nullptr, r), 4) << "the start row counts rows too";
  EXPECT_EQ(r.ErrRow, 4);
}

TEST_F(SalaryImport, AFileThatCannotBeReadSaysWhy) {
  QTemporaryDir dir;
  const QString renamed = dir.filePath("renamed.xlsx");
  WriteAll(renamed, "工号,姓名\n");
  TStaffCsvFile csv;
  ASSERT_TRUE(csv.LoadCsvFile(Fixture("staff_utf8_bom.csv")));
  struct TCase {
    QString File;
    QString Reason;
  };
  // A text file named .xlsx is refused with the workbook reader's reason, and a folder is refused
  // as not a regular file.
  const QList<TCase> cases = {
      {renamed, "无法读取工作簿 renamed.xlsx：文件内容不是 Excel 工作簿（.xlsx/.xls），可能是改了扩展名的其他文件"},
      {dir.path(), "无法打开文件 " + dir.path() + "：不是普通文件"},
  };
  for (const TCase& c : cases) {
    // The failed load drops the rows of staff_utf8_bom.csv, so ImportRows finds nothing and
    // returns 5. Its message adds LoadError's reason after a blank line.
    EXPECT_FALSE(csv.LoadCsvFile(c.File));
    TDMSys::TSalaryImportResult r;
    EXPECT_EQ(DM->ImportRows(csv, SheetOptions(), nullptr, r), 5) << "nothing of the file read before is imported";
    EXPECT_EQ(r.ErrMsg, "文件读取失败，请确认文件是 CSV 格式且未被其他程序占用！\r\n\r\n" + c.Reason);
    EXPECT_TRUE(Log().contains("异常[读取员工薪酬文件] EInOutError: " + c.Reason)) << c.File.toStdString();
  }
  EXPECT_EQ(Staff(), "");
}

TEST_F(SalaryImport, GbkSheetIsStoredTrimmedNormalisedAndWithApostrophes) {
  TStaffCsvFile csv;
  ASSERT_TRUE(csv.LoadCsvFile(Fixture("staff_gbk.csv")));
  TDMSys::TSalaryImportOptions o = SheetOptions();
  // The apostrophe must survive the SQL text of each insert; the log check at the end shows it
  // doubled.
  o.StaffClass = "O'Neil 类";
  TMemoryProgress progress;
  TDMSys::TSalaryImportResult r;
  ASSERT_EQ(DM->ImportRows(csv, o, &progress, r), 0) << r.ErrMsg.toStdString();
  EXPECT_EQ(r.Imported, 3);
  EXPECT_TRUE(r.ErrMsg.isEmpty());
  // 李 四 keeps one blank between its parts, and the quoted "财务部,总账组" is stored with its comma.
  EXPECT_EQ(Staff(), "A001|张三|O'Neil 类|财务部,总账组|会计|3150;"
                     "A002|李 四|O'Neil 类|人事部|HR's 助理|5100.5;"
                     "A003|王五|O'Neil 类|财务部|经理|4000");
  // Without matching, no department, position, level or placed salary is set.
  EXPECT_EQ(Query("select count(*) from tavro_salary where dept_id is null and position_id is null and sal_level is null and result_salary is null"), "3");
  // the bar runs over the check pass and the write pass
  EXPECT_EQ(progress.Maximum, 6);
  EXPECT_EQ(progress.Pos, 6);
  EXPECT_EQ(progress.InfoHistory.first(), "正在检查数据 - 第 2 行");
  EXPECT_TRUE(progress.InfoHistory.contains("正在导入数据 - 第 4 行"));
  EXPECT_EQ(progress.Info, "导入完成");
  // The UI gets at least one message-processing call per progress step.
  EXPECT_GE(Ui.ProcessMessagesCalls, 6);
  // every insert is logged with its quotes doubled
  EXPECT_TRUE(Log().contains("'HR''s 助理'"));
}

TEST_F(SalaryImport, RowEdgeCases) {
  struct TCase {
    const char* Name;
    QString Text;
    QString Stored; // staff_code|staff_name|real_dept_name|real_position|compute_salary
  };
  // 1234567.891234567 keeps 15 significant digits (7 before the point and 8 after) and is stored
  // as 1234567.89123457. 3e3 is read as 3000.
  const QList<TCase> cases = {
      {"one line: start row 1", "X1,财务部,张三,会计,3000", "X1|张三|财务部|会计|3000"},
      {"blanks around the salary", "X1,财务部,张三,会计,  4500.25 ", "X1|张三|财务部|会计|4500.25"},
      {"empty department and position are allowed", "X1,,张三,,3000", "X1|张三|||3000"},
      {"fifteen significant digits", "X1,d,张三,p,1234567.891234567", "X1|张三|d|p|1234567.89123457"},
      {"exponent form is a number", "X1,d,张三,p,3e3", "X1|张三|d|p|3000"},
  };
  for (const TCase& c : cases) {
    // Each case starts from an empty table, so Query sees that case's row alone.
    Exec("delete from tavro_salary");
    TDMSys::TSalaryImportOptions o = SheetOptions();
    o.StartRow = 1;
    TDMSys::TSalaryImportResult r;
    ASSERT_EQ(DM->ImportRows(FromText(c.Text), o, nullptr, r), 0) << c.Name << " " << r.ErrMsg.toStdString();
    EXPECT_EQ(Query("select staff_code,staff_name,real_dept_name,real_position,compute_salary from tavro_salary"), c.Stored) << c.Name;
  }
  // the amount is written with 15 significant digits, "." and no grouping
  EXPECT_TRUE(Log().contains("'d','p',1234567.89123457)"));
  // code, department and position columns beyond the row's fields store empty texts
  TDMSys::TSalaryImportResult r;
  TDMSys::TSalaryImportOptions o = SheetOptions();
  o.StartRow = 1;
  // Columns 6 and 7 lie beyond the five fields, and column 0 names none; all three store empty
  // texts while the name in column 3 is still read.
  o.CodeCol = 6;
  o.DeptCol = 7;
  o.PosCol = 0;
  Exec("delete from tavro_salary");
  ASSERT_EQ(DM->ImportRows(FromText("X1,d,张三,p,3000"), o, nullptr, r), 0);
  EXPECT_EQ(Query("select staff_code,staff_name,real_dept_name,real_position from tavro_salary"), "|张三||");
  // the salary column beyond the row: "X1,,张三" has three fields
  EXPECT_EQ(DM->ImportRows(FromText("X1,,张三"), o, nullptr, r), 2);
  EXPECT_EQ(r.ErrMsg, "第 1 行套档薪酬填写有误：必须是大于 0 的数字（当前值「」）！");
  EXPECT_EQ(DM->ImportRows(FromText("X1,d,张三,p,abc"), o, nullptr, r), 2);
  EXPECT_EQ(DM->ImportRows(FromText("X1,d,张三,p,0"), o, nullptr, r), 3);
  // U+3000 plus a blank normalises to an empty name, which is code 1.
  EXPECT_EQ(DM->ImportRows(FromText("X1,d,\u3000 ,p,10"), o, nullptr, r), 1);
}

TEST_F(SalaryImport, AppendKeepsAndReplaceDeletesOnlyThisProject) {
  // Level 2 and salary 3300 make this row a placed one, so the replace below is shown to delete
  // placed rows too.
  AddStaff(1, 1, "旧员工", "财务部", "会计", "3000", "NULL", "NULL");
  Exec("update tavro_salary set sal_level=2, result_salary=3300 where id=1");
  AddStaff(2, 2, "别的项目", "财务部", "会计", "3000");
  const TStaffCsvFile csv = FromText("title\nX1,财务部,张三,会计,3100\n");
  TDMSys::TSalaryImportOptions o = SheetOptions();
  TDMSys::TSalaryImportResult r;
  // Append is on by default, so the first import keeps the old row, and project 1 then has 2 rows.
  ASSERT_EQ(DM->ImportRows(csv, o, nullptr, r), 0);
  EXPECT_EQ(Query("select count(*) from tavro_salary where project_id=1"), "2");
  o.Append = false;
  ASSERT_EQ(DM->ImportRows(csv, o, nullptr, r), 0);
  EXPECT_EQ(Staff(1), "X1|张三||财务部|会计|3100") << "placed rows go with all others";
  EXPECT_EQ(Staff(2), "S2|别的项目||财务部|会计|3000");
}

TEST_F(SalaryImport, DatabaseErrorMidWayRollsBackDeleteAndInsertsAsOne) {
  AddStaff(1, 1, "旧一", "财务部", "会计", "3000");
  AddStaff(2, 1, "旧二", "财务部", "会计", "3100");
  // the third new row is refused by the database
  Exec("CREATE TRIGGER refuse_bad BEFORE INSERT ON tavro_salary WHEN NEW.staff_name = '坏' BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  const TStaffCsvFile csv = FromText("title\nX1,d,新一,p,3000\nX2,d,新二,p,3000\nX3,d,坏,p,3000\nX4,d,新四,p,3000\n");
  TDMSys::TSalaryImportOptions o = SheetOptions();
  o.Append = false;
  TDMSys::TSalaryImportResult r;
  // Code 6 rolls back the delete and both earlier inserts together. The old names remain and no
  // transaction is left open.
  EXPECT_EQ(DM->ImportRows(csv, o, nullptr, r), 6);
  EXPECT_EQ(r.ErrMsg, "写入员工薪酬数据时出错，已整体回滚，原有数据未被修改：\r\n\r\nrefused by test");
  EXPECT_EQ(Query("select group_concat(staff_name) from tavro_salary"), "旧一,旧二");
  EXPECT_FALSE(DM->FDConn.InTransaction());
  EXPECT_TRUE(Log().contains("异常[导入员工薪酬]"));

  // the whole run reports it for the failure page and goes no further
  o.AutoMatch = true;
  o.PlaceAfterImport = true;
  const TDMSys::TSalaryImportResult run = DM->RunSalaryImport(csv, o, nullptr);
  // After a database error the run neither matches nor places, and it shows no message box.
  EXPECT_EQ(run.Code, 6);
  EXPECT_FALSE(run.Matched);
  EXPECT_FALSE(run.Placed);
  EXPECT_TRUE(Ui.Shown.isEmpty()) << "the failure page shows it; no message box";

  // inside a transaction the caller owns, the caller decides
  DM->FDConn.StartTransaction();
  // When the caller already holds a transaction, ImportRows lets EDatabaseError through and leaves
  // the transaction open instead of rolling back and returning 6.
  EXPECT_THROW(DM->ImportRows(csv, o, nullptr, r), EDatabaseError);
  EXPECT_TRUE(DM->FDConn.InTransaction());
  DM->FDConn.Rollback();
}

TEST_F(SalaryImport, RunMatchesWarnsAboutUnmatchedRowsAndPlaces) {
  AddDept(1, 1, "财务部");
  AddPosition(1, 1, "会计", "50");
  AddStandard(1, 50, {"3000", "3300", "3600", "3900", "4200"});
  const TStaffCsvFile csv = FromText("title\nX1,财务部,张三,会计,3150\nX2,财务部,李四,出纳,3000\n");
  TDMSys::TSalaryImportOptions o = SheetOptions();
  o.AutoMatch = true;
  // MatchMode 1 is department first, as SalaryImportConfirmation shows.
  o.MatchMode = 1;
  o.PlaceAfterImport = true;
  TMemoryProgress progress;
  const TDMSys::TSalaryImportResult r = DM->RunSalaryImport(csv, o, &progress);
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Imported, 2);
  EXPECT_TRUE(r.Matched);
  // Both rows match 财务部, but only 会计 exists as a position, so 李四's 出纳 stays unmatched. That one
  // gap is enough to show the warning.
  EXPECT_EQ(r.DeptCount, 2);
  EXPECT_EQ(r.PosCount, 1);
  EXPECT_TRUE(r.Placed);
  EXPECT_EQ(r.PlacedCount, 1);
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_EQ(Ui.Shown[0].Caption, "存在未匹配数据");
  EXPECT_EQ(Ui.Shown[0].Icon, TMsgIcon::Warning);
  EXPECT_EQ(Ui.Shown[0].Text, "导入已完成，但存在未能自动匹配的数据：\r\n\r\n部门匹配 2 条，岗位匹配 1 条，共导入 2 条。\r\n\r\n"
                              "未匹配的行无法计算套档薪酬，请检查部门名、岗位名是否与项目设置一致。");
  // 张三's 3150 is placed at level 1 with 3000, and the unmatched 李四 gets no level or salary.
  EXPECT_EQ(Query("select staff_name,sal_level,result_salary from tavro_salary order by id"), "张三|1|3000;李四||");
  // Placement reports on the progress object it was given and opens no window of its own.
  EXPECT_EQ(progress.InfoHistory.last(), "已处理 1 / 1 条") << "placement runs on the wizard's bar";
  EXPECT_EQ(Ui.ProgressWindows, 0);

  // all matched: no warning; placement alone also runs without matching
  Ui.Shown.clear();
  o.Append = false;
  // Append is off, so the earlier rows go. The single row matches both department and position,
  // and no warning is shown.
  const TDMSys::TSalaryImportResult all = DM->RunSalaryImport(FromText("title\nX1,财务部,张三,会计,3150\n"), o, nullptr);
  EXPECT_EQ(all.PosCount, 1);
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

TEST_F(SalaryImport, AMatchingErrorIsShownAndTheImportStands) {
  AddDept(1, 1, "财务部");
  // The trigger refuses only updates of dept_id, so the inserts succeed and matching fails.
  Exec("CREATE TRIGGER refuse_match BEFORE UPDATE OF dept_id ON tavro_salary BEGIN SELECT RAISE(ABORT, 'locked in test'); END");
  TDMSys::TSalaryImportOptions o = SheetOptions();
  o.AutoMatch = true;
  o.MatchMode = 1;
  const TDMSys::TSalaryImportResult r = DM->RunSalaryImport(FromText("title\nX1,财务部,张三,会计,3150\n"), o, nullptr);
  // A matching error leaves the import in place with code 0 and an empty message. The error is
  // shown through the UI and logged.
  EXPECT_EQ(r.Code, 0);
  EXPECT_TRUE(r.ErrMsg.isEmpty());
  EXPECT_FALSE(r.Matched);
  EXPECT_EQ(Query("select staff_name, dept_id from tavro_salary"), "张三|");
  EXPECT_EQ(Ui.Texts(), QStringList({"自动匹配时出错：\r\n\r\nlocked in test"}));
  EXPECT_TRUE(Log().contains("异常[自动匹配]"));
}
