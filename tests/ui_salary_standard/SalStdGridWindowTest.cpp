// The salary standard window driven as the user drives it: what it shows, typing into a cell and
// saving, and the toolbar's dialogs with the refresh that follows them.
#include "SalStdUiFixture.h"

#include "salary_standard/ui/SalStdGrid.h"
#include "salary_standard/ui/USalStd.h"
#include "salary_standard/ui/USalStdCalc.h"
#include "salary_standard/ui/USalStdCurve.h"
#include "salary_standard/ui/USalStdImport.h"
#include "widgets/StringGridModel.h"

#include <QBarSet>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {
// Cell takes the column first, so this walks one row across all columns.
QStringList Row(const TSalStdGrid* grid, int row) {
  QStringList cells;
  for (int c = 0; c < grid->ColCount(); ++c) cells << grid->Cell(c, row);
  return cells;
}

// Opens the cell's editor as a double click does and types the text into it; the editor stays
// open, as when the user goes straight to the toolbar.
void TypeIntoCell(TSalStdGrid* grid, int column, int row, const QString& text) {
  const QModelIndex index = grid->model()->index(row, column);
  grid->setCurrentIndex(index);
  grid->edit(index);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
  ASSERT_NE(editor, nullptr) << "the cell opened no editor";
  // The text is only set, not committed. The save that follows still picks it up from the open
  // editor.
  editor->setText(text);
}

QStringList StatusTexts(const TfrmSalStd& frm) {
  QStringList texts;
  for (const QLabel* panel : frm.StatusPanels) texts << panel->text();
  return texts;
}
} // namespace

TEST_F(SalStdUi, GridShowsTheStandardWithItsHeaderFormatsAndStatus) {
  NewProject(WorkedExample());
  ASSERT_EQ(dm->CalcSalStd(), 0);
  TfrmSalStd frm;
  frm.show();
  EXPECT_EQ(frm.windowTitle(), "薪酬标准");
  const TSalStdGrid* grid = frm.advstrgrdSalStd;
  // Row 0 is the header; step 3 of 5 is marked 中位, the project's centre step. Amounts show
  // thousands separators and two decimals.
  EXPECT_EQ(Row(grid, 0), QStringList({"职级", "1分位(最小)", "2分位", "3分位(中位)", "4分位", "5分位(最大)"}));
  EXPECT_EQ(Row(grid, 1), QStringList({"1", "8,300.00", "9,100.00", "10,000.00", "11,000.00", "12,100.00"}));
  EXPECT_EQ(Row(grid, 3), QStringList({"3", "33,100.00", "36,400.00", "40,000.00", "44,000.00", "48,400.00"}));
  // One header row plus grades 1 to 3.
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->columnWidth(0), 70);
  EXPECT_EQ(grid->columnWidth(5), 120);
  // The header row is 24 pixels high and data rows 20.
  EXPECT_EQ(grid->rowHeight(0), 24);
  EXPECT_EQ(grid->rowHeight(2), 20);
  EXPECT_GE(frm.width(), 70 + 5 * 120) << "every step column fits";
  // The panels read label, step count 5, label, centre step 3, then an empty fifth panel.
  EXPECT_EQ(StatusTexts(frm), QStringList({"挡位", "5", "中档", "3", ""}));
  for (const QLabel* panel : frm.StatusPanels) EXPECT_EQ(panel->width(), 50);

  // the amounts can be typed into, the grade column and the header cannot
  const QAbstractItemModel* model = grid->model();
  // The model's index is (row, column): amounts are editable, while grade column 0 and header row
  // 0 are not.
  EXPECT_TRUE(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);

  QStringList captions;
  // Separators are recorded as "|" and other actions by their tool button text. The 计算 button is
  // btnExport.
  for (QAction* action : frm.tlbSalStd->actions())
    captions << (action->isSeparator() ? QStringLiteral("|") : qobject_cast<QToolButton*>(frm.tlbSalStd->widgetForAction(action))->text());
  EXPECT_EQ(captions, QStringList({"计算", "导入", "曲线", "保存", "|", "关闭"}));
  for (const QToolButton* b : {frm.btnExport, frm.btnImport, frm.btnCurve, frm.btnSave, frm.btnExit}) {
    EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  }
}

