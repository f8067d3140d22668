#pragma once
#include "ModalWatch.h"
#include "TestSupport.h"

#include "core/UDMSys.h"
#include "ScriptedUiServices.h"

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


template <typename T> std::unique_ptr<TModalWatch> WhenModal(std::function<void(T*)> fn) { return TModalWatch::For<T>(fn); }

// Lets the queued events run for a moment (timers of WhenModal that found nothing run out).
inline void Settle(int ms = 50) {
  QTimer t;
  t.setSingleShot(true);
  t.start(ms);
  while (t.isActive()) QApplication::processEvents(QEventLoop::AllEvents, 10);
}
