#pragma once
#include <QString>

// What a long operation needs of a progress display: a title, a bar and an info line. The shared
// progress window implements it, so does the import wizard's own bar, and a plain recorder
// serves the command line and the tests.
class IProgress {
public:
  virtual ~IProgress() = default;
  virtual void SetTitle(const QString& title) = 0;
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual int Position() const = 0;
  virtual void SetInfo(const QString& info) = 0;
  void StepIt() { SetPosition(Position() + 1); }
};
