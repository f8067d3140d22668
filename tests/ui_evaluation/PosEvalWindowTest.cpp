// The evaluation window driven as the user drives it, in scored and in hand-graded mode.
#include "EvalUiFixture.h"

#include "evaluation/PosEvalColumns.h"
#include "evaluation/ui/PosEvalGrid.h"
#include "evaluation/ui/UCurrConvert.h"
#include "evaluation/ui/UPosEval.h"
#include "shell/QtUiServices.h"
#include "evaluation/ui/CurrencyEdit.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace {
// Columns are addressed by field name through TPosEvalColumns::IndexOf, so the index serves the
// model, the header data and the hidden-column checks alike, whatever order the grid gives them.
int Col(const char* field) { return TPosEvalColumns::IndexOf(QString::fromLatin1(field)); }

// A scored project at size 2 with two departments: 会计 fully rated with all 1s (96, grade 50),
// 出纳 rated 2 everywhere but breadth, and nothing else.
class PosEvalWindow : public EvalUiFixture {
protected:
  void SetUp() override {
    EvalUiFixture::SetUp();
    // Later tests switch this project to hand-graded mode with PE_mode=0 or take its size away
    // with org_size=0, so the scored flag and the size 2 given here are what the other tests start
    // from.
    project = AddProject(QStringLiteral("某公司"), true, 2);
    finance = AddDept(project, "01", QStringLiteral("财务部"));
    hr = AddDept(project, "02", QStringLiteral("人事部"));
    // Later scoring builds on the stored 96: raising impact from 1 to 1.5 brings the total to 106,
    // a step of 40 − 30 in impact's conversion.
    accountant = AddPosition(finance, "F01", QStringLiteral("会计"), {1, 1, 1, 1, 1, 1, 1, 1, 1}, 96, 50);
    // No total or grade is passed for this position, so it has neither until a rating completes
    // it; typing breadth 2 later gives 192 and grade 52.
    cashier = AddPosition(finance, "F02", QStringLiteral("出纳"), {2, 2, 2, 2, 2, 2, 2, 2, 0});
  }
  // The grid row showing a position (the grid lists the highest grade first).
  int RowOf(TfrmPosEval& w, const QString& name) {
    // The search goes by name because row order follows the grades, and those change as the tests
    // rate and recalculate.
    for (int r = 0; r < w.dbgrdhPosting->model()->rowCount(); ++r)
      if (w.dbgrdhPosting->CellText(r, Col("pos_name")) == name) return r;
    // Callers pass the result straight on as a row, so a missing name becomes row −1 in the grid
    // calls.
    return -1;
  }
  // Ids returned by the Add calls, used to find the same rows again in SQL checks and as a
  // department id typed into a cell.
  qint64 project = 0, finance = 0, hr = 0, accountant = 0, cashier = 0;
};

