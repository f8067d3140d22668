#pragma once
// For the window tests: a modal window's exec() returns only when it closes, so the test's work
// on it runs from a timer once it is up.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs fn on the modal window of type T once it is up. The watch ends with the returned object,
// so none outlives its test; Seen() (or *watch) tells whether the window ever came up. After
// three seconds it gives up and closes whatever other modal window is open, so a test never
// hangs on an unexpected one.
class TModalWatch {
public:
  template <typename T> static std::unique_ptr<TModalWatch> For(std::function<void(T*)> fn) {
    std::unique_ptr<TModalWatch> watch(new TModalWatch);
    TModalWatch* w = watch.get();
    QObject::connect(&w->FTimer, &QTimer::timeout, [w, fn] {
      if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
        w->FTimer.stop();
        w->FSeen = true;
        fn(window);
      } else if (++w->FTries > 300) {
        w->FTimer.stop();
        if (auto* other = QApplication::activeModalWidget()) other->close();
      }
    });
    w->FTimer.start(10);
    return watch;
  }
  bool Seen() const { return FSeen; }
  bool operator*() const { return FSeen; }
  explicit operator bool() const { return FSeen; }

private:
  TModalWatch() = default;
  QTimer FTimer;
  int FTries = 0;
  bool FSeen = false;
};
