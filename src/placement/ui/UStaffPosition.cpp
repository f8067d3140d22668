/*
 * A modal choice of one department and one of its positions, taken from the lists
 * DMSys->StaffPositionChoices() returns, copied once into FChoices at construction. The department
 * combo holds each department's Id as item data. Each change of department refills the position
 * combo from that department's Positions, with each position's Id as data. OK is enabled only
 * while PositionId() is nonzero, so accept() is reached only with a position chosen. Preselect or
 * PreselectDeptName, called after construction and before exec(), move the starting choice.
 */
#include "placement/ui/UStaffPosition.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmStaffPosition::TfrmStaffPosition(int staffCount, const QString& importedText, QWidget* owner)
    : QDialog(owner), FChoices(DMSys->StaffPositionChoices()) {
  setObjectName(QStringLiteral("frmStaffPosition"));
  setWindowTitle(QStringLiteral("指定部门和岗位"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  lblInfo = new QLabel(this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setWordWrap(true);
  lblInfo->setText(QStringLiteral("导入的部门和岗位：%1\n为 %2 名员工指定本项目的部门和岗位，下次“计算”时按新岗位的职级套档。")
                       .arg(importedText.isEmpty() ? QStringLiteral("（空）") : importedText)
                       .arg(staffCount));
  cbbDept = new QComboBox(this);
  cbbDept->setObjectName(QStringLiteral("cbbDept"));
  cbbPosition = new QComboBox(this);
  cbbPosition->setObjectName(QStringLiteral("cbbPosition"));
  cbbDept->setMinimumWidth(220);
  // Item i of cbbDept is FChoices[i]; DeptChanged relies on this to find the department's
  // positions by index.
  for (const TDMSys::TDeptChoice& d : FChoices) cbbDept->addItem(d.Name, d.Id);

  btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("部门："), cbbDept);
  form->addRow(QStringLiteral("岗位："), cbbPosition);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInfo);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(cbbDept, &QComboBox::currentIndexChanged, this, &TfrmStaffPosition::DeptChanged);
  connect(cbbPosition, &QComboBox::currentIndexChanged, this, [this] { btnOK->setEnabled(PositionId() != 0); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The first addItem above already moved cbbDept to index 0 before the connection existed, so
  // this call fills the positions for it. With no departments it leaves the list empty and OK
  // disabled.
  DeptChanged();
}

void TfrmStaffPosition::DeptChanged() {
  cbbPosition->clear();
  const int index = cbbDept->currentIndex();
  // An index of -1, as with an empty department list, fills nothing.
  if (index >= 0 && size_t(index) < FChoices.size())
    for (const TDMSys::TPositionChoice& p : FChoices[size_t(index)].Positions) cbbPosition->addItem(p.Name, p.Id);
  btnOK->setEnabled(PositionId() != 0);
}

void TfrmStaffPosition::Preselect(qint64 deptId, qint64 positionId) {
  // Setting the department runs DeptChanged, which refills the positions, so the position is
  // looked up only afterwards. An unknown department leaves both combos as they were.
  const int dept = cbbDept->findData(deptId);
  if (dept < 0) return;
  cbbDept->setCurrentIndex(dept);
  const int pos = cbbPosition->findData(positionId);
  if (pos >= 0) cbbPosition->setCurrentIndex(pos);
}

void TfrmStaffPosition::PreselectDeptName(const QString& name) {
  // findText's default flags match the whole text with case, so only an exact name (after
  // trimming) is found.
  const int dept = cbbDept->findText(name.trimmed());
  if (dept >= 0) cbbDept->setCurrentIndex(dept);
}

// 0 for an empty position list, otherwise the current item's Id.
qint64 TfrmStaffPosition::PositionId() const { return cbbPosition->currentIndex() < 0 ? 0 : cbbPosition->currentData().toLongLong(); }
