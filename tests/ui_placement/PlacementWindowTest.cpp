// The placement window and the rule dialog driven through their toolbar, filter and buttons.
#include "PlacementUiFixture.h"

#include "placement/ui/UCalcRule.h"
#include "placement/ui/USalEmpMatch.h"
#include "placement/ui/USalaryColMap.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetTableModel.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

// Three staff rows for project 1 cover every filter case: 甲 is matched and already placed at step
// 1 (3000), 乙 is matched but not placed, and 丙 names a department and position that match nothing.
// Open(1) comes last so the data module loads the rows inserted above.
class PlacementWindow : public PlacementUi {
protected:
  void SetUp() override {
    PlacementUi::SetUp();
    AddStaff(1, "甲", "财务部", "会计", 3100, 1);
    AddStaff(2, "乙", "人事部", "经理", 3500, 2);
    AddStaff(3, "丙", "销售部", "销售", 3000);
    Exec("update tavro_salary set sal_level=1, result_salary=3000 where id=1");
    Open(1);
  }
  static QStringList Names(const TDBGrid* grid) {
    QStringList names;
    // Column 1 holds the staff name, so the list gives the visible rows in grid order.
    for (int r = 0; r < grid->model()->rowCount(); ++r) names << grid->CellText(r, 1);
    return names;
  }
  // Choosing an item alone does not refilter the grid. Only the button press applies it, so both
  // steps are needed.
  static void Filter(TfrmSalEmpMatch& frm, int index) {
    frm.tscbbMatched->setCurrentIndex(index);
    frm.btnFilter->click();
  }
};

TEST_F(PlacementWindow, TheGridShowsTheProjectsStaffWithTheirMatchedPosition) {
  TfrmSalEmpMatch frm;
  frm.show();
  EXPECT_EQ(frm.windowTitle(), "员工薪酬套档");
  QStringList toolbar;
  for (QAction* a : frm.tlbMain->actions()) toolbar << (a->isSeparator() ? "|" : a->text());
  EXPECT_EQ(toolbar, QStringList({"规则", "导入", "指定岗位", "计算", "清空", "|", "关闭"}));

  TDBGrid* grid = frm.dbgrdhSalary;
  QStringList titles;
  QList<int> widths;
  for (int c = 0; c < grid->ColumnCount(); ++c) {
    titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    widths << grid->columnWidth(c);
    EXPECT_TRUE(grid->Column(c).TitleBold);
    EXPECT_EQ(grid->Column(c).TitleAlignment, Qt::AlignCenter);
  }
  EXPECT_EQ(titles, QStringList({"员工编号", "员工姓名", "导入部门", "导入岗位", "员工类型", "套档部门及岗位", "原薪资", "套档薪资"}));
  // The column widths in pixels are fixed values. Any change to the grid's layout shows up here.
  EXPECT_EQ(widths, QList<int>({61, 62, 81, 83, 68, 152, 81, 81}));
  // Row 20 belongs to project 2 and must not appear.
  EXPECT_EQ(Names(grid), QStringList({"甲", "乙", "丙"})) << "only the current project";
  // Column 5 joins department and position with "—", looked up through the matched position id.
  EXPECT_EQ(grid->CellText(0, 5), "财务部—会计");
  EXPECT_EQ(grid->CellText(1, 5), "人事部—经理");
  EXPECT_EQ(grid->CellText(2, 5), "") << "unmatched";
  EXPECT_EQ(grid->CellText(0, 7), "3000");
  EXPECT_EQ(grid->CellText(1, 7), "") << "not placed";
  EXPECT_TRUE(grid->Column(5).Alignment & Qt::AlignLeft);
  EXPECT_TRUE(grid->Column(0).Alignment & Qt::AlignHCenter);
  EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable) << "read-only";
  EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);

  frm.actClose->trigger();
  EXPECT_FALSE(frm.isVisible());
}

