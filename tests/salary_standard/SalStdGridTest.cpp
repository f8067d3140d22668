/*
 * Tests the salary-standard grid as the window uses it. Refresh loads the data set, reads the step
 * count, builds the header and fills one row per grade; Save passes the same grid and step count
 * back to SaveSalStdGrid. Cells are addressed as (column, row), with row 0 the header and column 0
 * the grade. Saving parses the typed amounts, checks them and updates only the changed rows in one
 * transaction. On failure it reports one message and keeps the stored standard.
 */
#include "SalStdTestDb.h"

#include "core/MemoryControls.h"

#include <gtest/gtest.h>

namespace {
// The worked example computed and shown as the salary standard window shows it.
struct TGridFixture {
  // The constructor stores the worked example and then clears the messages, so each test sees only
  // the messages of its own save.
  TGridFixture(const QVariantMap& overrides = {}) {
    Id = Db.NewProject(TSalStdTestDb::WorkedExample(overrides));
    EXPECT_EQ(Db.DM->CalcSalStd(), 0);
    Db.Ui.Shown.clear();
    Refresh();
  }
  // The loading must come first, so that a fill after SQL changes shows the database rather than
  // the previous grid.
  void Refresh() {
    Db.DM->LoadSalStdData();
    Levels = Db.DM->GetSalStdLevels();
    Db.DM->BuildSalStdHeader(&Grid, Levels);
    Filled = Db.DM->FillSalStdGrid(&Grid, Levels);
  }
  int Save() { return Db.DM->SaveSalStdGrid(&Grid, Levels); }

  TSalStdTestDb Db;
  QString Id;
  TMemoryStringGrid Grid;
  int Levels = 0;
  bool Filled = false;
};
} // namespace

// With more than one step the first and last titles are marked as the minimum and maximum. A
// middle title is marked only for an odd count: step 3 of 5, step 2 of 3, and none for 4.
TEST(SalStdGrid, HeaderTitlesFollowTheStepCount) {
  EXPECT_EQ(TDMSys::SalStdHeaderTitles(5), QStringList({"职级", "1分位(最小)", "2分位", "3分位(中位)", "4分位", "5分位(最大)"}));
  EXPECT_EQ(TDMSys::SalStdHeaderTitles(1), QStringList({"职级", "1分位"}));
  EXPECT_EQ(TDMSys::SalStdHeaderTitles(4), QStringList({"职级", "1分位(最小)", "2分位", "3分位", "4分位(最大)"}));
  EXPECT_EQ(TDMSys::SalStdHeaderTitles(3), QStringList({"职级", "1分位(最小)", "2分位(中位)", "3分位(最大)"}));
}

// Three grades plus the header give 4 rows, and the grade column plus five steps give 6 columns.
// Amounts are shown with grouping and two decimals.
TEST(SalStdGrid, FillShowsOneRowPerGradeWithFormattedAmounts) {
  TGridFixture f;
  EXPECT_TRUE(f.Filled);
  EXPECT_EQ(f.Grid.ColCount(), 6);
  EXPECT_EQ(f.Grid.RowCount(), 4);
  EXPECT_EQ(f.Grid.FixedCols, 1);
  EXPECT_EQ(f.Grid.FixedRows, 1);
  EXPECT_EQ(f.Grid.Cell(5, 0), "5分位(最大)");
  EXPECT_EQ(f.Grid.Cell(0, 2), "2");
  EXPECT_EQ(f.Grid.Cell(1, 1), "8,300.00");
  EXPECT_EQ(f.Grid.Cell(5, 3), "48,400.00");

  // a NULL amount shows empty, a missing step too, and a step beyond the columns is ignored
  f.Db.Exec("update tavro_salarystd set salary=NULL where project_id=" + f.Id + " and sal_grade=1 and sal_level=2");
  f.Db.Exec("delete from tavro_salarystd where project_id=" + f.Id + " and sal_grade=2 and sal_level=5");
  f.Db.Exec("update tavro_salarystd set salary=1234567.5, sal_level=9 where project_id=" + f.Id + " and sal_grade=3 and sal_level=1");
  f.Refresh();
  EXPECT_EQ(f.Grid.Cell(2, 1), "");
  EXPECT_EQ(f.Grid.Cell(5, 2), "");
  EXPECT_EQ(f.Grid.Cell(1, 3), "") << "the refresh shows the database, not the earlier fill";

  // a project without a standard: header and one empty row, and the fill reports nothing to edit
  TSalStdTestDb empty;
  empty.NewProject(TSalStdTestDb::WorkedExample());
  empty.DM->LoadSalStdData();
  TMemoryStringGrid grid;
  empty.DM->BuildSalStdHeader(&grid, empty.DM->GetSalStdLevels());
  EXPECT_FALSE(empty.DM->FillSalStdGrid(&grid, 5));
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(0, 1), "");
}

