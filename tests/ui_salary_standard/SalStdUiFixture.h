#pragma once
#include "ModalWatch.h"
#include "SalStdTestDb.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "core/UDMSys.h"

#include <QApplication>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The salary standard's test database with the scripted user, and the project the window works on.
class SalStdUi : public ::testing::Test {
protected:
  // Inserts a project with these columns and opens it; returns its id.
  QString NewProject(const QVariantMap& columns);
  static QVariantMap WorkedExample(const QVariantMap& overrides = {}) { return TSalStdTestDb::WorkedExample(overrides); }
  // The stored amounts of the project, grade by grade in step order.
  std::vector<std::vector<double>> Standard();
  QVariant Scalar(const QString& sql) { return db.Scalar(sql); }
  void Exec(const QString& sql) { db.Exec(sql); }

  TSalStdTestDb db;
  TTempDataDir& dir = db.Dir;
  TScriptedUiServices& ui = db.Ui;
  std::unique_ptr<TDMSys>& dm = db.DM;
  QString projectId;
};