TEST_F(PosEvalWindow, ScoredModeShowsEveryColumnTheScaleGroupAndTheStatusBar) {
  OpenProject(project);
  TfrmPosEval w;
  // The window sets itself up on its first show, not when it is constructed.
  EXPECT_FALSE(w.Inited());
  w.show();
  EXPECT_TRUE(w.Inited());
  EXPECT_EQ(w.windowTitle(), "职位评估");
  QStringList tools;
  for (QToolButton* b : {w.btnDelPosting, w.btnCalcPosition, w.btnMatrix, w.btnExport, w.btnPERefresh, w.btnExit}) tools << b->text();
  EXPECT_EQ(tools, QStringList({"删除(&R)", "计算(&C)", "矩阵(&M)", "导出(&E)", "刷新(&F)", "关闭"}));
  EXPECT_EQ(w.grpOrgScale->title(), "组织规模");

  // In scored mode none of the 17 columns is hidden; hand-graded mode hides twelve of them.
  for (int c = 0; c < 17; ++c) EXPECT_FALSE(w.dbgrdhPosting->isColumnHidden(c)) << c;
  EXPECT_EQ(w.dbgrdhPosting->Column(Col("impact")).Title, "影响|影响(1-5)");
  EXPECT_EQ(w.dbgrdhPosting->model()->headerData(Col("fatalness"), Qt::Horizontal).toString(), "危险(0-3)");
  // The alignment is masked, so only the horizontal part is checked: ratings are centred, the
  // department is left-aligned.
  EXPECT_EQ(w.dbgrdhPosting->model()->index(0, Col("impact")).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter, Qt::AlignHCenter);
  EXPECT_EQ(w.dbgrdhPosting->model()->index(0, Col("dept_id")).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft, Qt::AlignLeft);
  // ASSERT here ensures that RowOf finds its rows below rather than returning −1.
  ASSERT_EQ(w.dbgrdhPosting->model()->rowCount(), 2);
  // dept_id holds the department's id but the cell shows its name.
  EXPECT_EQ(w.dbgrdhPosting->CellText(RowOf(w, "会计"), Col("dept_id")), "财务部") << "the department shows by name";
  QStringList depts = w.dbgrdhPosting->Column(Col("dept_id")).PickList();
  // The pick list's order is not fixed here, so both sides are compared sorted.
  depts.sort();
  EXPECT_EQ(depts, QStringList({"人事部", "财务部"}));

  QStringList panels;
  for (QLabel* p : w.sStatusPanels) panels << p->text();
  // The panels hold labels and values in pairs: the position count, then the open project's name.
  EXPECT_EQ(panels, QStringList({"岗位总数", "2", "当前项目", "某公司"}));

  for (QWidget* c : std::initializer_list<QWidget*>{w.cbbOrgClass, w.edtOrgAmt, w.edtStaffs, w.btnSaveOrgScale, w.btnCalcPosition, w.sbtnCurrConvert})
    EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
  // The size is derived from the class, amount and staff inputs, never typed, so its edit is both
  // disabled and read-only.
  EXPECT_FALSE(w.sDBEdtOrgSize->isEnabled());
  EXPECT_TRUE(w.sDBEdtOrgSize->isReadOnly());
  EXPECT_EQ(w.cbbOrgClass->currentText(), "工商企业");
  EXPECT_EQ(w.lblOrgType->text(), "年营业收入(百万美元)");
  EXPECT_EQ(w.edtOrgAmt->text(), "3");
  EXPECT_EQ(w.edtStaffs->text(), "200");
  EXPECT_EQ(w.sDBEdtOrgSize->text(), "2");
}