// The step count falls back to 5 when no project is open or when levels is 0.
TEST(SalStdGrid, GetSalStdLevelsFallsBackTo5) {
  TSalStdTestDb db;
  EXPECT_EQ(db.DM->GetSalStdLevels(), 5) << "no project open";
  db.NewProject({{"levels", 7}});
  EXPECT_EQ(db.DM->GetSalStdLevels(), 7);
  db.NewProject({{"levels", 0}});
  EXPECT_EQ(db.DM->GetSalStdLevels(), 5);
}

// When nothing changed, the save returns 0, shows an information message and opens no progress
// window.
TEST(SalStdGrid, SavingTheDisplayedAmountsChangesNothing) {
  TGridFixture f;
  EXPECT_EQ(f.Save(), 0);
  EXPECT_EQ(f.Db.Ui.Texts(), QStringList({"表格没有改动，未更新任何记录。"}));
  EXPECT_EQ(f.Db.Ui.Shown.last().Icon, TMsgIcon::Information);
  EXPECT_EQ(f.Db.Ui.ProgressOpen, 0);
}

// Spaces, full-width commas and commas are grouping separators, and surrounding spaces are
// trimmed. An amount counts as changed only when it is more than 0.005 away, so 22000.004 is kept
// and 24200.006 is written. The four updates are 8400, 10000.5, 24200.006 and 12.3005.
TEST(SalStdGrid, SavesTypedAmountsWithSeparatorsAndCountsUpdates) {
  TGridFixture f;
  f.Grid.SetCell(1, 1, "8 400");          // space as grouping
  f.Grid.SetCell(2, 1, "9，100");         // full-width comma: 9100, unchanged
  f.Grid.SetCell(3, 1, " 10,000.5 ");
  f.Grid.SetCell(4, 2, "22000.004");      // within 0.005 of 22000: no change
  f.Grid.SetCell(5, 2, "24200.006");      // more than 0.005 away: a change
  f.Grid.SetCell(1, 3, "12.300,5");       // becomes 12.3005 once the separators are gone
  EXPECT_EQ(f.Save(), 4);
  EXPECT_EQ(f.Db.Ui.LastText(), "薪酬标准保存成功！共更新 4 条记录。");
  const auto stored = f.Db.Standard(f.Id);
  EXPECT_EQ(stored.value(1), std::vector<double>({8400, 9100, 10000.5, 11000, 12100}));
  EXPECT_EQ(stored.value(2)[3], 22000);
  EXPECT_EQ(stored.value(2)[4], 24200.006);
  EXPECT_EQ(stored.value(3)[0], 12.3005);
  EXPECT_EQ(f.Grid.Cell(3, 1), "10,000.50") << "the grid is refilled from the database";
  EXPECT_EQ(f.Db.RowCount(f.Id), 15) << "saving never inserts or deletes";

  // a NULL amount counts as changed even when the new amount is 0.005 or nearer
  f.Db.Exec("update tavro_salarystd set salary=NULL where project_id=" + f.Id + " and sal_grade=2 and sal_level=1");
  f.Refresh();
  f.Grid.SetCell(1, 2, "16500");
  EXPECT_EQ(f.Save(), 1);
  EXPECT_EQ(f.Db.Standard(f.Id).value(2)[0], 16500);
}

