#pragma once
#include "core/DataSet.h"
#include "core/Exceptions.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "ScriptedUiServices.h"

#include "TestSupport.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures: gtest prints a QString as its text.

// A started data module over a fresh database with the delivered scripts, and the means to seed
// projects, departments, positions and salary standards with plain SQL.
class TPlacementTest : public ::testing::Test {
protected:
  void SetUp() override {
    Dir.InstallScripts();
    DM = std::make_unique<TDMSys>(&Ui);
    ASSERT_TRUE(DM->DataModuleCreate());
    Exec("PRAGMA synchronous=OFF"); // seeding row by row without a disk flush each: tests stay fast
  }

  void Exec(const QString& sql) { DM->FDConn.ExecSQL(sql); }

  // Rows joined by ";", columns by "|", NULL as empty.
  QString Query(const QString& sql) { return QueryRows(DM->FDConn, sql); }

  void AddProject(int id, int levels = 5, const QString& rule = QStringLiteral("2")) {
    Exec(QStringLiteral("insert into tavro_projects(id,project_name,levels,compute_model,hide,created_at) values(%1,'项目%1',%2,%3,0,"
                        "'2024-01-0%1 00:00:00')")
             .arg(id)
             .arg(levels)
             .arg(rule.isEmpty() ? QStringLiteral("NULL") : rule));
  }
  void AddDept(int id, int project, const QString& name) {
    Exec(QStringLiteral("insert into tavro_depts(id,project_id,dept_name) values(%1,%2,'%3')").arg(id).arg(project).arg(name));
  }
  void AddPosition(int id, int dept, const QString& name, const QString& grade) {
    Exec(QStringLiteral("insert into tavro_positions(id,dept_id,pos_name,sal_grade) values(%1,%2,'%3',%4)").arg(id).arg(dept).arg(name, grade));
  }
  // Steps 1.. of a grade in the given order; "NULL" stores a missing amount.
  void AddStandard(int project, int grade, const QStringList& amounts) {
    for (int i = 0; i < amounts.size(); ++i)
      Exec(QStringLiteral("insert into tavro_salarystd(project_id,sal_grade,sal_level,salary) values(%1,%2,%3,%4)")
               .arg(project)
               .arg(grade)
               .arg(i + 1)
               .arg(amounts[i]));
  }
  void AddStaff(int id, int project, const QString& name, const QString& dept, const QString& pos, const QString& salary,
                const QString& positionId = QStringLiteral("NULL"), const QString& deptId = QStringLiteral("NULL")) {
    Exec(QStringLiteral("insert into tavro_salary(id,project_id,staff_code,staff_name,real_dept_name,real_position,compute_salary,position_id,dept_id) "
                        "values(%1,%2,'S%1','%3','%4','%5',%6,%7,%8)")
             .arg(id)
             .arg(project)
             .arg(name, dept, pos, salary, positionId, deptId));
  }
  void Open(int project) { ASSERT_TRUE(DM->OpenProject(QString::number(project))); }

  QString Log() { return QString::fromUtf8(ReadAll(Logger.CurrentFileName())); }

  TTempDataDir Dir;
  TScriptedUiServices Ui;
  std::unique_ptr<TDMSys> DM;
};

inline QString Fixture(const QString& name) { return SourcePath(QStringLiteral("tests/data/placement/") + name); }