TEST_F(PosEvalWindow, RatingsTypedIntoCellsAreScoredAtOnce) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  TPosEvalGrid* g = w.dbgrdhPosting;
  const int row = RowOf(w, "出纳");
  TypeIntoCell(g, row, Col("breadth"), "2");
  // LastText is streamed so that any unexpected message shows in the failure output.
  EXPECT_TRUE(ui.Shown.isEmpty()) << ui.LastText().toStdString();
  EXPECT_EQ(g->CellText(row, Col("breadth")), "2");
  EXPECT_EQ(g->CellText(row, Col("total")), "192");
  EXPECT_EQ(g->CellText(row, Col("sal_grade")), "52");
  // Scoring writes to the table at once: total and grade are stored before any post or close.
  EXPECT_EQ(Value(QStringLiteral("SELECT total || '/' || sal_grade FROM tavro_positions WHERE id=%1").arg(cashier)).toString(), "192/52");

  // a half rating averages the rows at both keys: impact 1.5 → conversion (3 + 5) / 2 = 4 → 40
  const int accountantRow = RowOf(w, "会计");
  TypeIntoCell(g, accountantRow, Col("impact"), "1.5");
  EXPECT_EQ(g->CellText(accountantRow, Col("total")), "106");
  // 106 maps to grade 51; it stays 51 at 108 below.
  EXPECT_EQ(g->CellText(accountantRow, Col("sal_grade")), "51");
  // the optional risk pair counts once both are given
  TypeIntoCell(g, accountantRow, Col("fatalness"), "1");
  EXPECT_EQ(g->CellText(accountantRow, Col("total")), "106");
  TypeIntoCell(g, accountantRow, Col("environment"), "1");
  // The pair adds 2 only when the second rating arrives: 106 → 108.
  EXPECT_EQ(g->CellText(accountantRow, Col("total")), "108");
  EXPECT_TRUE(ui.Shown.isEmpty()) << ui.LastText().toStdString();

  // a rating outside its scale finds no table row: the message, the rating kept, total and grade as they were
  TypeIntoCell(g, accountantRow, Col("communication"), "9");
  // Texts lists every message shown so far, so exactly one has appeared.
  EXPECT_EQ(ui.Texts(), QStringList({"输入的数字不符合职位评估规则，无法计算职位等级！"}));
  EXPECT_EQ(ui.Shown.last().Caption, "提示");
  EXPECT_EQ(ui.Shown.last().Icon, TMsgIcon::Information);
  EXPECT_EQ(g->CellText(accountantRow, Col("communication")), "9");
  EXPECT_EQ(g->CellText(accountantRow, Col("total")), "108");
  EXPECT_EQ(g->CellText(accountantRow, Col("sal_grade")), "51");

  // clearing a rating scores nothing and stores it empty
  TypeIntoCell(g, accountantRow, Col("communication"), "");
  // Still one message: an empty rating triggers no scoring and no warning.
  EXPECT_EQ(ui.Shown.size(), 1);
  EXPECT_EQ(g->CellText(accountantRow, Col("communication")), "");
  w.btnExit->click();
  EXPECT_FALSE(w.isVisible());
  // Only closing posts the cleared rating; the total stays 108 because clearing recomputes
  // nothing.
  EXPECT_TRUE(Value(QStringLiteral("SELECT communication FROM tavro_positions WHERE id=%1").arg(accountant)).isNull()) << "the row is posted on close";
  EXPECT_EQ(Value(QStringLiteral("SELECT total FROM tavro_positions WHERE id=%1").arg(accountant)).toInt(), 108);
}

TEST_F(PosEvalWindow, WithoutAnOrganisationSizeEveryRatingAsksForItAndStaysInTheRow) {
  // With org_size 0 the project has no organisation size to score against.
  Exec(QStringLiteral("UPDATE tavro_projects SET org_size=0"));
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  const int row = RowOf(w, "出纳");
  TypeIntoCell(w.dbgrdhPosting, row, Col("breadth"), "2");
  EXPECT_EQ(ui.Texts(), QStringList({"请先初始化机构规模！"}));
  EXPECT_EQ(w.dbgrdhPosting->CellText(row, Col("breadth")), "2");
  EXPECT_EQ(w.dbgrdhPosting->CellText(row, Col("total")), "");
  // The edit is not posted, so the row stays open for the user to finish.
  EXPECT_EQ(dm.FDQryPostion.State(), TDataSetState::dsEdit) << "kept in the row being edited";
}

