#include "PlacementFixture.h"

#include <QRegularExpression>
#include <QSet>

// Project 1 has two departments named 财务部 (ids 1 and 3), a 经理 in 人事部 (10) and in 财务部
// (11); project 2 has positions of the same names with lower ids. Staff rows cover names found
// in no, one or several departments, names that differ in case or blanks, and rows that were
// linked by an earlier run.
class Matching : public TPlacementTest {
protected:
  void SetUp() override {
    TPlacementTest::SetUp();
    AddProject(1);
    AddProject(2);
    AddDept(1, 1, "财务部");
    AddDept(2, 1, "人事部");
    AddDept(3, 1, "财务部");
    AddDept(20, 2, "财务部");
    AddPosition(5, 20, "审计", "50");
    AddPosition(6, 20, "会计", "50");
    AddPosition(10, 2, "经理", "55");
    AddPosition(11, 1, "经理", "55");
    AddPosition(12, 1, "会计", "50");
    AddPosition(13, 2, "出纳", "45");
    AddPosition(14, 1, "Manager", "55");
    AddStaff(1, 1, "甲", "财务部", "经理", "5000");
    AddStaff(2, 1, "乙", "财务部", "会计", "3000");
    AddStaff(3, 1, "丙", "财务部", "审计", "3000");
    AddStaff(4, 1, "丁", "销售部", "出纳", "3000");
    AddStaff(5, 1, "戊", "人事部", "会计", "3000");
    AddStaff(6, 1, "己", "财务部 ", "manager", "3000");
    AddStaff(7, 1, "庚", "X部", "Y岗", "3000", "12", "1");  // linked by an earlier run
    AddStaff(9, 1, "辛", "Z部", "会计", "3000", "NULL", "1"); // department from an earlier run
    AddStaff(8, 2, "壬", "财务部", "会计", "3000");
    Open(1);
  }
  QString Links() { return Query("select id, dept_id, position_id from tavro_salary order by id"); }
};

TEST_F(Matching, PositionFirstTakesTheLowestIdOfThisProjectAndItsDepartment) {
  int dept = -1, pos = -1;
  ASSERT_TRUE(DM->PosDataMatch(0, dept, pos));
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(dept, 6) << "every row with a position, also the one linked before";
  EXPECT_EQ(Links(), "1|2|10;"  // 经理: the lower id, in 人事部, whatever the file said
                     "2|1|12;"  // 会计 of this project, not the lower id of project 2
                     "3||;"     // 审计 exists only in project 2
                     "4|2|13;"  // the file's department plays no part
                     "5|1|12;"
                     "6||;"     // case and blanks differ
                     "7|1|12;"  // matches nothing now, keeps its links
                     "8||;"     // another project is untouched
                     "9|1|12");
  // a second run links the same rows and reports the same counts
  ASSERT_TRUE(DM->PosDataMatch(0, dept, pos));
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(dept, 6);
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

TEST_F(Matching, DepartmentFirstThenPositionWithinThatDepartment) {
  int dept = -1, pos = -1;
  ASSERT_TRUE(DM->PosDataMatch(1, dept, pos));
  EXPECT_EQ(dept, 4);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(Links(), "1|1|11;"  // 财务部: the lower of the two ids; its own 经理
                     "2|1|12;"
                     "3|1|;"    // department only: 审计 is not a position of 财务部
                     "4||;"     // 销售部 is no department of the project
                     "5|2|;"    // 会计 exists only in another department
                     "6||;"
                     "7|1|12;"
                     "8||;"
                     "9|1|12"); // kept department, position looked up within it
}

TEST_F(Matching, OtherModesDoNothing) {
  int dept = -1, pos = -1;
  const QString before = Links();
  EXPECT_FALSE(DM->PosDataMatch(2, dept, pos));
  EXPECT_EQ(dept, 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(Links(), before);
}

// Each statement finds positions and departments through an index: with 100,000 staff rows and
// 5,000 positions a scan of either table per row would take minutes.
TEST_F(Matching, StatementsSearchByIndexNeverScanPositionsOrDepartments) {
  int dept = 0, pos = 0;
  ASSERT_TRUE(DM->PosDataMatch(0, dept, pos));
  ASSERT_TRUE(DM->PosDataMatch(1, dept, pos));
  const QRegularExpression re(QStringLiteral("SQL=(Update `tavro_salary` Set [^\r\n]*)"));
  int statements = 0;
  for (auto it = re.globalMatch(Log()); it.hasNext();) {
    const QString sql = it.next().captured(1);
    ++statements;
    const QString plan = Query("EXPLAIN QUERY PLAN " + sql);
    EXPECT_TRUE(plan.contains("SEARCH tavro_salary USING INDEX idx_salary_project_id")) << plan.toStdString();
    QSet<QString> once; // the plan's steps under a MATERIALIZE run once per statement
    for (const QString& row : plan.split(';')) {
      const QString detail = row.section('|', 3);
      const bool materialized = detail.startsWith("MATERIALIZE") || once.contains(row.section('|', 1, 1));
      if (materialized) once.insert(row.section('|', 0, 0));
      EXPECT_FALSE(detail.startsWith("SCAN")) << sql.toStdString() << "\n" << plan.toStdString();
      // a search of all the project's departments for each staff row is a scan all the same
      if (!materialized && (detail.startsWith("SEARCH p ") || detail.startsWith("SEARCH d ")))
        EXPECT_TRUE(detail.contains("rowid=?") || detail.contains("_name=?")) << sql.toStdString() << "\n" << plan.toStdString();
    }
  }
  EXPECT_EQ(statements, 4);
}

TEST_F(Matching, SavingAStaffRowTakesItsPositionsDepartment) {
  DM->LoadSalImp(nullptr);
  TDataSet& ds = DM->FDQrySalary;
  ASSERT_TRUE(ds.Locate("id", 4));
  ds.FieldByName("position_id").SetValue(11);
  ds.Post();
  EXPECT_EQ(Query("select dept_id, position_id from tavro_salary where id=4"), "1|11");
  // a position that does not exist leaves the department as it is
  ds.FieldByName("position_id").SetValue(999);
  ds.Post();
  EXPECT_EQ(Query("select dept_id, position_id from tavro_salary where id=4"), "1|999");
  // no position: nothing looked up
  ASSERT_TRUE(ds.Locate("id", 9));
  ds.FieldByName("staff_name").SetValue("辛二");
  ds.Post();
  EXPECT_EQ(Query("select dept_id, position_id, staff_name from tavro_salary where id=9"), "1||辛二");
}
