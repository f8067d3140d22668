// Units of writing: an operation run inside a caller's transaction takes back only its own part
// when it fails, and the operations that write in several steps store all of them or none.
// Failures are injected with temporary triggers that abort a chosen statement.
#include "ReliabilityFixture.h"

#include "core/TransactionScope.h"

#include <QTemporaryDir>

namespace {
// Joins every grade:level=salary entry of project 1 into one text, so comparing two reads shows
// whether any row of the standard was added, removed or changed.
const QString kStandard = QStringLiteral("select group_concat(sal_grade || ':' || sal_level || '=' || salary) from tavro_salarystd where project_id=1");
}

// Inside a caller's transaction, CalcSalStd and ImportSalStd each fail partway and must take back
// only their own writes. The caller's earlier update and its open transaction survive until it
// commits.
TEST_F(TReliabilityTest, StandardOperationsInsideATransactionTakeBackOnlyTheirOwnPart) {
  SeedProject();
  const QString standard = Scalar(kStandard);
  QTemporaryDir files;
  QString csv = QStringLiteral("职级,1,2,3,4,5\r\n");
  // Grades 40 to 54 with five levels each, e.g. grade 45 gets 4500 to 4504. Grade 45 falls in the
  // middle, so the import fails after some rows are written.
  for (int g = 40; g <= 54; ++g) csv += QStringLiteral("%1,%2,%3,%4,%5,%6\r\n").arg(g).arg(g * 100).arg(g * 100 + 1).arg(g * 100 + 2).arg(g * 100 + 3).arg(g * 100 + 4);
  WriteAll(files.filePath("std.csv"), csv.toUtf8());

  // The scope starts the transaction itself, so the operations below run nested in it rather than
  // opening their own.
  TTransactionScope outer(DM->FDConn, QStringLiteral("outer"));
  EXPECT_FALSE(outer.Nested());
  Exec("update tavro_projects set description='outer write' where id=1");
  // A temp trigger lives only on this connection. Aborting the insert of grade 45 makes the
  // failure land after grades 40 to 44 are already written.
  Exec("create temp trigger fail_std before insert on tavro_salarystd when new.sal_grade = 45 begin select raise(abort, 'injected'); end");
  // Code 3 is CalcSalStd's answer when the standard cannot be written.
  EXPECT_EQ(DM->CalcSalStd(), 3);
  EXPECT_EQ(Scalar(kStandard), standard) << "the delete and the grades before 45 were taken back";
  int row = 0, col = 0;
  // The file import meets the same trigger at grade 45 and answers 7.
  EXPECT_EQ(DM->ImportSalStd(files.filePath("std.csv"), row, col), 7);
  EXPECT_EQ(Scalar(kStandard), standard);
  EXPECT_TRUE(DM->FDConn.InTransaction()) << "the caller's transaction goes on";
  Exec("drop trigger fail_std");
  // Committing the outer scope must store its own update while the failed operations still add
  // nothing.
  outer.Commit();
  EXPECT_EQ(Scalar("select description from tavro_projects where id=1"), "outer write");
  EXPECT_EQ(Scalar(kStandard), standard);
}

// A placement failing inside an import run must take back every placement of that run. The
// imported and matched rows stay, and the run still reports success.
TEST_F(TReliabilityTest, APlacementFailingInsideTheImportRunKeepsTheImportAndTheMatchOnly) {
  SeedProject();
  // the tenth new row refuses its step: every placement of the run goes, the rows stay
  Exec("create temp trigger fail_place before update of result_salary on tavro_salary "
       "when new.result_salary is not null and new.staff_code = 'E9' begin select raise(abort, 'injected'); end");
  // Clears the recorded messages so the text checked below comes from this run.
  Ui.Shown.clear();
  const TDMSys::TSalaryImportResult r = Import(StaffCsv(40));
  EXPECT_EQ(r.Code, 0) << "the import stands: " << r.ErrMsg;
  EXPECT_TRUE(r.Matched);
  EXPECT_EQ(r.PlacedCount, 0);
  EXPECT_TRUE(Ui.LastText().startsWith("计算靠档薪酬时出错，已整体回滚")) << Ui.LastText();
  EXPECT_FALSE(DM->FDConn.InTransaction());
  // "40/40/0" means 40 rows, each with a position, none with a level.
  EXPECT_EQ(Scalar("select count(*) || '/' || count(position_id) || '/' || count(sal_level) from tavro_salary where project_id=1"), "40/40/0");
}