TEST_F(PlacementWindow, TheFilterAppliesWhenItsButtonIsPressed) {
  TfrmSalEmpMatch frm;
  frm.show();
  // Index 0 is 全部, so all three rows show on opening.
  EXPECT_EQ(frm.tscbbMatched->currentText(), "全部");
  frm.tscbbMatched->setCurrentIndex(2);
  EXPECT_EQ(Names(frm.dbgrdhSalary).size(), 3) << "choosing alone does not refilter";
  // With the fixture data, index 1 (matched) gives 甲 and 乙, index 2 (unmatched) gives 丙 alone, and
  // index 3 (not placed) gives 乙 and 丙. Only 甲 has a placed salary.
  const QList<QStringList> expected = {{"甲", "乙", "丙"}, {"甲", "乙"}, {"丙"}, {"乙", "丙"}};
  const QStringList texts = {"全部", "已匹配员工", "未匹配员工", "未套档员工"};
  for (int f = 0; f < 4; ++f) {
    Filter(frm, f);
    EXPECT_EQ(frm.tscbbMatched->currentText(), texts[f]);
    EXPECT_EQ(Names(frm.dbgrdhSalary), expected[f]) << f;
    // Under filter 2 the first row is 丙, whose lookup is empty. Under every other filter the first
    // row is 甲 with 财务部—会计.
    EXPECT_EQ(frm.dbgrdhSalary->CellText(0, 5).isEmpty(), f == 2) << "the lookup still shows under a filter";
  }
}

TEST_F(PlacementWindow, ImportIsRefusedWithoutARuleOtherwiseTheWizardRunsAndAllRowsReload) {
  // Open(1) is repeated after each direct change to compute_model so the project row the window
  // checks reads the new value.
  Exec("update tavro_projects set compute_model=NULL where id=1");
  Open(1);
  TfrmSalEmpMatch frm;
  frm.show();
  auto refused = WhenModal<TfrmSalaryColMap>([](TfrmSalaryColMap* w) { w->reject(); });
  frm.actImport->trigger();
  // The watch must not have fired, because the import is refused before the wizard opens.
  // Resetting it drops the watch so it cannot catch a later dialog.
  EXPECT_FALSE(**refused);
  refused.reset();
  EXPECT_EQ(ui.LastText(), "套档规则没有选择，请选择后保存！");

  Exec("update tavro_projects set compute_model=3 where id=1");
  Open(1);
  // Filtering to the unmatched rows first makes the reload after the import visible, since all
  // four rows must show again.
  Filter(frm, 2);
  ASSERT_EQ(Names(frm.dbgrdhSalary), QStringList({"丙"}));
  // 丁 earns 3950, between steps 3900 and 4200. Rule 3 places downward, so the expected result is
  // 3900.
  const QString file = TempFile("new.csv", "工号,姓名,部门,岗位,月薪\nS9,丁,财务部,会计,3950\n");
  auto wizard = WhenModal<TfrmSalaryColMap>([&](TfrmSalaryColMap* w) {
    w->ChooseFile(file);
    w->btnNext->click();
    // Index 1 of the name combo is taken as the 姓名 column of the file. The three clicks that
    // follow pass through the remaining pages.
    w->cbbName->setCurrentIndex(1);
    for (int i = 0; i < 3; ++i) w->btnNext->click();
    w->btnNext->click(); // 完成(&F)
  });
  frm.actImport->trigger();
  ASSERT_TRUE(**wizard);
  EXPECT_EQ(Names(frm.dbgrdhSalary), QStringList({"甲", "乙", "丙", "丁"})) << "all rows after an import, whatever the filter showed";
  EXPECT_EQ(frm.dbgrdhSalary->CellText(3, 5), "财务部—会计");
  EXPECT_EQ(frm.dbgrdhSalary->CellText(3, 7), "3900") << "placed downward by rule 3";
  EXPECT_TRUE(frm.tlbMain->isEnabled());
}

