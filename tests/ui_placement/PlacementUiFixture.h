#pragma once
#include "ModalWatch.h"
#include "TestSupport.h"

#include "core/DataSet.h"
#include "core/UDMSys.h"
#include "ScriptedUiServices.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>


// The scripted user, who can also look at the windows whenever an operation lets pending
// messages run (that is, in the middle of an import or a placement).
class TProbeUi : public TScriptedUiServices {
public:
  void ProcessMessages() override {
    TScriptedUiServices::ProcessMessages();
    if (OnProcessMessages) OnProcessMessages();
  }
  TMsgResult MessageBox(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) override {
    if (OnMessageBox) OnMessageBox(text);
    return TScriptedUiServices::MessageBox(text, caption, icon, buttons);
  }
  std::function<void()> OnProcessMessages;
  std::function<void(const QString&)> OnMessageBox; // sees the windows as they stand behind the message
};

// A started data module over a fresh database: project 1 (five steps, rule as given) with two
// departments, three positions of grade 50 with its standard, and project 2 with staff of its own.
class PlacementUi : public ::testing::Test {
protected:
  void SetUp() override {
    dir.InstallScripts();
    ASSERT_TRUE(dm.DataModuleCreate());
    Exec("PRAGMA synchronous=OFF");
    AddProject(1, "2");
    AddProject(2, "1");
    Exec("insert into tavro_depts(id,project_id,dept_name) values(1,1,'财务部'),(2,1,'人事部'),(9,2,'别部')");
    Exec("insert into tavro_positions(id,dept_id,pos_name,sal_grade) values(1,1,'会计',50),(2,2,'经理',50),(3,9,'外岗',50),(4,1,'出纳',50)");
    const int amounts[] = {3000, 3300, 3600, 3900, 4200};
    for (int i = 0; i < 5; ++i)
      Exec(QStringLiteral("insert into tavro_salarystd(project_id,sal_grade,sal_level,salary) values(1,50,%1,%2)").arg(i + 1).arg(amounts[i]));
    Exec("insert into tavro_salary(id,project_id,staff_code,staff_name,real_dept_name,real_position,compute_salary,position_id,dept_id) "
         "values(20,2,'X1','己','别部','外岗',3000,3,9)");
  }

  void AddProject(int id, const QString& rule) {
    Exec(QStringLiteral("insert into tavro_projects(id,project_name,levels,compute_model,hide,created_at) values(%1,'项目%1',5,%2,0,'2024-01-01 00:00:00')")
             .arg(id)
             .arg(rule.isEmpty() ? QStringLiteral("NULL") : rule));
  }
  // id, name, department and position as the file gave them, salary, matched position or 0.
  void AddStaff(int id, const QString& name, const QString& dept, const QString& pos, int salary, int positionId = 0) {
    Exec(QStringLiteral("insert into tavro_salary(id,project_id,staff_code,staff_name,real_dept_name,real_position,compute_salary,position_id,dept_id) "
                        "values(%1,1,'S%1','%2','%3','%4',%5,%6,%7)")
             .arg(id)
             .arg(name, dept, pos)
             .arg(salary)
             .arg(positionId ? QString::number(positionId) : QStringLiteral("NULL"))
             .arg(positionId ? QStringLiteral("(select dept_id from tavro_positions where id=%1)").arg(positionId) : QStringLiteral("NULL")));
  }
  void Open(int project) { ASSERT_TRUE(dm.OpenProject(QString::number(project))); }

  void Exec(const QString& sql) { dm.FDConn.ExecSQL(sql); }
  // Rows joined by ";", columns by "|", NULL as empty.
  QString Query(const QString& sql) { return QueryRows(dm.FDConn, sql); }
  QString Fixture(const QString& name) { return SourcePath(QStringLiteral("tests/data/placement/") + name); }
  // A file of this test's own, written into the temporary data folder.
  QString TempFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir.Base() + "/" + name;
    WriteAll(path, bytes);
    return path;
  }

  TTempDataDir dir;
  TProbeUi ui;
  TDMSys dm{&ui};
};


template <typename T> std::unique_ptr<TModalWatch> WhenModal(std::function<void(T*)> fn) { return TModalWatch::For<T>(fn); }
