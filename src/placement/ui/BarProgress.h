#pragma once
#include "platform/IProgress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QLabel;
class QProgressBar;

// A page's own progress bar and info label as a long operation sees them. The operation reports
// every row and lets pending messages run after each, so the bar and label are repainted at most
// every RepaintInterval ms; a value held back is shown by a timer shortly after.
class TBarProgress : public QObject, public IProgress {
  Q_OBJECT
public:
  TBarProgress(QProgressBar* bar, QLabel* infoLabel, QObject* parent = nullptr);

  void SetTitle(const QString& title) override;
  void SetRange(int minimum, int maximum) override;
  void SetPosition(int position) override;
  int Position() const override;
  void SetInfo(const QString& info) override;

  void Flush(); // shows what was held back now
  int RepaintInterval = 50;

private:
  void Throttle();
  QProgressBar* FBar;
  QLabel* FLabel;
  int FPosition = 0;
  QString FInfo;
  bool FPending = false;
  QElapsedTimer FSinceShown;
  QTimer FTimer;
};