TEST_F(PosEvalWindow, ADepartmentNotInTheListIsRefused) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  TPosEvalGrid* g = w.dbgrdhPosting;
  const int row = RowOf(w, "会计");
  TypeIntoCell(g, row, Col("dept_id"), "销售部");
  EXPECT_EQ(ui.Texts(), QStringList({"输入的值不在下拉列表中，请重新输入！"}));
  // The refused name is dropped and the earlier department stays.
  EXPECT_EQ(g->CellText(row, Col("dept_id")), "财务部");
  // An editor is reopened on the same cell so the user can pick again.
  EXPECT_NE(g->indexWidget(g->currentIndex()), nullptr) << "back in the cell to choose again";
  EXPECT_EQ(g->currentIndex().column(), Col("dept_id"));
  // The reopened editor is committed so that the next TypeIntoCell starts from a closed cell.
  g->CommitEditor();

  // a department's id is no name of the list either
  TypeIntoCell(g, row, Col("dept_id"), QString::number(hr));
  // A second message: ids are matched against no list, only names are.
  EXPECT_EQ(ui.Shown.size(), 2);
  EXPECT_EQ(g->CellText(row, Col("dept_id")), "财务部");
  g->CommitEditor();

  TypeIntoCell(g, row, Col("dept_id"), "人事部");
  EXPECT_EQ(ui.Shown.size(), 2);
  EXPECT_EQ(g->CellText(row, Col("dept_id")), "人事部");
  g->PostPending();
  // Posting stores the chosen name as the id of its department.
  EXPECT_EQ(Value(QStringLiteral("SELECT dept_id FROM tavro_positions WHERE id=%1").arg(accountant)).toLongLong(), hr);

  // stored without the editor (as a paste would) the same rule holds
  EXPECT_TRUE(g->StoreCell(row, Col("dept_id"), "不存在"));
  EXPECT_EQ(ui.Shown.size(), 3);
  EXPECT_EQ(g->CellText(row, Col("dept_id")), "人事部");
}

// A real message box takes the focus while it is up; once it has closed, what the user types must
// go on into the department cell that was reopened for him, not be dropped.
TEST_F(PosEvalWindow, AfterARefusedDepartmentTheNextKeysReachTheReopenedCell) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  // A real window activation and grid focus are needed, because the point is where the focus
  // returns after a real box.
  w.activateWindow();
  TPosEvalGrid* g = w.dbgrdhPosting;
  g->setFocus();
  Settle();
  // the program's own message box, answered after a moment
  ui.WhileShown = [] {
    // The timer is armed before ShowInfo because ShowInfo blocks in the box's modal loop; the
    // timer fires inside that loop and accepts the box after 50 ms.
    QTimer::singleShot(50, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    TQtUiServices().ShowInfo(TPosEvalGrid::DeptRefusedMessage);
  };
  const int row = RowOf(w, "会计");
  TypeIntoCell(g, row, Col("dept_id"), "销售部");
  // Reset so later messages are only recorded, not shown as real boxes.
  ui.WhileShown = nullptr;
  // Events are processed for 100 ms so that any focus change queued when the box closed has taken
  // place.
  Settle(100);
  ASSERT_EQ(ui.Texts(), QStringList({"输入的值不在下拉列表中，请重新输入！"}));
  QWidget* editor = g->indexWidget(g->currentIndex());
  ASSERT_NE(editor, nullptr) << "back in the cell";
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "the keys would go nowhere";
  // The focus may sit in a child of the editor (a combo box's line edit, for example), so both
  // cases count.
  EXPECT_TRUE(focus == editor || editor->isAncestorOf(focus)) << "focus on " << focus->metaObject()->className();
  EXPECT_EQ(QApplication::activeWindow(), &w);

  // typing on and refreshing with the refused row unsaved (once seen to end the program) keeps
  // the stored department and asks for the row to be saved first
  for (const QString& key : {QStringLiteral("人"), QStringLiteral("事")}) {
    // The keys carry only text and Qt::Key_unknown, as typed Chinese characters arrive, and go to
    // whatever has the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
  }
  ui.Shown.clear();
  w.btnPERefresh->click();
  Settle();
  // Refresh is pressed twice with the row still unsaved, then once after the editor is committed;
  // through all three the stored department must stay as before.
  w.btnPERefresh->click();
  Settle();
  g->CommitEditor();
  w.btnPERefresh->click();
  Settle();
  EXPECT_EQ(Value(QStringLiteral("SELECT d.dept_name FROM tavro_positions p JOIN tavro_depts d ON d.id=p.dept_id WHERE p.pos_name='会计'")).toString(),
            "财务部");
}