TEST_F(SalStdUi, TypedAmountIsSavedWithTheUpdateCounterAndShownAgainFromTheDatabase) {
  NewProject(WorkedExample());
  ASSERT_EQ(dm->CalcSalStd(), 0);
  TfrmSalStd frm;
  frm.show();
  // Column 2 row 2 is grade 2, step 2. The typed space is dropped, so 18500 is stored.
  TypeIntoCell(frm.advstrgrdSalStd, 2, 2, "18 500");
  ui.Shown.clear();
  frm.btnSave->click();
  // One question, then a success message counting the single changed record.
  ASSERT_EQ(ui.Texts(), QStringList({"是否将表格修改的薪酬标准保存到数据库？", "薪酬标准保存成功！共更新 1 条记录。"}));
  EXPECT_EQ(ui.Shown[0].Buttons, TMsgButtons::YesNo);
  EXPECT_EQ(ui.Shown[1].Icon, TMsgIcon::Information);
  EXPECT_EQ(Standard()[1], std::vector<double>({16500, 18500, 20000, 22000, 24200}));
  EXPECT_EQ(frm.advstrgrdSalStd->Cell(2, 2), "18,500.00") << "the grid is reloaded from the database";
  // No progress display is left open after saving.
  EXPECT_EQ(ui.ProgressOpen, 0);

  // saved again as shown: every amount reads back within a cent, so nothing is written
  ui.Shown.clear();
  frm.btnSave->click();
  EXPECT_EQ(ui.LastText(), "表格没有改动，未更新任何记录。");

  // "No" to the question keeps the database as it is
  TypeIntoCell(frm.advstrgrdSalStd, 1, 1, "8400");
  ui.Shown.clear();
  // The queued No refuses the save question.
  ui.Answers = {TMsgResult::No};
  frm.btnSave->click();
  EXPECT_EQ(ui.Texts(), QStringList({"是否将表格修改的薪酬标准保存到数据库？"}));
  EXPECT_EQ(Standard()[0][0], 8300);
  // The refused cell keeps its raw typed text, not the formatted amount.
  EXPECT_EQ(frm.advstrgrdSalStd->Cell(1, 1), "8400") << "the typed amount stays in the grid";
}

TEST_F(SalStdUi, RefusedSaveKeepsTheTypedCellsAndTheDatabase) {
  NewProject(WorkedExample());
  ASSERT_EQ(dm->CalcSalStd(), 0);
  TfrmSalStd frm;
  frm.show();
  // Step 4 of grade 1 is set to 150, below step 3's 10000. The save is refused with a warning
  // naming row 1 and steps 4 and 3, after the question.
  TypeIntoCell(frm.advstrgrdSalStd, 4, 1, "150");
  ui.Shown.clear();
  frm.btnSave->click();
  ASSERT_EQ(ui.Shown.size(), 2);
  EXPECT_EQ(ui.Shown[1].Text, "第 1 行第 4 档金额「150」小于第 3 档的「10000」，金额不能随档位下降，请检查是否填错列！");
  EXPECT_EQ(ui.Shown[1].Icon, TMsgIcon::Warning);
  EXPECT_EQ(frm.advstrgrdSalStd->Cell(4, 1), "150");
  // The database keeps the calculated 11000 for that cell.
  EXPECT_EQ(Standard()[0][3], 11000);
}

TEST_F(SalStdUi, ProjectWithoutStandardShowsHeaderAndOneEmptyRowThatCannotBeEdited) {
  // With no standard calculated, the header still follows levels 7 and centre 4, giving 8 columns
  // with step 4 marked 中位.
  NewProject(WorkedExample({{"levels", 7}, {"center_level", 4}}));
  TfrmSalStd frm;
  frm.show();
  const TSalStdGrid* grid = frm.advstrgrdSalStd;
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(Row(grid, 0), QStringList({"职级", "1分位(最小)", "2分位", "3分位", "4分位(中位)", "5分位", "6分位", "7分位(最大)"}));
  EXPECT_EQ(Row(grid, 1), QStringList(8, QString()));
  EXPECT_FALSE(grid->Editing());
  EXPECT_FALSE(grid->model()->flags(grid->model()->index(1, 1)) & Qt::ItemIsEditable);
  ui.Shown.clear();
  frm.btnSave->click();
  // The single empty row counts as 0 grade rows against the 3 that grades 1~3 need, so the save is
  // refused.
  EXPECT_EQ(ui.LastText(), "表格有 0 行职级数据，与项目职级区间 1~3 应有的 3 行不一致，请先在职位评估中确认职级区间！");
}

