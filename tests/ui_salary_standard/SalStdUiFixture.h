#pragma once
#include "ModalWatch.h"
#include "TestSupport.h"

#include "core/UDMSys.h"
#include "ScriptedUiServices.h"

#include <QApplication>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A started data module on a fresh database with the scripted user, and a project to work on.
class SalStdUi : public ::testing::Test {
protected:
  void SetUp() override;
  // Inserts a project with these columns and opens it; returns its id.
  QString NewProject(const QVariantMap& columns);
  // Grades 1-3, mid-points 10000 and 40000, 5 steps around step 3, ratio 1.1, exponential,
  // half up at hundreds; overrides replace single columns (an invalid QVariant stores NULL).
  static QVariantMap WorkedExample(const QVariantMap& overrides = {});
  // The stored amounts of the project, grade by grade in step order.
  std::vector<std::vector<double>> Standard();
  QVariant Scalar(const QString& sql);
  void Exec(const QString& sql);

  TTempDataDir dir;
  TScriptedUiServices ui;
  std::unique_ptr<TDMSys> dm;
  QString projectId;
};

