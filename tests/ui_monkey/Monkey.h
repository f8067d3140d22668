#pragma once
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

class QWidget;

// Random use of the program's windows from a fixed seed: clicks, double-clicks, right-clicks,
// keys and typed texts sent through Qt's event system to whatever window is on top — a popup, a
// modal dialog or message box, else the active window — so every window the program can open is
// reached the way a user reaches it. A watchdog thread ends the process when no action has been
// taken for HangSeconds (a hang), printing the seed and the last actions.
class TMonkey : public QObject {
  Q_OBJECT
public:
  explicit TMonkey(quint32 seed);
  ~TMonkey() override;

  // Acts until Steps actions are taken or Seconds have passed, then closes every modal window
  // and returns once the program is back in this call's own event loop. home is shown again
  // whenever the monkey has closed or hidden it.
  void Run(QWidget* home, int steps, int seconds);

  quint32 Seed() const { return FSeed; }
  int StepsTaken() const { return FSteps; }
  // The names of the window classes acted on, each once.
  QStringList WindowsSeen() const { return FWindowsSeen; }
  // The last actions, oldest first (for a report after a failure).
  QStringList LastActions() const;

  int HangSeconds = 10;

private:
  void Step();
  void ScheduleNext();
  QWidget* Target() const;
  QWidget* RandomChild(QWidget* window);
  void Click(QWidget* window);
  void Key(QWidget* window);
  void Type(QWidget* window);
  void Note(const QString& action);
  void Watch();

  quint32 FSeed;
  QRandomGenerator FRandom;
  QPointer<QWidget> FHome;
  int FSteps = 0;
  int FMaxSteps = 0;
  qint64 FDeadline = 0;
  bool FStopping = false;
  QStringList FWindowsSeen;
  mutable std::mutex FRingLock; // the watchdog reads the ring from its own thread
  QStringList FRing;
  int FRingNext = 0;
  std::atomic<qint64> FHeartbeat{0};
  std::atomic<bool> FWatching{false};
  std::thread FWatchdog;
};