// Each save stops at the first failing check and returns -1 with one warning; nothing is written
// and no progress window opens. Rows are checked top to bottom. Grades must be integers above 0,
// must run on one at a time, and must start at the project's first grade. Amounts must be present,
// above 0 and never fall from one step to the next, though equal steps pass. A fully blank row is
// skipped, which leaves too few rows against the range 1~3.
TEST(SalStdGrid, ValidationMessagesInOrderWithTheirPlaceholders) {
  struct TEdit {
    int Col, Row;
    QString Text;
  };
  struct TCase {
    const char* Name;
    QList<TEdit> Edits;
    QString Message;
  } cases[] = {
      {"empty grade", {{0, 2, " "}}, "第 2 行的职级为空，请填写后再保存！"},
      {"grade not an integer", {{0, 2, "2.0"}}, "第 2 行的职级「2.0」不是有效整数，请修改后再保存！"},
      {"grade below 1", {{0, 1, "-1"}}, "第 1 行的职级「-1」必须大于 0，请修改后再保存！"},
      {"grades not consecutive", {{0, 3, "4"}}, "第 3 行的职级应为 3（必须逐级连续），当前是 4，请修改后再保存！"},
      {"first grade not the range start", {{0, 1, "2"}, {0, 2, "3"}, {0, 3, "4"}},
       "第 1 行的职级应为 1（与项目职级区间起点一致），当前是 2，请修改后再保存！"},
      {"empty amount", {{3, 2, ""}}, "第 2 行第 3 档金额为空，请填写后再保存！"},
      {"amount not a number", {{2, 2, "18a00"}}, "第 2 行第 2 档金额「18a00」不是有效数字，请修改后再保存！"},
      {"amount negative", {{1, 1, "-100"}}, "第 1 行第 1 档金额「-100」必须大于 0，请修改后再保存！"},
      {"amount zero", {{1, 1, "0"}}, "第 1 行第 1 档金额「0」必须大于 0，请修改后再保存！"},
      {"amounts falling with the step",
       {{1, 1, "100"}, {2, 1, "200"}, {3, 1, "200"}, {4, 1, "150"}},
       "第 1 行第 4 档金额「150」小于第 3 档的「200」，金额不能随档位下降，请检查是否填错列！"},
      {"the first failing row wins", {{1, 3, "x"}, {0, 2, ""}}, "第 2 行的职级为空，请填写后再保存！"},
      {"a blank row is skipped, then the rows are too few",
       {{0, 3, ""}, {1, 3, ""}, {2, 3, ""}, {3, 3, ""}, {4, 3, ""}, {5, 3, " "}},
       "表格有 2 行职级数据，与项目职级区间 1~3 应有的 3 行不一致，请先在职位评估中确认职级区间！"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGridFixture f;
    const auto before = f.Db.Standard(f.Id);
    for (const TEdit& e : c.Edits) f.Grid.SetCell(e.Col, e.Row, e.Text);
    EXPECT_EQ(f.Save(), -1);
    EXPECT_EQ(f.Db.Ui.Texts(), QStringList({c.Message}));
    EXPECT_EQ(f.Db.Ui.Shown.last().Icon, TMsgIcon::Warning);
    EXPECT_EQ(f.Db.Standard(f.Id), before);
    EXPECT_EQ(f.Db.Ui.ProgressOpen, 0);
  }
}

// The preconditions are checked in this order: a loaded data set, a step count above 0, at least
// one data row, and an open project. The one progress window counted here came from the fixture's
// calculation.
TEST(SalStdGrid, PreconditionsAndEmptyStandards) {
  {
    TGridFixture f;
    f.Db.DM->FDQrySalaryStd.Close();
    EXPECT_EQ(f.Save(), -1);
    EXPECT_EQ(f.Db.Ui.LastText(), "薪酬标准数据未加载，请重新打开窗体！");
    f.Db.DM->LoadSalStdData();
    EXPECT_EQ(f.Db.DM->SaveSalStdGrid(&f.Grid, 0), -1);
    EXPECT_EQ(f.Db.Ui.LastText(), "项目的薪酬档位数无效，请先在职位评估中设置！");
    TMemoryStringGrid headerOnly;
    headerOnly.SetSize(6, 1);
    EXPECT_EQ(f.Db.DM->SaveSalStdGrid(&headerOnly, 5), -1);
    EXPECT_EQ(f.Db.Ui.LastText(), "表格没有可保存的数据！");
    f.Db.DM->ProjectID = "abc";
    EXPECT_EQ(f.Save(), -1);
    EXPECT_EQ(f.Db.Ui.LastText(), "当前没有打开的项目，请先选择项目！");
    EXPECT_EQ(f.Db.Ui.ProgressWindows, 1) << "only the calculation showed progress";
  }
  // no stored standard: the blank row is skipped; the range decides which message follows
  for (const bool withRange : {true, false}) {
    TSalStdTestDb db;
    db.NewProject(TSalStdTestDb::WorkedExample(withRange ? QVariantMap{} : QVariantMap{{"start_grade", 0}, {"end_grade", 0}}));
    db.DM->LoadSalStdData();
    TMemoryStringGrid grid;
    db.DM->BuildSalStdHeader(&grid, 5);
    EXPECT_EQ(db.DM->SaveSalStdGrid(&grid, 5), -1);
    EXPECT_EQ(db.Ui.LastText(), withRange ? "表格有 0 行职级数据，与项目职级区间 1~3 应有的 3 行不一致，请先在职位评估中确认职级区间！"
                                          : "表格没有可保存的数据！");
  }
}

// Saving only updates rows and never inserts them. The three missing rows are counted, the first
// one (grade 2 step 5) is named, and nothing is written.
TEST(SalStdGrid, MissingRecordsAreCountedAndNamed) {
  TGridFixture f;
  f.Db.Exec("delete from tavro_salarystd where project_id=" + f.Id + " and sal_grade=2 and sal_level in (5)");
  f.Db.Exec("delete from tavro_salarystd where project_id=" + f.Id + " and sal_grade=3 and sal_level in (1,2)");
  f.Refresh();
  f.Grid.SetCell(5, 2, "24200");
  f.Grid.SetCell(1, 3, "33100");
  f.Grid.SetCell(2, 3, "36400");
  EXPECT_EQ(f.Save(), -1);
  EXPECT_EQ(f.Db.Ui.LastText(),
            "数据库缺少 3 条薪酬标准记录（例如 2 级第 5 档），请先在「套档计算」里重新生成薪酬标准，再回到本窗体保存！");
  EXPECT_EQ(f.Db.RowCount(f.Id), 12);
}

// The trigger fails on the grade 3 update after grade 1 was already updated. Both are rolled back
// and an error message is shown, while the typed amounts remain in the grid. A retry therefore
// finds both amounts still changed and saves 2.
TEST(SalStdGrid, WriteFailureRollsBackAndARetrySavesEverything) {
  TGridFixture f;
  const auto before = f.Db.Standard(f.Id);
  f.Grid.SetCell(1, 1, "8400");
  f.Grid.SetCell(1, 3, "33333");
  f.Db.Exec("create trigger no_33333 before update on tavro_salarystd when new.salary=33333 begin select raise(abort,'locked'); end");
  EXPECT_EQ(f.Save(), -1);
  EXPECT_EQ(f.Db.Ui.LastText(), "薪酬标准保存失败，数据已回滚，请查看日志！");
  EXPECT_EQ(f.Db.Ui.Shown.last().Icon, TMsgIcon::Error);
  EXPECT_TRUE(f.Db.Ui.ProgressLog.contains("info:保存失败，数据已回滚。"));
  EXPECT_EQ(f.Db.Standard(f.Id), before);
  EXPECT_FALSE(f.Db.DM->FDConn.InTransaction());
  EXPECT_EQ(f.Grid.Cell(1, 1), "8400") << "the typed amounts stay in the grid";

  // the amount posted before the failure was rolled back, so a retry must write it again
  f.Db.Exec("drop trigger no_33333");
  EXPECT_EQ(f.Save(), 2);
  EXPECT_EQ(f.Db.Standard(f.Id).value(1)[0], 8400);
  EXPECT_EQ(f.Db.Standard(f.Id).value(3)[0], 33333);
}

// The AfterSave callback runs before the result message: no message has been shown when it runs,
// and exactly one is shown afterwards.
TEST(SalStdGrid, AfterSaveRunsBeforeTheResultMessage) {
  TGridFixture f;
  f.Grid.SetCell(1, 1, "8400");
  int messagesWhenRefreshed = -1;
  EXPECT_EQ(f.Db.DM->SaveSalStdGrid(&f.Grid, f.Levels, [&]() { messagesWhenRefreshed = int(f.Db.Ui.Shown.size()); }), 1);
  EXPECT_EQ(messagesWhenRefreshed, 0);
  EXPECT_EQ(f.Db.Ui.Shown.size(), 1);
}