TEST_F(SalStdUi, CalculationFromTheToolbarRebuildsTheGridButNotTheStatusBar) {
  NewProject(WorkedExample());
  TfrmSalStd frm;
  frm.show();
  ASSERT_FALSE(frm.advstrgrdSalStd->Editing());
  // The calculate dialog opened from the toolbar is set to 7 steps and confirmed.
  auto watch = TModalWatch::For<TfrmSalStdCalc>([](TfrmSalStdCalc* dlg) {
    dlg->tscbbLevel->setCurrentText("7");
    dlg->btnCalc->click();
  });
  frm.btnExport->click();
  ASSERT_TRUE(watch->Seen());
  EXPECT_EQ(frm.SalStdLevels(), 7);
  EXPECT_EQ(frm.advstrgrdSalStd->ColCount(), 8);
  // Seven steps give 8 columns; the rows are still a header and grades 1 to 3.
  EXPECT_EQ(frm.advstrgrdSalStd->RowCount(), 4);
  EXPECT_EQ(frm.advstrgrdSalStd->Cell(7, 0), "7分位(最大)");
  // centre step 3 of the project stays: steps 1-7 are Q^-2 … Q^4 times the mid-point
  EXPECT_EQ(frm.advstrgrdSalStd->Cell(3, 2), "20,000.00");
  // The new step columns get the same width as the others.
  EXPECT_EQ(frm.advstrgrdSalStd->columnWidth(7), 120);
  // Editing turns on once a standard exists.
  EXPECT_TRUE(frm.advstrgrdSalStd->Editing());
  EXPECT_EQ(frm.StatusPanels[1]->text(), "5") << "the status bar keeps the values of when the window opened";
}

TEST_F(SalStdUi, CancelledDialogsLeaveTheGridAsTyped) {
  NewProject(WorkedExample());
  ASSERT_EQ(dm->CalcSalStd(), 0);
  TfrmSalStd frm;
  frm.show();
  TypeIntoCell(frm.advstrgrdSalStd, 1, 1, "8400");
  // PostEditor commits the typed text into the cell before any dialog opens.
  frm.advstrgrdSalStd->PostEditor();
  // Each dialog is cancelled or closed without a change, and the window is not refreshed
  // afterwards.
  auto calc = TModalWatch::For<TfrmSalStdCalc>([](TfrmSalStdCalc* dlg) { dlg->btnCancel->click(); });
  frm.btnExport->click();
  ASSERT_TRUE(calc->Seen());
  auto import = TModalWatch::For<TfrmSalStdImport>([](TfrmSalStdImport* dlg) { dlg->sbtnCancel->click(); });
  frm.btnImport->click();
  ASSERT_TRUE(import->Seen());
  int bandsShown = -1;
  auto curve = TModalWatch::For<TfrmSalStdCurve>([&](TfrmSalStdCurve* dlg) {
    bandsShown = int(dlg->brsrsRange->count());
    dlg->sbtnCancel->click();
  });
  frm.btnCurve->click();
  ASSERT_TRUE(curve->Seen());
  EXPECT_EQ(bandsShown, 3) << "the chart reads the standard the window loaded";
  EXPECT_EQ(frm.advstrgrdSalStd->Cell(1, 1), "8400") << "no refresh after a cancelled dialog or the chart";
}

TEST_F(SalStdUi, ImportFromTheToolbarReloadsTheGrid) {
  // Grades 46 to 53 give 8 grade rows plus the header, 9 rows in all.
  NewProject(WorkedExample({{"start_grade", 46}, {"end_grade", 53}}));
  TfrmSalStd frm;
  frm.show();
  // The queued file name answers the browse dialog with the UTF-8 test file.
  ui.FileNames = {SourcePath("tests/data/salary_standard/std_46_53_utf8.csv")};
  auto watch = TModalWatch::For<TfrmSalStdImport>([](TfrmSalStdImport* dlg) {
    dlg->sbtnBrowser->click();
    dlg->sbtnImport->click();
  });
  frm.btnImport->click();
  ASSERT_TRUE(watch->Seen());
  EXPECT_EQ(frm.advstrgrdSalStd->RowCount(), 9);
  // Row 2 is grade 47 as read from the file. Step 2's 12,300.50 stays above step 3's 11,500.00,
  // because the import keeps the file's order of amounts.
  EXPECT_EQ(Row(frm.advstrgrdSalStd, 2), QStringList({"47", "9,200.00", "12,300.50", "11,500.00", "12,650.00", "13,800.00"}));
  EXPECT_TRUE(frm.advstrgrdSalStd->Editing());
}

TEST_F(SalStdUi, CloseButtonClosesTheWindow) {
  NewProject(WorkedExample());
  TfrmSalStd frm;
  // Closing through 关闭 ends exec with Rejected.
  auto watch = TModalWatch::For<TfrmSalStd>([](TfrmSalStd* w) { w->btnExit->click(); });
  EXPECT_EQ(frm.exec(), QDialog::Rejected);
  EXPECT_TRUE(watch->Seen());
}
