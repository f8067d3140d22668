/*
 * Department setup dialog: a grid on DMSys->dsDept where the open project's departments are typed
 * in directly. The first show loads the list through LoadDeptList, which throws when no project is
 * open. The delete button hands the current row to DeleteDept and shows any message it returns.
 * Whatever route closes the dialog, done posts the grid's pending edit first.
 */
#include "projects/ui/UDept.h"

#include "core/UDMSys.h"
#include "platform/IUiServices.h"
#include "widgets/DBGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDept::TfrmDept(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmDept"));
  setWindowTitle(QStringLiteral("部门设置"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  sbtnDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
  sbtnDelete->setObjectName(QStringLiteral("sbtnDelete"));
  sbtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  sbtnCancel->setObjectName(QStringLiteral("sbtnCancel"));
  // Enter belongs to the grid (next cell), never to a button
  sbtnDelete->setAutoDefault(false);
  sbtnCancel->setAutoDefault(false);
  auto* top = new QHBoxLayout;
  top->addWidget(sbtnDelete);
  top->addWidget(sbtnCancel);
  top->addStretch();

  dbgrdhDept = new TDBGrid(this);
  dbgrdhDept->setObjectName(QStringLiteral("dbgrdhDept"));
  dbgrdhDept->AddColumn(QStringLiteral("dept_code"), QStringLiteral("部门编号"), 100, Qt::AlignCenter);
  dbgrdhDept->AddColumn(QStringLiteral("dept_name"), QStringLiteral("部门名称"), 200);
  dbgrdhDept->AddColumn(QStringLiteral("dept_class"), QStringLiteral("部门类别"), 150);
  dbgrdhDept->SetDataSource(&DMSys->dsDept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(dbgrdhDept, 1);
  resize(520, 460);

  connect(sbtnDelete, &QPushButton::clicked, this, &TfrmDept::sbtnDeleteClick);
  connect(sbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDept::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show loads the list; later shows leave the data set as it is.
  if (FShown) return;
  FShown = true;
  DMSys->LoadDeptList();
}

void TfrmDept::sbtnDeleteClick() {
  // An empty message means the department was deleted, the user declined, or there was nothing to
  // delete.
  const QString msg = DMSys->DeleteDept();
  if (!msg.isEmpty()) DMSys->UI()->ShowInfo(msg);
}

void TfrmDept::done(int result) {
  // what was typed into the grid is kept, as the user expects of a list that has no save button
  dbgrdhDept->PostPending();
  QDialog::done(result);
}