TEST_F(PosEvalWindow, HandGradedModeHidesTheRatingsAndTakesTheGradeAsTyped) {
  // PE_mode=0 selects hand-graded mode; the size is cleared as well, so no scoring could run in
  // any case.
  Exec(QStringLiteral("UPDATE tavro_projects SET PE_mode=0, org_size=0"));
  OpenProject(project);
  // After OpenProject, dm.IPEEnable follows the project's mode.
  ASSERT_FALSE(dm.IPEEnable);
  TfrmPosEval w;
  w.show();
  for (const char* f : {"impact", "contribution", "communication", "frame", "innovation", "complexity", "knowledge", "team", "breadth", "fatalness",
                        "environment", "total"})
    EXPECT_TRUE(w.dbgrdhPosting->isColumnHidden(Col(f))) << f;
  for (const char* f : {"pos_code", "pos_name", "dept_id", "pos_class", "sal_grade"}) EXPECT_FALSE(w.dbgrdhPosting->isColumnHidden(Col(f))) << f;
  for (QWidget* c : std::initializer_list<QWidget*>{w.cbbOrgClass, w.edtOrgAmt, w.edtStaffs, w.btnSaveOrgScale, w.btnCalcPosition})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  // Unlike the other scale controls, the currency converter stays usable in hand-graded mode.
  EXPECT_TRUE(w.sbtnCurrConvert->isEnabled());

  const int row = RowOf(w, "出纳");
  TypeIntoCell(w.dbgrdhPosting, row, Col("sal_grade"), "45");
  EXPECT_TRUE(ui.Shown.isEmpty()) << "no scoring, so no scale message";
  EXPECT_EQ(w.dbgrdhPosting->CellText(row, Col("sal_grade")), "45");
  // a grade is a whole number: anything else is refused with the reason, the cell as it was
  TypeIntoCell(w.dbgrdhPosting, row, Col("sal_grade"), "4.5");
  ASSERT_EQ(ui.Shown.size(), 1);
  // An error, not the information icon used for rating problems, and the text quotes the refused
  // value.
  EXPECT_EQ(ui.Shown[0].Icon, TMsgIcon::Error);
  EXPECT_TRUE(ui.Shown[0].Text.contains("4.5")) << ui.Shown[0].Text.toStdString();
  EXPECT_EQ(w.dbgrdhPosting->CellText(row, Col("sal_grade")), "45");
  w.close();
  EXPECT_EQ(Value(QStringLiteral("SELECT sal_grade FROM tavro_positions WHERE id=%1").arg(cashier)).toInt(), 45);
  // Close posts the typed grade; the total stays NULL because this mode never scores.
  EXPECT_TRUE(Value(QStringLiteral("SELECT total FROM tavro_positions WHERE id=%1").arg(cashier)).isNull());
}

TEST_F(PosEvalWindow, DeleteAsksForTheSelectedPositionAndTheCountWaitsForRefresh) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  const int row = RowOf(w, "出纳");
  w.dbgrdhPosting->setCurrentIndex(w.dbgrdhPosting->model()->index(row, Col("pos_name")));
  // Answers are used in order: the first delete is refused, the second confirmed.
  ui.Answers = {TMsgResult::No, TMsgResult::Yes};
  w.btnDelPosting->click();
  EXPECT_EQ(ui.LastText(), "是否删除“出纳”岗位？");
  EXPECT_EQ(ui.Shown.last().Buttons, TMsgButtons::YesNo);
  EXPECT_EQ(Value("SELECT count(*) FROM tavro_positions").toInt(), 2);
  w.btnDelPosting->click();
  EXPECT_EQ(ui.LastText(), "是否删除“出纳”岗位？");
  EXPECT_EQ(Value("SELECT count(*) FROM tavro_positions").toInt(), 1);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM tavro_positions WHERE id=%1").arg(accountant)).toInt(), 1);
  // The grid drops the row at once, but the status count is refreshed only by the refresh button.
  EXPECT_EQ(w.dbgrdhPosting->model()->rowCount(), 1);
  EXPECT_EQ(w.sStatusPanels[1]->text(), "2") << "the count changes on refresh only";
  w.btnPERefresh->click();
  EXPECT_EQ(w.sStatusPanels[1]->text(), "1");

  ui.Answers = {TMsgResult::Yes};
  w.btnDelPosting->click();
  EXPECT_EQ(ui.LastText(), "是否删除“会计”岗位？");
  w.btnDelPosting->click();
  // With no rows left, the message comes without a question, so no further answer is used.
  EXPECT_EQ(ui.LastText(), "没有职位可以删除！");
  EXPECT_EQ(Value("SELECT count(*) FROM tavro_positions").toInt(), 0);
}

