#pragma once
#include "platform/IProgress.h"

#include <QStringList>

// A progress display without a window: remembers what it was told.
class TMemoryProgress : public IProgress {
public:
  void SetTitle(const QString& title) override;
  void SetRange(int minimum, int maximum) override;
  void SetPosition(int position) override;
  int Position() const override;
  void SetInfo(const QString& info) override;

  QString Title;
  QString Info;
  QStringList InfoHistory;
  int Minimum = 0;
  int Maximum = 100;
  int Pos = 0;
};
