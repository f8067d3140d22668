#pragma once
#include "platform/IProgress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// The shared progress window ("执行进度"): shown without a modal loop while long work runs in the
// user-interface thread, which lets pending messages run after each step so it repaints.
class TProgressDlg : public QDialog, public IProgress {
  Q_OBJECT
public:
  explicit TProgressDlg(QWidget* owner = nullptr);

  void SetTitle(const QString& title) override;
  void SetRange(int minimum, int maximum) override;
  void SetPosition(int position) override;
  int Position() const override;
  void SetInfo(const QString& info) override;

  QLabel* lblTitle;
  QProgressBar* pb;
  QLabel* lblInfo;
};
