#pragma once
#include "core/UDMSys.h"
#include "ScriptedUiServices.h"

#include "TestSupport.h"

#include <QMap>
#include <QVariantMap>
#include <memory>
#include <vector>

// A data module on a fresh temporary database, with helpers to make a project and read back
// its stored salary standard.
class TSalStdTestDb {
public:
  TSalStdTestDb();

  // Inserts a project with these columns and makes it the current one; returns its id.
  QString NewProject(const QVariantMap& columns);
  // The worked example's parameters: grades 1-3, mids 10000/40000, 5 steps, centre 3, ratio 1.1,
  // exponential, half up at hundreds; overrides replace single columns (an invalid QVariant: NULL).
  static QVariantMap WorkedExample(const QVariantMap& overrides = {});
  // Stored amounts of a project: grade -> amounts by step (NaN for a NULL amount).
  QMap<int, std::vector<double>> Standard(const QString& projectId);
  int RowCount(const QString& projectId);
  QVariant Scalar(const QString& sql);
  void Exec(const QString& sql);

  TTempDataDir Dir;
  TScriptedUiServices Ui;
  std::unique_ptr<TDMSys> DM;
};