TEST_F(PlacementWindow, CalculateAsksRunsWithTheToolbarOffAndReloads) {
  TfrmSalEmpMatch frm;
  frm.show();
  // Declining the first question must leave 甲's stored step untouched.
  ui.Answers = {TMsgResult::No};
  frm.actCalc->trigger();
  EXPECT_EQ(ui.Texts(), QStringList({"重新计算将清除以前的数据，是否继续？"}));
  EXPECT_EQ(Query("select sal_level from tavro_salary where id=1"), "1") << "declining changes nothing";

  Filter(frm, 2);
  ui.Shown.clear();
  QStringList duringRun;
  // This runs at the first pending-message pass inside the calculation, and the guard keeps it to
  // one pass. It tries to close the window and start a second run, then records whether the
  // toolbar is enabled, the filter button is enabled and the window is visible. It expects "0",
  // "0" and "1": both controls are off during the run and the window is still open.
  ui.OnProcessMessages = [&] {
    if (!duringRun.isEmpty()) return;
    frm.reject(); // closing must wait for the run
    frm.actCalc->trigger(); // disabled: no second run
    duringRun << QString::number(frm.tlbMain->isEnabled()) << QString::number(frm.btnFilter->isEnabled()) << QString::number(frm.isVisible());
  };
  QStringList behindCount;
  // The count message arrives after the placements are written, so the grid captured here already
  // shows all rows and 乙's new step.
  ui.OnMessageBox = [&](const QString& text) {
    if (text.startsWith("共有")) behindCount << Names(frm.dbgrdhSalary).join(",") << frm.dbgrdhSalary->CellText(1, 7);
  };
  frm.actCalc->trigger();
  // The hooks are cleared so later triggers in this test do not run them.
  ui.OnProcessMessages = nullptr;
  ui.OnMessageBox = nullptr;
  EXPECT_EQ(duringRun, QStringList({"0", "0", "1"}));
  EXPECT_EQ(behindCount, QStringList({"甲,乙,丙", "3600"})) << "the grid shows the new placements behind the count message";
  // Only the two matched staff are counted. Under rule 2, 乙's 3500 lies 200 from 3300 and 100 from
  // 3600, so 3600. 甲's 3100 lies 100 from 3000 and 200 from 3300, so 3000.
  EXPECT_EQ(ui.Texts(), QStringList({"重新计算将清除以前的数据，是否继续？", "共有 2 条薪酬数据被计算！"}));
  EXPECT_EQ(Names(frm.dbgrdhSalary), QStringList({"甲", "乙", "丙"})) << "reloaded with all rows";
  EXPECT_EQ(frm.dbgrdhSalary->CellText(1, 7), "3600") << "nearest step";
  EXPECT_EQ(frm.dbgrdhSalary->CellText(0, 7), "3000");
  EXPECT_TRUE(frm.tlbMain->isEnabled());
  EXPECT_TRUE(frm.btnFilter->isEnabled());

  // without a rule the run is refused before the question
  Exec("update tavro_projects set compute_model=NULL where id=1");
  Open(1);
  ui.Shown.clear();
  frm.actCalc->trigger();
  EXPECT_EQ(ui.Texts(), QStringList({"套档规则没有选择，请选择后保存！"}));
}

TEST_F(PlacementWindow, ClearDeletesEveryStaffRowOfTheProjectWhateverTheFilter) {
  TfrmSalEmpMatch frm;
  frm.show();
  // Filter 1 hides 丙, so a full delete is proved when the hidden row goes as well.
  Filter(frm, 1); // only the matched rows are shown
  ui.Answers = {TMsgResult::No};
  frm.actClear->trigger();
  EXPECT_EQ(ui.LastText(), "是否删除所有员工薪酬套档数据？");
  EXPECT_EQ(ui.Shown.last().Buttons, TMsgButtons::YesNo);
  EXPECT_EQ(Query("select count(*) from tavro_salary where project_id=1"), "3");
  EXPECT_EQ(Names(frm.dbgrdhSalary).size(), 2);

  frm.actClear->trigger(); // the default answer is Yes
  EXPECT_EQ(Query("select count(*) from tavro_salary where project_id=1"), "0") << "the unmatched row as well";
  // Project 2's single row must survive.
  EXPECT_EQ(Query("select count(*) from tavro_salary where project_id=2"), "1");
  EXPECT_EQ(frm.dbgrdhSalary->model()->rowCount(), 0);
}

