/*
 * The staff placement window: a toolbar of actions over a read-only grid bound to DMSys->dsSalary,
 * with a filter combo and a status bar. Each action hands its work to DMSys and reloads the grid
 * through LoadGrid where rows change. Import and placement runs hold the window busy through
 * TBusyGuard. The guard disables the toolbar and filter and makes reject ignore close requests
 * until the run returns.
 */
#include "placement/ui/USalEmpMatch.h"

#include "core/UDMSys.h"
#include "placement/ui/UCalcRule.h"
#include "placement/ui/UStaffPosition.h"
#include "placement/ui/USalaryColMap.h"
#include "widgets/DBGrid.h"
#include "widgets/ToolImages.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Marks a window busy for as long as an action runs, also when it ends in an error.
class TBusyGuard {
public:
  // The setter is called with true on construction and with false on destruction, so the busy
  // state ends even when the guarded call throws. Copying is deleted so the false call happens
  // exactly once.
  explicit TBusyGuard(std::function<void(bool)> set) : FSet(std::move(set)) { FSet(true); }
  ~TBusyGuard() { FSet(false); }
  TBusyGuard(const TBusyGuard&) = delete;
  TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
  std::function<void(bool)> FSet;
};
} // namespace

TfrmSalEmpMatch::TfrmSalEmpMatch(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmSalEmpMatch"));
  setWindowTitle(QStringLiteral("员工薪酬套档"));
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);

  tlbMain = new QToolBar(this);
  tlbMain->setObjectName(QStringLiteral("tlbMain"));
  tlbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tlbMain->setIconSize(QSize(32, 32));
  actRule = tlbMain->addAction(TToolImages::Icon(QStringLiteral("rule")), QStringLiteral("规则"));
  actRule->setToolTip(QStringLiteral("选择套档规则"));
  actImport = tlbMain->addAction(TToolImages::Icon(QStringLiteral("table_import")), QStringLiteral("导入"));
  actImport->setToolTip(QStringLiteral("导入员工薪酬数据"));
  actLink = tlbMain->addAction(TToolImages::Icon(QStringLiteral("matrix")), QStringLiteral("指定岗位"));
  actLink->setToolTip(QStringLiteral("为未匹配的员工指定部门和岗位（选中多行时，导入部门和岗位相同的行一并指定）；双击行也可指定"));
  actCalc = tlbMain->addAction(TToolImages::Icon(QStringLiteral("calculator")), QStringLiteral("计算"));
  actCalc->setToolTip(QStringLiteral("按套档规则计算套档薪资"));
  actClear = tlbMain->addAction(TToolImages::Icon(QStringLiteral("bin_empty")), QStringLiteral("清空"));
  actClear->setToolTip(QStringLiteral("删除本项目的全部员工薪酬数据"));
  tlbMain->addSeparator();
  actClose = tlbMain->addAction(TToolImages::Icon(QStringLiteral("door_in")), QStringLiteral("关闭"));

  lblMatched = new QLabel(QStringLiteral("筛选："), this);
  tscbbMatched = new QComboBox(this);
  tscbbMatched->setObjectName(QStringLiteral("tscbbMatched"));
  tscbbMatched->setEditable(false);
  tscbbMatched->addItems({QStringLiteral("全部"), QStringLiteral("已匹配员工"), QStringLiteral("未匹配员工"), QStringLiteral("未套档员工")});
  tscbbMatched->setCurrentIndex(0);
  lblMatched->setBuddy(tscbbMatched);
  btnFilter = new QPushButton(TToolImages::Icon(QStringLiteral("filter")), QStringLiteral("过滤(&F)"), this);
  btnFilter->setObjectName(QStringLiteral("btnFilter"));
  auto* filter = new QHBoxLayout;
  filter->setContentsMargins(8, 4, 8, 4);
  filter->addWidget(lblMatched);
  filter->addWidget(tscbbMatched);
  filter->addWidget(btnFilter);
  filter->addStretch();

  dbgrdhSalary = new TDBGrid(this);
  dbgrdhSalary->setObjectName(QStringLiteral("dbgrdhSalary"));
  struct TCol {
    const char* Field;
    const char* Title;
    int Width;
    Qt::Alignment Align;
  };
  // Each entry gives a dataset field, its caption, its width in pixels and its cell alignment;
  // position_id is the column captioned for the assigned department and position.
  static const TCol kColumns[] = {
      {"staff_code", "员工编号", 61, Qt::AlignCenter},
      {"staff_name", "员工姓名", 62, Qt::AlignLeft},
      {"real_dept_name", "导入部门", 81, Qt::AlignLeft},
      {"real_position", "导入岗位", 83, Qt::AlignLeft},
      {"staff_class", "员工类型", 68, Qt::AlignLeft},
      {"position_id", "套档部门及岗位", 152, Qt::AlignLeft},
      {"compute_salary", "原薪资", 81, Qt::AlignRight},
      {"result_salary", "套档薪资", 81, Qt::AlignRight},
  };
  for (const TCol& c : kColumns) {
    TDBGridColumn& col = dbgrdhSalary->AddColumn(QString::fromLatin1(c.Field), QString::fromUtf8(c.Title), c.Width, c.Align);
    col.TitleAlignment = Qt::AlignCenter;
    col.TitleBold = true;
  }
  dbgrdhSalary->ColumnsChanged();
  dbgrdhSalary->SetReadOnly(true);
  dbgrdhSalary->AllowAppend = false;
  dbgrdhSalary->EnterAsTab = false;
  dbgrdhSalary->SetRowSelect(true);
  dbgrdhSalary->SetDataSource(&DMSys->dsSalary);

  stbMain = new QStatusBar(this);
  stbMain->setObjectName(QStringLiteral("stbMain"));
  stbMain->setSizeGripEnabled(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tlbMain);
  layout->addLayout(filter);
  layout->addWidget(dbgrdhSalary, 1);
  layout->addWidget(stbMain);
  resize(800, 560);

  connect(actRule, &QAction::triggered, this, &TfrmSalEmpMatch::actRuleExecute);
  connect(actImport, &QAction::triggered, this, &TfrmSalEmpMatch::actImportExecute);
  connect(actCalc, &QAction::triggered, this, &TfrmSalEmpMatch::actCalcExecute);
  connect(actLink, &QAction::triggered, this, &TfrmSalEmpMatch::actLinkExecute);
  // The double-clicked row index is dropped: actLinkExecute works on the dataset's current row and
  // the grid's selection.
  connect(dbgrdhSalary, &TDBGrid::RowDoubleClicked, this, [this](int) { actLinkExecute(); });
  connect(actClear, &QAction::triggered, this, &TfrmSalEmpMatch::actClearExecute);
  connect(actClose, &QAction::triggered, this, &TfrmSalEmpMatch::reject);
  connect(btnFilter, &QPushButton::clicked, this, &TfrmSalEmpMatch::btnFilterClick);
}

