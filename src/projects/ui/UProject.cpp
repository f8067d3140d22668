/*
 * Project picker dialog over DMSys->dsProject, where each button forwards to a PrjOperation code
 * on the shared project data set. The first show lists visible projects (5), and the check box
 * switches to all projects (6) and back. New appends a row (1) and Edit puts the current row in
 * edit mode (2) before TfrmProjectEdit runs. Delete uses 8. Open and a row double-click use 7,
 * which makes the current row the open project, then accept. Any other way out puts the open
 * project's own row back in the data set.
 */
#include "projects/ui/UProject.h"

#include "core/UDMSys.h"
#include "platform/IUiServices.h"
#include "projects/ui/UProjectEdit.h"
#include "widgets/DBGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmProject::TfrmProject(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmProject"));
  setWindowTitle(QStringLiteral("打开项目"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  // These buttons never become the default on focus, so Enter stays with sbtnOpen, the one default
  // button.
  auto button = [this](const QString& text, const QString& name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setMinimumWidth(80);
    b->setAutoDefault(false);
    return b;
  };
  sbtnNew = button(QStringLiteral("新建(&N)"), QStringLiteral("sbtnNew"));
  sbtnEdit = button(QStringLiteral("编辑(&E)"), QStringLiteral("sbtnEdit"));
  sbtnDelete = button(QStringLiteral("删除(&D)"), QStringLiteral("sbtnDelete"));
  chkDisplayAll = new QCheckBox(QStringLiteral("显示所有"), this);
  chkDisplayAll->setObjectName(QStringLiteral("chkDisplayAll"));
  auto* top = new QHBoxLayout;
  top->addWidget(sbtnNew);
  top->addWidget(sbtnEdit);
  top->addWidget(sbtnDelete);
  top->addStretch();
  top->addWidget(chkDisplayAll);

  dbgrdhProject = new TDBGrid(this);
  dbgrdhProject->setObjectName(QStringLiteral("dbgrdhProject"));
  dbgrdhProject->SetReadOnly(true);
  dbgrdhProject->SetRowSelect(true);
  dbgrdhProject->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgrdhProject->AddColumn(QStringLiteral("project_name"), QStringLiteral("项目名称"), 220);
  TDBGridColumn& version = dbgrdhProject->AddColumn(QStringLiteral("version"), QStringLiteral("版本"), 70, Qt::AlignCenter);
  // Stored versions 1 and 2 show as the two pick-list names; CreateProject writes 1.
  version.SetPickList({QStringLiteral("方案版"), QStringLiteral("正式版")});
  version.SetKeyList({QStringLiteral("1"), QStringLiteral("2")});
  dbgrdhProject->AddColumn(QStringLiteral("created_at"), QStringLiteral("创建时间"), 150, Qt::AlignCenter).DisplayFormat =
      QStringLiteral("yyyy-MM-dd hh:mm:ss");
  // Without an AM/PM marker, "hh" and "HH" both print the hour as 00 to 23, so the two columns
  // look alike.
  dbgrdhProject->AddColumn(QStringLiteral("modified_at"), QStringLiteral("修改时间"), 150, Qt::AlignCenter).DisplayFormat =
      QStringLiteral("yyyy-MM-dd HH:mm:ss");
  dbgrdhProject->ColumnsChanged();
  dbgrdhProject->SetDataSource(&DMSys->dsProject);

  sbtnOpen = button(QStringLiteral("打开(&O)"), QStringLiteral("sbtnOpen"));
  sbtnOpen->setDefault(true);
  sbtnCancel = button(QStringLiteral("取消(&C)"), QStringLiteral("sbtnCancel"));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(sbtnOpen);
  bottom->addWidget(sbtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(dbgrdhProject, 1);
  layout->addLayout(bottom);
  resize(640, 420);

  connect(chkDisplayAll, &QCheckBox::clicked, this, &TfrmProject::chkDisplayAllClick);
  connect(sbtnNew, &QPushButton::clicked, this, &TfrmProject::sbtnNewClick);
  connect(sbtnEdit, &QPushButton::clicked, this, &TfrmProject::sbtnEditClick);
  connect(sbtnDelete, &QPushButton::clicked, this, &TfrmProject::sbtnDeleteClick);
  connect(sbtnOpen, &QPushButton::clicked, this, &TfrmProject::sbtnOpenClick);
  connect(dbgrdhProject, &TDBGrid::RowDoubleClicked, this, &TfrmProject::sbtnOpenClick);
  connect(sbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmProject::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfrmProject::FormShow() { DMSys->PrjOperation(5); }

void TfrmProject::chkDisplayAllClick() { DMSys->PrjOperation(chkDisplayAll->isChecked() ? 6 : 5); }

void TfrmProject::sbtnNewClick() {
  TfrmProjectEdit edit(this);
  // The row is appended before the edit dialog runs, so an insert is pending while it is open.
  // CreateSampleProject, if called then, fills that row instead of adding its own.
  edit.EditMod = 3;
  DMSys->PrjOperation(1);
  edit.exec();
}

void TfrmProject::sbtnEditClick() {
  // Editing an empty or closed list is refused with a message instead of reaching PrjOperation(2).
  if (!DMSys->FDQryProject.Active() || DMSys->FDQryProject.IsEmpty()) {
    DMSys->UI()->ShowInfo(QStringLiteral("没有可选择的项目，请新建后再试！"));
    return;
  }
  TfrmProjectEdit edit(this);
  edit.EditMod = 4;
  DMSys->PrjOperation(2);
  edit.exec();
}

void TfrmProject::sbtnDeleteClick() {
  // PrjOperation(8) is false only when the list has no row. A declined confirmation returns true
  // and shows nothing.
  if (!DMSys->PrjOperation(8)) DMSys->UI()->ShowInfo(QStringLiteral("没有可删除的项目！"));
}

void TfrmProject::sbtnOpenClick() {
  // Accepting closes the dialog with the row PrjOperation(7) made the open project, so done does
  // not reopen anything.
  if (DMSys->PrjOperation(7))
    accept();
  else
    DMSys->UI()->ShowInfo(QStringLiteral("没有可选择的项目，请新建后再试！"));
}

void TfrmProject::done(int result) {
  // the list replaced the project data set: the open project's own row becomes current again
  if (result != QDialog::Accepted && !DMSys->ProjectID.isEmpty()) DMSys->OpenProject(DMSys->ProjectID);
  QDialog::done(result);
}
