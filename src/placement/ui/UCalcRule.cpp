/*
 * A modal dialog whose combo box is bound to the project dataset's compute_model field. The rule
 * list is loaded on the first programmatic show, and each change of choice reloads the read-only
 * description. Saving goes through DMSys->SaveCalcRule before accept, and any rejection calls
 * DMSys->CancelCalcRule first.
 */
#include "placement/ui/UCalcRule.h"

#include "core/UDMSys.h"
#include "widgets/DBComboBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmCalcRule::TfrmCalcRule(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmCalcRule"));
  setWindowTitle(QStringLiteral("计算规则"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  cbbCalcName = new TDBComboBox(this);
  cbbCalcName->setObjectName(QStringLiteral("cbbCalcName"));
  cbbCalcName->Bind(&DMSys->dsProject, QStringLiteral("compute_model"));
  mmoDesc = new QPlainTextEdit(this);
  mmoDesc->setObjectName(QStringLiteral("mmoDesc"));
  mmoDesc->setReadOnly(true);
  btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnSave->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* form = new QGridLayout;
  auto* lblName = new QLabel(QStringLiteral("规则名称："), this);
  lblName->setBuddy(cbbCalcName);
  form->addWidget(lblName, 0, 0);
  form->addWidget(cbbCalcName, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("规则描述："), this), 1, 0, Qt::AlignTop);
  form->addWidget(mmoDesc, 1, 1);
  form->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form, 1);
  layout->addLayout(buttons);
  resize(420, 240);

  connect(cbbCalcName, &TDBComboBox::ValueChanged, this, &TfrmCalcRule::cbbCalcNameChange);
  connect(btnSave, &QPushButton::clicked, this, &TfrmCalcRule::btnSaveClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmCalcRule::reject);
}

void TfrmCalcRule::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows, such as restoring from minimized, and any show after the first neither
  // reload the list nor reset the choice.
  if (event->spontaneous() || InitFormEnd) return;
  DMSys->LoadCalcRuleList(cbbCalcName);
  InitFormEnd = true;
  cbbCalcNameChange(); // the description of the project's current rule
}

void TfrmCalcRule::cbbCalcNameChange() {
  // Change signals that arrive while the list is loading are ignored until InitFormEnd is set.
  if (!InitFormEnd) return;
  // No text gives an empty key, toInt fails and the description is cleared; a key that is not a
  // number is handled the same way.
  const QString key = cbbCalcName->currentText().isEmpty() ? QString() : cbbCalcName->CurrentKey();
  bool ok = false;
  const int rule = key.toInt(&ok);
  mmoDesc->setPlainText(ok ? DMSys->LoadCalcRuleDescp(rule) : QString());
}

void TfrmCalcRule::btnSaveClick() {
  DMSys->SaveCalcRule();
  accept();
}

// Overriding reject covers the cancel button, Esc and closing from the title bar alike.
void TfrmCalcRule::reject() {
  // the rule chosen here is not kept in the project row for some later save to store
  DMSys->CancelCalcRule();
  QDialog::reject();
}