TEST_F(PosEvalWindow, CalculateAsksThenScoresEveryPositionAndStoresTheGradeRange) {
  // Eleven ratings include the risk pair as zeros; no total is given and the stored grade is 40.
  AddPosition(hr, "H01", QStringLiteral("专员"), {2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0}, QVariant(), 40);
  // Ratings of 9 match no scale row, so the stored total 1 and grade 44 are left as they were.
  AddPosition(hr, "H02", QStringLiteral("助理"), {9, 9, 9, 9, 9, 9, 9, 9, 9}, 1, 44); // no table row: fails
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  ui.Answers = {TMsgResult::No};
  w.btnCalcPosition->click();
  EXPECT_EQ(ui.Texts(), QStringList({"重新计算职级将覆盖现有职级，是否继续？"}));
  // Answering No leaves every grade as it was.
  EXPECT_EQ(Value("SELECT sal_grade FROM tavro_positions WHERE pos_name='专员'").toInt(), 40);

  ui.Answers = {TMsgResult::Yes};
  w.btnCalcPosition->click();
  // Four positions are counted; the three successes include 专员's new 52 and 会计's grade.
  EXPECT_EQ(ui.LastText(), "岗位职级一共计算 4 条，其中成功 3 条，失败 1 条！") << "出纳 lacks a rating (counted a success), 助理 fails";
  EXPECT_EQ(Value("SELECT sal_grade FROM tavro_positions WHERE pos_name='专员'").toInt(), 52);
  EXPECT_EQ(Value("SELECT total || '/' || sal_grade FROM tavro_positions WHERE pos_name='助理'").toString(), "1/44");
  // The range runs over the stored grades, the failed position's kept 44 included, up to the new
  // 52.
  EXPECT_EQ(Value("SELECT start_grade || '-' || end_grade FROM tavro_projects").toString(), "44-52");
  int row = -1;
  for (int r = 0; r < w.dbgrdhPosting->model()->rowCount(); ++r)
    if (w.dbgrdhPosting->CellText(r, Col("pos_name")) == "专员") row = r;
  ASSERT_GE(row, 0);
  EXPECT_EQ(w.dbgrdhPosting->CellText(row, Col("sal_grade")), "52") << "the grid shows the new grades";
  EXPECT_EQ(ui.ProgressWindows, 1);
  // One progress window was opened and it has been closed again.
  EXPECT_EQ(ui.ProgressOpen, 0);
}

TEST_F(PosEvalWindow, CalculateRefusesWithoutSizeOrPositions) {
  Exec(QStringLiteral("UPDATE tavro_projects SET org_size=0"));
  OpenProject(project);
  {
    TfrmPosEval w;
    w.show();
    w.btnCalcPosition->click();
    EXPECT_EQ(ui.LastText(), "请完善组织规模信息！");
    w.reject();
  }
  Exec(QStringLiteral("DELETE FROM tavro_positions"));
  TfrmPosEval w;
  w.show();
  w.btnCalcPosition->click();
  // The size is still 0 here, yet the empty-table message appears, so the position check comes
  // before the size check.
  EXPECT_EQ(ui.LastText(), "没有岗位可以用于计算！");
  w.btnMatrix->click();
  EXPECT_EQ(ui.LastText(), "没有岗位可以用于生成职位矩阵！");
}