TEST_F(PlacementWindow, TheRuleButtonOpensTheRuleDialog) {
  TfrmSalEmpMatch frm;
  frm.show();
  QString shown;
  // The project's rule is 2, which the dialog lists second as 就近靠档.
  auto rule = WhenModal<TfrmCalcRule>([&](TfrmCalcRule* d) {
    shown = d->windowTitle() + "|" + d->cbbCalcName->currentText();
    d->btnCancel->click();
  });
  frm.actRule->trigger();
  ASSERT_TRUE(**rule);
  EXPECT_EQ(shown, "计算规则|就近靠档");
}

class RuleDialog : public PlacementUi {};

// The combo's indexes 0 to 2 stand for rules 1 to 3: Choose(1) stores 2 and Choose(2) shows rule
// 3's description.
TEST_F(RuleDialog, ChoosingShowsTheDescriptionSaveStoresCancelDiscards) {
  Exec("update tavro_projects set compute_model=NULL where id=1");
  Open(1);
  {
    TfrmCalcRule dlg;
    dlg.show();
    EXPECT_TRUE(dlg.InitFormEnd);
    QStringList items;
    for (int i = 0; i < dlg.cbbCalcName->count(); ++i) items << dlg.cbbCalcName->itemText(i);
    EXPECT_EQ(items, QStringList({"就近向上靠档", "就近靠档", "就近向下靠档"}));
    EXPECT_EQ(dlg.cbbCalcName->currentIndex(), -1) << "a project without a rule shows none";
    EXPECT_EQ(dlg.mmoDesc->toPlainText(), "");
    dlg.cbbCalcName->Choose(1);
    EXPECT_EQ(dlg.mmoDesc->toPlainText(), "在员工所在职级的各档薪酬中，取与其现有薪酬最接近的一档，距离相等时取较低一档。");
    // Choosing puts the project dataset into edit. Saving posts it and returns it to browse.
    EXPECT_EQ(dm.FDQryProject.State(), TDataSetState::dsEdit);
    dlg.btnSave->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Query("select compute_model from tavro_projects where id=1"), "2");
  EXPECT_EQ(dm.FDQryProject.State(), TDataSetState::dsBrowse);

  // Both Cancel and Escape must cancel the pending edit and restore rule 2.
  for (const bool byEscape : {false, true}) {
    TfrmCalcRule dlg;
    dlg.show();
    EXPECT_EQ(dlg.cbbCalcName->currentText(), "就近靠档");
    EXPECT_EQ(dlg.mmoDesc->toPlainText(), dm.LoadCalcRuleDescp(2)) << "the current rule's description on show";
    dlg.cbbCalcName->Choose(2);
    EXPECT_EQ(dlg.mmoDesc->toPlainText(), dm.LoadCalcRuleDescp(3));
    if (byEscape)
      dlg.reject();
    else
      dlg.btnCancel->click();
    EXPECT_EQ(dm.CurrentCalcRule(), 2) << "the choice is discarded, not left for a later save";
    EXPECT_EQ(dm.FDQryProject.State(), TDataSetState::dsBrowse);
  }
  // An empty edit and post after the dialogs would store rule 3 if a cancelled choice had stayed
  // in the record buffer, so reading 2 proves it was discarded.
  dm.FDQryProject.Edit();
  dm.FDQryProject.Post();
  EXPECT_EQ(Query("select compute_model from tavro_projects where id=1"), "2");
}
