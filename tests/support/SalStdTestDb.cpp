/*
 * Gives import and calculation tests a data module over a fresh, fully migrated database in a
 * temporary data folder. The migration runs once per process and its file bytes are cached, and
 * each TSalStdTestDb writes those bytes into its own folder before starting its TDMSys. NewProject
 * inserts and opens a project, and the remaining helpers read the stored standard or run SQL
 * through the module's connection.
 */
#include "SalStdTestDb.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// The migrated database is built once per run and copied for every test: building it writes
// and syncs the whole schema, which dominates the time of a test on a busy disk.
QByteArray MigratedDatabase() {
  // The static initialiser runs on first use only. Later tests get the cached bytes without
  // migrating again.
  static const QByteArray bytes = [] {
    TTempDataDir dir;
    dir.InstallScripts();
    TScriptedUiServices ui;
    {
      // The module lives in its own block, so it is destroyed before the database file is copied.
      TDMSys dm(&ui);
      if (!dm.DataModuleCreate()) ADD_FAILURE() << "start-up failed";
    }
    return ReadAll(dir.DataPath() + "db/Tavro.db");
  }();
  return bytes;
}
} // namespace

TSalStdTestDb::TSalStdTestDb() {
  Dir.InstallScripts();
  // The copy must be in place before DataModuleCreate runs, so start-up opens the migrated
  // database.
  WriteAll(Dir.DataPath() + "db/Tavro.db", MigratedDatabase());
  DM = std::make_unique<TDMSys>(&Ui);
  if (!DM->DataModuleCreate()) ADD_FAILURE() << "start-up failed";
  // a throw-away database need not wait for the disk; transactions behave the same
  DM->FDConn.ExecSQL("PRAGMA synchronous=OFF");
}

QString TSalStdTestDb::NewProject(const QVariantMap& columns) {
  // Name, hide flag and creation time are always set. The caller's columns follow as bound
  // parameters in QVariantMap key order.
  QStringList names{"project_name", "hide", "created_at"};
  QStringList marks{"?", "0", "datetime('now','localtime')"};
  QVariantList values{QStringLiteral("测试项目")};
  for (auto it = columns.begin(); it != columns.end(); ++it) {
    names << it.key();
    marks << "?";
    values << it.value();
  }
  DM->FDConn.ExecSQL("insert into tavro_projects(" + names.join(',') + ") values(" + marks.join(',') + ")", values);
  const QString id = QString::number(DM->FDConn.LastInsertRowId());
  if (!DM->OpenProject(id)) ADD_FAILURE() << "project not opened";
  return id;
}

QVariantMap TSalStdTestDb::WorkedExample(const QVariantMap& overrides) {
  QVariantMap m{{"start_grade", 1},     {"end_grade", 3},     {"start_grade_sal", 10000.0}, {"end_grade_sal", 40000.0},
                {"levels", 5},          {"center_level", 3},  {"level_ratio", 1.1},         {"curve_model", 2},
                {"round_type", 2},      {"round_digits", 3}};
  // Overrides replace matching keys or add new ones; all other defaults stay.
  for (auto it = overrides.begin(); it != overrides.end(); ++it) m[it.key()] = it.value();
  return m;
}

QMap<int, std::vector<double>> TSalStdTestDb::Standard(const QString& projectId) {
  TDataSet q(&DM->FDConn);
  q.SQL = "select sal_grade, sal_level, salary from tavro_salarystd where project_id=" + projectId + " order by sal_grade, sal_level";
  q.Open();
  QMap<int, std::vector<double>> result;
  for (q.First(); !q.Eof(); q.Next()) {
    // Rows come ordered by grade and step. Step k is stored at index k-1, and a missing lower step
    // is left as NaN: if only step 3 is stored, the grade's vector is [NaN, NaN, amount].
    auto& steps = result[int(q.Fields(0).AsInteger())];
    const size_t k = size_t(q.Fields(1).AsInteger());
    if (steps.size() < k) steps.resize(k, std::nan(""));
    steps[k - 1] = q.Fields(2).IsNull() ? std::nan("") : q.Fields(2).AsFloat();
  }
  return result;
}

int TSalStdTestDb::RowCount(const QString& projectId) {
  return Scalar("select count(*) from tavro_salarystd where project_id=" + projectId).toInt();
}

QVariant TSalStdTestDb::Scalar(const QString& sql) {
  TDataSet q(&DM->FDConn);
  q.SQL = sql;
  q.Open();
  // An empty result gives an invalid QVariant, which converts to 0 in RowCount.
  return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}

void TSalStdTestDb::Exec(const QString& sql) { DM->FDConn.ExecSQL(sql); }