void TfrmSalEmpMatch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The grid is reloaded each time the program shows the window, not when the system re-shows it.
  if (!event->spontaneous()) LoadGrid();
}

void TfrmSalEmpMatch::LoadGrid() { DMSys->LoadSalImp(dbgrdhSalary); }

bool TfrmSalEmpMatch::Busy() const { return FBusy; }

// A placement lets window messages run after every row: nothing here may start a second run or
// close the window under it meanwhile.
void TfrmSalEmpMatch::SetBusy(bool busy) {
  FBusy = busy;
  tlbMain->setEnabled(!busy);
  btnFilter->setEnabled(!busy);
  tscbbMatched->setEnabled(!busy);
}

void TfrmSalEmpMatch::reject() {
  // Ignored while busy; this covers the close action, Esc and the title bar.
  if (FBusy) return;
  QDialog::reject();
}

void TfrmSalEmpMatch::actRuleExecute() {
  TfrmCalcRule dlg(this);
  dlg.exec();
}

void TfrmSalEmpMatch::actImportExecute() {
  // An import needs a chosen calculation rule; CheckCalcRuleChosen decides, and nothing happens
  // when it says no.
  if (FBusy || !DMSys->CheckCalcRuleChosen()) return;
  // The window stays disabled for as long as the modal wizard is open, not only while it imports.
  TBusyGuard busy([this](bool b) { SetBusy(b); });
  TfrmSalaryColMap wizard(this);
  wizard.exec();
  // Only a wizard that reports ImportSuccess reloads the grid; cancelling, or finishing after a
  // failure, leaves the grid as it was.
  if (wizard.ImportSuccess) LoadGrid();
}

void TfrmSalEmpMatch::actCalcExecute() {
  if (FBusy) return;
  TBusyGuard busy([this](bool b) { SetBusy(b); });
  // RecalcStaffSal is given LoadGrid to call back; the guard releases the window only after it
  // returns.
  DMSys->RecalcStaffSal([this] { LoadGrid(); });
}

void TfrmSalEmpMatch::actClearExecute() {
  if (FBusy) return;
  DMSys->ClearStaffSal(); // deletes every staff row of the project and reopens the (empty) grid
}

// The combo index is the filter code, in the order the items were added: 0 all, 1 matched, 2
// unmatched, 3 not yet placed. No selection (-1) becomes 0.
void TfrmSalEmpMatch::btnFilterClick() { DMSys->RefreshStaffSal(quint8(qMax(0, tscbbMatched->currentIndex()))); }

void TfrmSalEmpMatch::actLinkExecute() {
  if (FBusy) return;
  TDataSet& staff = DMSys->FDQrySalary;
  // An inactive dataset or no current row stops here, before any dialog opens.
  const int row = staff.Active() ? staff.CurrentRow() : -1;
  if (row < 0) return;
  // rows, built from the current row and the grid's selection, gives both the count shown in the
  // dialog and the list handed to SetStaffPosition.
  const QList<int> rows = DMSys->SameTextStaffRows(row, dbgrdhSalary->SelectedRows());
  // The imported texts are trimmed before they are shown and used to preselect a department.
  const QString dept = staff.FieldByName(QStringLiteral("real_dept_name")).AsString().trimmed();
  const QString pos = staff.FieldByName(QStringLiteral("real_position")).AsString().trimmed();
  TfrmStaffPosition dlg(int(rows.size()), dept + QStringLiteral(" — ") + pos, this);
  // A row without position_id gets its department preselected by the imported name; a matched row
  // opens on its current department and position.
  if (staff.FieldByName(QStringLiteral("position_id")).IsNull())
    dlg.PreselectDeptName(dept);
  else
    dlg.Preselect(staff.FieldByName(QStringLiteral("dept_id")).AsInteger(), staff.FieldByName(QStringLiteral("position_id")).AsInteger());
  // Cancelling, or accepting with position id 0, changes nothing.
  if (dlg.exec() != QDialog::Accepted || dlg.PositionId() == 0) return;
  const int changed = DMSys->SetStaffPosition(rows, dlg.PositionId());
  // The message reports SetStaffPosition's count, not rows.size().
  stbMain->showMessage(QStringLiteral("已为 %1 名员工指定部门和岗位，点击“计算”为其套档。").arg(changed));
}
