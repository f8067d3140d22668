/*
 * Lays out a title, a progress bar showing its percentage and an info line in a fixed-size window.
 * Each setter passes straight to one of those widgets, so range and position keep QProgressBar's
 * own rules.
 */
#include "shell/UDlgProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TProgressDlg::TProgressDlg(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("TProgressDlg"));
  setWindowTitle(QStringLiteral("执行进度"));
  // CustomizeWindowHint with only the title hint leaves the window without a close button, so the
  // user cannot close it while work runs.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(420, 130);
  auto* layout = new QVBoxLayout(this);
  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  lblTitle->setAlignment(Qt::AlignCenter);
  pb = new QProgressBar(this);
  pb->setObjectName(QStringLiteral("pb"));
  pb->setTextVisible(true);
  lblInfo = new QLabel(this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setAlignment(Qt::AlignCenter);
  layout->addWidget(lblTitle);
  layout->addWidget(pb);
  layout->addWidget(lblInfo);
}

void TProgressDlg::SetTitle(const QString& title) { lblTitle->setText(title); }
void TProgressDlg::SetRange(int minimum, int maximum) { pb->setRange(minimum, maximum); }
void TProgressDlg::SetPosition(int position) { pb->setValue(position); }
int TProgressDlg::Position() const { return pb->value(); }
void TProgressDlg::SetInfo(const QString& info) { lblInfo->setText(info); }
