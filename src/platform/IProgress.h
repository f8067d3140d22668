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

// Loops over many rows set the info text for the first row, every 64th and the last (done
// counts from 1): a window shows the text at most every few dozen milliseconds anyway, and
// building it for each of 100,000 rows costs about as much as a row's own work.
inline bool ProgressTextDue(int done, int total) { return done <= 1 || done >= total || done % 64 == 0; }
