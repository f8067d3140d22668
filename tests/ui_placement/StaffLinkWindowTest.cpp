// Fixing unmatched staff in the placement window: the department and position chosen for a row,
// or for the selected rows with the same imported texts, stored through the before-post rule and
// placed by the next 计算.
#include "PlacementUiFixture.h"

#include "core/Exceptions.h"
#include "placement/ui/USalEmpMatch.h"
#include "placement/ui/UStaffPosition.h"
#include "widgets/DBGrid.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

class StaffLinkWindow : public PlacementUi {
protected:
  void SetUp() override {
    PlacementUi::SetUp();
    AddStaff(1, "甲", "财务部", "会计", 3100, 1);
    AddStaff(2, "丙", "销售部", "销售", 3000);
    AddStaff(3, "丁", "销售部", "销售", 3700);
    AddStaff(4, "戊", "后勤部", "司机", 3300);
    Exec("update tavro_salary set sal_level=1, result_salary=3000 where id=1");
    Open(1);
  }
  // Makes row the current one and selects rows (grid rows, all of them on screen).
  static void Select(TfrmSalEmpMatch& frm, int row, const QList<int>& rows) {
    frm.dbgrdhSalary->setCurrentIndex(frm.dbgrdhSalary->model()->index(row, 0));
    QItemSelectionModel* sel = frm.dbgrdhSalary->selectionModel();
    sel->clearSelection();
    for (int r : rows) sel->select(frm.dbgrdhSalary->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Answers the dialog with a department and position by their names; "" cancels it.
  std::unique_ptr<TModalWatch> Choose(const QString& dept, const QString& position, QString* info = nullptr) {
    return WhenModal<TfrmStaffPosition>([=](TfrmStaffPosition* dlg) {
      if (info) *info = dlg->lblInfo->text();
      if (dept.isEmpty()) {
        dlg->btnCancel->click();
        return;
      }
      dlg->cbbDept->setCurrentIndex(dlg->cbbDept->findText(dept));
      dlg->cbbPosition->setCurrentIndex(dlg->cbbPosition->findText(position));
      dlg->btnOK->click();
    });
  }
};

TEST_F(StaffLinkWindow, SelectedRowsWithTheSameTextAreLinkedAndTheNextCalculationPlacesThem) {
  TfrmSalEmpMatch frm;
  frm.show();
  Select(frm, 1, {1, 2, 3}); // 丙 current; 丁 shares its texts, 戊 does not
  QString info;
  auto watch = Choose("人事部", "经理", &info);
  frm.actLink->trigger();
  ASSERT_TRUE(**watch);
  EXPECT_TRUE(info.contains("销售部 — 销售")) << info.toStdString();
  EXPECT_TRUE(info.contains("为 2 名员工")) << info.toStdString();
  EXPECT_EQ(Query("select id, position_id, dept_id from tavro_salary where project_id=1 order by id"), "1|1|1;2|2|2;3|2|2;4||")
      << "the department comes from the position, by the before-post rule";
  EXPECT_EQ(frm.dbgrdhSalary->CellText(1, 5), "人事部—经理") << "the grid shows the new link";

  ui.Answers = {TMsgResult::Yes};
  frm.actCalc->trigger();
  EXPECT_EQ(Query("select id, sal_level, cast(result_salary as integer) from tavro_salary where id in (2,3) order by id"), "2|1|3000;3|3|3600");
}

TEST_F(StaffLinkWindow, CancelChangesNothingAndAPlacedRowLosesItsStepWhenMoved) {
  TfrmSalEmpMatch frm;
  frm.show();
  Select(frm, 3, {3});
  auto cancel = Choose("", "");
  frm.actLink->trigger();
  ASSERT_TRUE(**cancel);
  EXPECT_EQ(Query("select position_id, dept_id from tavro_salary where id=4"), "|");

  // a double click on the matched row opens the same dialog on its own department and position
  Select(frm, 0, {0});
  QString dept, position;
  auto moved = WhenModal<TfrmStaffPosition>([&](TfrmStaffPosition* dlg) {
    dept = dlg->cbbDept->currentText();
    position = dlg->cbbPosition->currentText();
    dlg->cbbPosition->setCurrentIndex(dlg->cbbPosition->findText("出纳"));
    dlg->btnOK->click();
  });
  emit frm.dbgrdhSalary->RowDoubleClicked(0);
  ASSERT_TRUE(**moved);
  EXPECT_EQ(dept + "/" + position, "财务部/会计");
  EXPECT_EQ(Query("select position_id, dept_id, sal_level, result_salary from tavro_salary where id=1"), "4|1||")
      << "the old step belonged to the old position";
}

TEST_F(StaffLinkWindow, OnlyThisProjectsPositionsAreOffered) {
  TfrmSalEmpMatch frm;
  frm.show();
  QStringList depts;
  auto watch = WhenModal<TfrmStaffPosition>([&](TfrmStaffPosition* dlg) {
    for (int i = 0; i < dlg->cbbDept->count(); ++i) depts << dlg->cbbDept->itemText(i);
    dlg->btnCancel->click();
  });
  Select(frm, 1, {1});
  frm.actLink->trigger();
  ASSERT_TRUE(**watch);
  EXPECT_EQ(depts, QStringList({"人事部", "财务部"}));
  // and the data module refuses another project's position whatever a caller passes
  EXPECT_THROW(dm.SetStaffPosition({1}, 3), Exception);
  EXPECT_EQ(Query("select position_id from tavro_salary where id=2"), "");
}
