#include "shell/UMain.h"

#include "core/UDMSys.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("薪酬设计工具"));
  resize(840, 599);
  auto* layout = new QVBoxLayout(this);
  lblProjectName = new QLabel(this);
  lblProjectName->setObjectName(QStringLiteral("lblProjectName"));
  lblProjectName->setText(DMSys && !DMSys->ProjectName.isEmpty() ? DMSys->ProjectName : QStringLiteral("未选择"));
  layout->addWidget(lblProjectName, 0, Qt::AlignCenter);
}
