/*
 * SetPosition and SetInfo only store the value and mark it pending. Throttle repaints at once when
 * nothing has been shown yet or RepaintInterval ms have passed since the last repaint. Otherwise
 * it starts the single-shot timer, whose timeout calls Flush to show the latest values.
 */
#include "placement/ui/BarProgress.h"

#include <QLabel>
#include <QProgressBar>

TBarProgress::TBarProgress(QProgressBar* bar, QLabel* infoLabel, QObject* parent) : QObject(parent), FBar(bar), FLabel(infoLabel) {
  // Starting from the bar's own value keeps Position() meaningful before the first SetPosition.
  FPosition = FBar ? FBar->value() : 0;
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &TBarProgress::Flush);
}

// the page's title stays as the wizard set it
void TBarProgress::SetTitle(const QString&) {}

void TBarProgress::SetRange(int minimum, int maximum) {
  if (FBar) FBar->setRange(minimum, maximum);
}

void TBarProgress::SetPosition(int position) {
  FPosition = position;
  Throttle();
}

int TBarProgress::Position() const { return FPosition; }

void TBarProgress::SetInfo(const QString& info) {
  FInfo = info;
  Throttle();
}

void TBarProgress::Throttle() {
  FPending = true;
  if (!FSinceShown.isValid() || FSinceShown.elapsed() >= RepaintInterval) {
    Flush();
    return;
  }
  if (!FTimer.isActive()) FTimer.start(RepaintInterval);
}

void TBarProgress::Flush() {
  FTimer.stop();
  if (!FPending) return;
  FPending = false;
  if (FBar) FBar->setValue(FPosition);
  if (FLabel) FLabel->setText(FInfo);
  FSinceShown.start();
}
