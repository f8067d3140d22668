/*
 * Builds the grid's find dialog in code and passes the search to the grid. The dialog holds only
 * the text, the case option and a result label, and TDBGrid::FindNext does the searching and
 * moving.
 */
#include "widgets/GridFindDialog.h"

#include "widgets/DBGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TGridFindDialog::TGridFindDialog(TDBGrid* grid) : QDialog(grid), FGrid(grid) {
  setObjectName(QStringLiteral("GridFindDialog"));
  setWindowTitle(QStringLiteral("查找"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("查找内容："), this), 0, 0);
  edtFind = new QLineEdit(this);
  edtFind->setObjectName(QStringLiteral("edtFind"));
  edtFind->setMinimumWidth(220);
  layout->addWidget(edtFind, 0, 1);
  chkCase = new QCheckBox(QStringLiteral("区分大小写"), this);
  chkCase->setObjectName(QStringLiteral("chkCase"));
  layout->addWidget(chkCase, 1, 1);
  lblResult = new QLabel(this);
  lblResult->setObjectName(QStringLiteral("lblResult"));
  layout->addWidget(lblResult, 2, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  btnFindNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
  btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
  // As the default button, it runs the search when Enter is pressed in the text field.
  btnFindNext->setDefault(true);
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(btnFindNext);
  buttons->addWidget(btnClose);
  buttons->addStretch();
  layout->addLayout(buttons, 0, 2, 3, 1);
  connect(btnFindNext, &QPushButton::clicked, this, &TGridFindDialog::FindNext);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
}

void TGridFindDialog::FindNext() {
  const QString text = edtFind->text();
  // An empty text does nothing and leaves the previous result message in place.
  if (text.isEmpty()) return;
  // A hit clears the label. A miss shows the not-found message with the typed text put in at %1.
  lblResult->setText(FGrid->FindNext(text, chkCase->isChecked()) ? QString() : QStringLiteral("未找到“%1”").arg(text));
}