// A failing import row must leave the seeded rows as they were. A matching that fails on
// departments must also drop the positions it already set.
TEST_F(TReliabilityTest, AFailingImportRowLeavesTheOldRowsAndAFailingMatchStoresNoHalf) {
  SeedProject();
  // Read through a connection of its own, so only committed data counts in the digest.
  const QString before = DatabaseDigest(DbFile());
  // E25 is inserted after the old rows were deleted for the replace. The unchanged digest proves
  // that delete was taken back too.
  Exec("create temp trigger fail_row before insert on tavro_salary when new.staff_code = 'E25' begin select raise(abort, 'injected'); end");
  TDMSys::TSalaryImportResult r = Import(StaffCsv(40));
  EXPECT_EQ(r.Code, 6);
  EXPECT_TRUE(r.ErrMsg.contains("injected")) << r.ErrMsg;
  EXPECT_EQ(DatabaseDigest(DbFile()), before);
  Exec("drop trigger fail_row");

  // matching: positions found, then the departments refused; neither is stored
  ASSERT_EQ(Import(StaffCsv(40), false).Code, 0);
  // Clears both matches, so that PosDataMatch has positions and departments to write.
  Exec("update tavro_salary set position_id=null, dept_id=null where project_id=1");
  Exec("create temp trigger fail_dept before update of dept_id on tavro_salary when new.dept_id is not null begin select raise(abort, 'injected'); end");
  int depts = 0, positions = 0;
  EXPECT_THROW(DM->PosDataMatch(0, depts, positions), EDatabaseError);
  // Zero means the positions set before the department step were taken back as well.
  EXPECT_EQ(Scalar("select count(position_id) + count(dept_id) from tavro_salary where project_id=1"), "0");
  EXPECT_FALSE(DM->FDConn.InTransaction());
}

// The parameters typed in the dialog are saved even when the standard built from them cannot be
// written.
TEST_F(TReliabilityTest, TheCalculationDialogKeepsItsParametersWhenTheStandardCannotBeWritten) {
  SeedProject();
  const QString standard = Scalar(kStandard);
  Exec("create temp trigger fail_std before insert on tavro_salarystd when new.sal_grade = 50 begin select raise(abort, 'injected'); end");
  // Starts from the stored inputs and changes only the ratio, so any difference in level_ratio
  // comes from this call.
  TDMSys::TSalStdCalcInput input = DM->ReadSalStdCalcInput();
  input.LevelRatio = QStringLiteral("1.2");
  EXPECT_EQ(DM->SalaryStdCalc(input), 3);
  EXPECT_EQ(Ui.LastText(), "薪酬标准写入失败，请查看日志！");
  EXPECT_EQ(Scalar("select level_ratio from tavro_projects where id=1"), "1.2") << "the typed parameters are saved as before";
  EXPECT_EQ(Scalar(kStandard), standard);
  EXPECT_FALSE(DM->FDConn.InTransaction());
}

TEST_F(TReliabilityTest, TransactionScopeNestsAsSavepointsAndNeverReportsALostWriteAsStored) {
  SeedProject();
  {
    // No transaction is open here, so this scope begins one.
    TTransactionScope outer(DM->FDConn, QStringLiteral("outer"));
    Exec("update tavro_projects set description='a' where id=1");
    {
      // An open transaction makes this scope a savepoint.
      TTransactionScope inner(DM->FDConn, QStringLiteral("inner"));
      EXPECT_TRUE(inner.Nested());
      Exec("update tavro_projects set description='b' where id=1");
    } // left without Commit: only the inner write goes
    EXPECT_EQ(Scalar("select description from tavro_projects where id=1"), "a");
    outer.Commit();
  }
  EXPECT_EQ(Scalar("select description from tavro_projects where id=1"), "a");
  {
    // Leaving a scope without Commit rolls its write back, here back to "a".
    TTransactionScope dropped(DM->FDConn, QStringLiteral("dropped"));
    Exec("update tavro_projects set description='c' where id=1");
  }
  EXPECT_EQ(Scalar("select description from tavro_projects where id=1"), "a");
  // a transaction the engine (or anyone) ended under the scope is no success
  TTransactionScope ended(DM->FDConn, QStringLiteral("ended"));
  // Ends the transaction directly on the connection while the scope still expects it.
  DM->FDConn.Rollback();
  try {
    // Commit must throw rather than return normally when its transaction is gone.
    ended.Commit();
    ADD_FAILURE() << "a commit of nothing was reported as stored";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message.contains("所有改动均未保存")) << e.Message;
  }
}