TEST_F(PosEvalWindow, RefreshWaitsForAHalfTypedRowAndIgnoresAnUntouchedNewOne) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  TPosEvalGrid* g = w.dbgrdhPosting;
  g->setFocus();
  // A blank row is added, giving three rows.
  g->AppendRow();
  ASSERT_EQ(g->model()->rowCount(), 3);
  w.btnPERefresh->click();
  EXPECT_TRUE(ui.Shown.isEmpty()) << "an empty new row is nothing to save";
  // The untouched row is discarded without a question.
  EXPECT_EQ(g->model()->rowCount(), 2);

  g->AppendRow();
  TypeIntoCell(g, 2, Col("pos_name"), "新岗位");
  // A position added behind the window's back appears only with a refresh that goes through.
  AddPosition(hr, "H09", QStringLiteral("别处新增"), {});
  w.btnPERefresh->click();
  EXPECT_EQ(ui.Texts(), QStringList({"请在刷新前保存数据！"}));
  EXPECT_EQ(g->CellText(2, Col("pos_name")), "新岗位") << "the typed values stay";
  // The refused refresh leaves the count alone.
  EXPECT_EQ(w.sStatusPanels[1]->text(), "2");

  TypeIntoCell(g, 2, Col("dept_id"), "人事部");
  g->PostPending();
  w.btnPERefresh->click();
  EXPECT_EQ(ui.Shown.size(), 1);
  // 4 = the two original rows, the new posted row and the one added from outside.
  EXPECT_EQ(w.sStatusPanels[1]->text(), "4");
  EXPECT_EQ(Value("SELECT count(*) FROM tavro_positions WHERE pos_name='新岗位' AND dept_id=" + QString::number(hr)).toInt(), 1);
}

TEST_F(PosEvalWindow, SavingTheScaleTakesTheTypedInputsOnceAndTheLabelFollowsTheClass) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  w.btnSaveOrgScale->click();
  // The inputs still match the stored ones, so saving does nothing and says nothing.
  EXPECT_TRUE(ui.Shown.isEmpty()) << "nothing changed, nothing said";

  w.cbbOrgClass->Choose(1); // 商业银行: its measure at once, the level only once saved
  EXPECT_EQ(w.lblOrgType->text(), "总资产(百万美元)");
  EXPECT_EQ(w.sDBEdtOrgSize->text(), "2");
  TypeInto(w.edtOrgAmt, "30");  // ×1 = 30: level 2
  TypeInto(w.edtStaffs, "50"); // level 1; the mean 1.5 goes toward the amount level: 2
  EXPECT_EQ(w.edtOrgAmt->text(), "30");
  w.btnSaveOrgScale->click();
  EXPECT_EQ(ui.Texts(), QStringList({"组织规模数据保存成功！"}));
  EXPECT_EQ(w.sDBEdtOrgSize->text(), "2");
  // Index 1 of the class list is stored as class id 2; the amount is stored as a real, hence 30.0.
  EXPECT_EQ(Value("SELECT org_class_id || '/' || org_amt_scale || '/' || org_staffs || '/' || org_size FROM tavro_projects").toString(), "2/30.0/50/2");

  TypeInto(w.edtOrgAmt, "60");   // beyond every bounded row: 20, with the unbounded row present
  TypeInto(w.edtStaffs, "600"); // the same: 20
  w.btnSaveOrgScale->click();
  EXPECT_EQ(ui.Shown.size(), 2);
  EXPECT_EQ(w.sDBEdtOrgSize->text(), "20");
  w.btnSaveOrgScale->click();
  EXPECT_EQ(ui.Shown.size(), 2) << "a second press with nothing changed does nothing";
  EXPECT_EQ(Value("SELECT org_size FROM tavro_projects").toInt(), 20);
}

