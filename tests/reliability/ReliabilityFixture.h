#pragma once
#include "core/Connection.h"
#include "core/DataSet.h"
#include "core/Exceptions.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "placement/StaffCsvFile.h"
#include "ScriptedUiServices.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <unistd.h>

// Readable failures: gtest prints a QString as its text, cut short after 300 characters.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.left(300).toStdString(); }


// Every row of every table of a database file, through a connection of its own, as one digest
// with the row counts in front: equal digests mean not one stored value moved. The applied
// times of the migration register are left out.
inline QString DatabaseDigest(const QString& dbFile) {
  TConnection c;
  c.Open(dbFile);
  TDataSet tables(&c);
  tables.SQL = QStringLiteral("select name from sqlite_master where type='table' order by name");
  tables.Open();
  QStringList counts;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (tables.First(); !tables.Eof(); tables.Next()) {
    const QString t = tables.Fields(0).AsString();
    TDataSet rows(&c);
    rows.SQL = t == QLatin1String("db_migrations") ? QStringLiteral("select version, name from db_migrations order by version")
                                                    : QStringLiteral("select * from \"%1\" order by rowid").arg(t);
    rows.Open();
    counts << t + "=" + QString::number(rows.RecordCount());
    for (rows.First(); !rows.Eof(); rows.Next())
      for (int i = 0; i < rows.FieldCount(); ++i) {
        const QVariant v = rows.Fields(i).Value();
        hash.addData((v.isNull() ? QStringLiteral("\x01NULL") : v.toString()).toUtf8());
        hash.addData(QByteArrayView("\x02", 1));
      }
  }
  return counts.join(' ') + " #" + QString::fromLatin1(hash.result().toHex().left(16));
}

// A staff file of rows spread over the seeded departments and positions.
inline QString StaffCsv(int rows, int salaryBase = 3000) {
  QString text = QStringLiteral("员工编号,员工姓名,部门,岗位,套档薪酬\r\n");
  for (int i = 0; i < rows; ++i)
    text += QStringLiteral("E%1,员工%1,部门%2,岗位%2-%3,%4\r\n").arg(i).arg(i % 5).arg(i % 3).arg(salaryBase + (i * 37) % 9000);
  return text;
}

// A started data module over a fresh data folder: project 1 with five departments of three
// positions each (grades 40-54), a computed standard, rule 2, and a first staff import placed.
class TReliabilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    Dir.InstallScripts();
    DM = std::make_unique<TDMSys>(&Ui);
    ASSERT_TRUE(DM->DataModuleCreate());
  }

  void Exec(const QString& sql) { DM->FDConn.ExecSQL(sql); }
  QString Scalar(const QString& sql) {
    TDataSet q(&DM->FDConn);
    q.SQL = sql;
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
  }
  QString DbFile() const { return Dir.DataPath() + "db/Tavro.db"; }

  void SeedProject() {
    Exec("insert into tavro_projects(id,project_name,version,PE_mode,levels,center_level,Hide,created_at,start_grade,end_grade,"
         "start_grade_sal,end_grade_sal,curve_model,level_ratio,round_type,round_digits,compute_model) "
         "values(1,'甲公司',1,1,5,3,0,'2024-01-01 00:00:00',40,54,3000,20000,2,1.1,2,2,2)");
    for (int d = 0; d < 5; ++d) {
      Exec(QStringLiteral("insert into tavro_depts(id,project_id,dept_code,dept_name) values(%1,1,'D%2','部门%2')").arg(d + 1).arg(d));
      for (int p = 0; p < 3; ++p)
        Exec(QStringLiteral("insert into tavro_positions(pos_code,pos_name,dept_id,sal_grade) values('P%1%2','岗位%1-%2',%3,%4)")
                 .arg(d)
                 .arg(p)
                 .arg(d + 1)
                 .arg(40 + d * 3 + p));
    }
    ASSERT_TRUE(DM->OpenProject(QStringLiteral("1")));
    ASSERT_EQ(DM->CalcSalStd(), 0);
    ASSERT_EQ(Import(StaffCsv(30)).Code, 0);
  }

  // The wizard's run over a text: replace, match by position, place.
  TDMSys::TSalaryImportResult Import(const QString& text, bool place = true, const QString& staffClass = QString()) {
    TStaffCsvFile csv;
    csv.LoadText(text);
    TDMSys::TSalaryImportOptions o;
    o.FileName = QStringLiteral("staff.csv");
    o.CodeCol = 1;
    o.NameCol = 2;
    o.DeptCol = 3;
    o.PosCol = 4;
    o.SalaryCol = 5;
    o.StaffClass = staffClass;
    o.Append = false;
    o.AutoMatch = true;
    o.MatchMode = 0;
    o.PlaceAfterImport = place;
    return DM->RunSalaryImport(csv, o, nullptr);
  }

  TTempDataDir Dir;
  TScriptedUiServices Ui;
  std::unique_ptr<TDMSys> DM;
};
