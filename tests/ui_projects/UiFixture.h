#pragma once
#include "TestSupport.h"

#include "core/UDMSys.h"
#include "platform/ScriptedUiServices.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// A started data module over a temporary data folder, with the scripted user.
class UiFixture : public ::testing::Test {
protected:
  void SetUp() override {
    dir.InstallScripts();
    ASSERT_TRUE(dm.DataModuleCreate());
  }
  qint64 Scalar(const QString& sql) {
    dm.RunSQL(&dm.FDQryTmpSec, sql, true);
    return dm.FDQryTmpSec.Fields(0).AsInteger();
  }
  QString Text(const QString& sql) {
    dm.RunSQL(&dm.FDQryTmpSec, sql, true);
    return dm.FDQryTmpSec.IsEmpty() ? QString() : dm.FDQryTmpSec.Fields(0).AsString();
  }
  void Exec(const QString& sql) { dm.RunSQL(&dm.FDQryTmpSec, sql, false); }

  TTempDataDir dir;
  TScriptedUiServices ui;
  TDMSys dm{&ui};
};

// Runs fn on the modal window of type T once it is up (a window's exec() does not return until
// it closes). The watch ends with the returned object, so none outlives its test; *watch tells
// whether the window ever came up.
class TModalWatch {
public:
  template <typename T> static std::unique_ptr<TModalWatch> For(std::function<void(T*)> fn) {
    auto watch = std::unique_ptr<TModalWatch>(new TModalWatch);
    TModalWatch* w = watch.get();
    QObject::connect(&w->FTimer, &QTimer::timeout, [w, fn] {
      if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
        w->FTimer.stop();
        w->FSeen = true;
        fn(window);
      } else if (++w->FTries > 200) {
        w->FTimer.stop();
      }
    });
    w->FTimer.start(10);
    return watch;
  }
  bool operator*() const { return FSeen; }

private:
  TModalWatch() = default;
  QTimer FTimer;
  int FTries = 0;
  bool FSeen = false;
};

template <typename T> std::unique_ptr<TModalWatch> WhenModal(std::function<void(T*)> fn) { return TModalWatch::For<T>(fn); }

// Lets the queued events run for a moment (timers of WhenModal that found nothing run out).
inline void Settle(int ms = 50) {
  QTimer t;
  t.setSingleShot(true);
  t.start(ms);
  while (t.isActive()) QApplication::processEvents(QEventLoop::AllEvents, 10);
}
