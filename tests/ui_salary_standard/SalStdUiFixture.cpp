#include "SalStdUiFixture.h"

#include "core/DataSet.h"

namespace {
// The migrated database is built once per run and copied for every test: migrating dominates
// the time of a test otherwise.
QByteArray MigratedDatabase() {
  static const QByteArray bytes = [] {
    TTempDataDir scratch;
    scratch.InstallScripts();
    TScriptedUiServices user;
    {
      TDMSys module(&user);
      if (!module.DataModuleCreate()) ADD_FAILURE() << "start-up failed";
    }
    return ReadAll(scratch.DataPath() + "db/Tavro.db");
  }();
  return bytes;
}
} // namespace

void SalStdUi::SetUp() {
  dir.InstallScripts();
  WriteAll(dir.DataPath() + "db/Tavro.db", MigratedDatabase());
  dm = std::make_unique<TDMSys>(&ui);
  ASSERT_TRUE(dm->DataModuleCreate());
  dm->FDConn.ExecSQL("PRAGMA synchronous=OFF"); // a throw-away database need not wait for the disk
}

QString SalStdUi::NewProject(const QVariantMap& columns) {
  QStringList names{"project_name", "hide", "created_at"};
  QStringList marks{"?", "0", "datetime('now','localtime')"};
  QVariantList values{QStringLiteral("界面测试项目")};
  for (auto it = columns.begin(); it != columns.end(); ++it) {
    names << it.key();
    marks << "?";
    values << it.value();
  }
  dm->FDConn.ExecSQL("insert into tavro_projects(" + names.join(',') + ") values(" + marks.join(',') + ")", values);
  projectId = QString::number(dm->FDConn.LastInsertRowId());
  EXPECT_TRUE(dm->OpenProject(projectId));
  return projectId;
}

QVariantMap SalStdUi::WorkedExample(const QVariantMap& overrides) {
  QVariantMap m{{"start_grade", 1}, {"end_grade", 3}, {"start_grade_sal", 10000.0}, {"end_grade_sal", 40000.0}, {"levels", 5},
                {"center_level", 3}, {"level_ratio", 1.1}, {"curve_model", 2}, {"round_type", 2}, {"round_digits", 3}};
  for (auto it = overrides.begin(); it != overrides.end(); ++it) m[it.key()] = it.value();
  return m;
}

std::vector<std::vector<double>> SalStdUi::Standard() {
  TDataSet q(&dm->FDConn);
  q.SQL = "select sal_grade, salary from tavro_salarystd where project_id=" + projectId + " order by sal_grade, sal_level";
  q.Open();
  std::vector<std::vector<double>> grades;
  qint64 previous = -1;
  for (q.First(); !q.Eof(); q.Next()) {
    if (q.Fields(0).AsInteger() != previous) grades.emplace_back();
    previous = q.Fields(0).AsInteger();
    grades.back().push_back(q.Fields(1).AsFloat());
  }
  return grades;
}

QVariant SalStdUi::Scalar(const QString& sql) {
  TDataSet q(&dm->FDConn);
  q.SQL = sql;
  q.Open();
  return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}

void SalStdUi::Exec(const QString& sql) { dm->FDConn.ExecSQL(sql); }