TEST_F(PosEvalWindow, CurrencyConversionWritesTheRoundedResultIntoTheAmount) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  QString caption, shownAtStart, resultShown;
  bool resultEditable = true;
  // The callback runs inside the dialog's modal loop; the returned flag is set once the dialog has
  // been seen.
  auto seen = WhenModal<TfrmCurrConvert>([&](TfrmCurrConvert* d) {
    caption = d->windowTitle();
    shownAtStart = d->tscurredtExRate->text() + "|" + d->tscurredtMilUSD->text();
    EXPECT_EQ(d->tscurredtLocalCurr->Value(), 0);
    resultEditable = !d->tscurredtMilUSD->isReadOnly();
    TypeInto(d->tscurredtLocalCurr, "10");
    TypeInto(d->tscurredtExRate, "0.1446");
    TypeInto(d->tscurredtCPI, "1");
    // 10 × 0.1446 × 1 = 1.446, rounded to two places gives 1.45 and is shown with four decimals as
    // 1.4500.
    d->sbtnOK->click();
    resultShown = d->tscurredtMilUSD->text();
  });
  w.sbtnCurrConvert->click();
  ASSERT_TRUE(*seen);
  EXPECT_EQ(caption, "货币换算");
  EXPECT_EQ(shownAtStart, "0|0") << "a fresh, empty dialog";
  EXPECT_FALSE(resultEditable);
  EXPECT_EQ(resultShown, "1.4500");
  EXPECT_EQ(w.edtOrgAmt->text(), "1.45");
  EXPECT_DOUBLE_EQ(dm.FDQryProject.FieldByName("org_amt_scale").AsFloat(), 1.45);
  // The converted amount sits in the project's edit buffer; the table keeps 3.0 until the scale is
  // saved.
  EXPECT_EQ(dm.FDQryProject.State(), TDataSetState::dsEdit) << "stored by 保存(&S) only";
  EXPECT_DOUBLE_EQ(Value("SELECT org_amt_scale FROM tavro_projects").toDouble(), 3.0);

  auto cancelled = WhenModal<TfrmCurrConvert>([&](TfrmCurrConvert* d) {
    TypeInto(d->tscurredtLocalCurr, "99");
    TypeInto(d->tscurredtExRate, "1");
    TypeInto(d->tscurredtCPI, "1");
    d->sbtnCancel->click();
  });
  w.sbtnCurrConvert->click();
  ASSERT_TRUE(*cancelled);
  // Cancel writes nothing back, so the amount from the first conversion stays.
  EXPECT_EQ(w.edtOrgAmt->text(), "1.45");
}

TEST(CurrencyEditFormat, WritesGroupsOfThreeAndTheSectionOfTheSign) {
  // The format is the one the dialog itself uses for its fields.
  const QString format = TfrmCurrConvert::DisplayFormat;
  struct Case {
    double value;
    const char* shown;
  } cases[] = {{1.45, "1.4500"},          {0, "0"},     {1234567.5, "1 234 567.5000"}, {-1234.5, "-1 234.5000"}, {999.99995, "1 000.0000"},
               {0.00004, "0"},           {-0.00004, "0"}, {12, "12.0000"},             {100000, "100 000.0000"}};
  for (const Case& c : cases) EXPECT_EQ(TCurrencyEdit::FormatFloat(format, c.value), QString::fromUtf8(c.shown)) << c.value;
  EXPECT_EQ(TCurrencyEdit::FormatFloat(QStringLiteral("#,##0.00"), -5), "-5.00") << "no negative section: the sign in front";
  EXPECT_EQ(TCurrencyEdit::FormatFloat(QStringLiteral("0.##"), 2.5), "2.5");
  // Ties round away from zero even though 1.005 is stored in binary as slightly less than 1.005;
  // the negative case mirrors it.
  EXPECT_DOUBLE_EQ(TCurrencyEdit::RoundTo(1.005, 2), 1.01);
  EXPECT_DOUBLE_EQ(TCurrencyEdit::RoundTo(-1.005, 2), -1.01);
}
} // namespace
