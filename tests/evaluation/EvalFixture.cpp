/*
 * Builds a scratch evaluation environment for the tests. The constructor installs scripts into a
 * temporary data directory, starts a data module wired to the scripted UI services, and swaps the
 * lookup table for rows whose scores can be worked out by hand. The Add helpers insert projects,
 * departments and positions straight into the database and return each new row id, so they must
 * run before Open loads the project. Exec and Value send SQL through the module's FDQryTmpSec
 * query, and Select moves FDQryPostion onto a position that is already loaded.
 */
#include "EvalFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

TEvalFixture::TEvalFixture() {
  Dir.InstallScripts();
  DM = std::make_unique<TDMSys>(&Ui);
  EXPECT_TRUE(DM->DataModuleCreate());
  // a throw-away database need not wait for the disk after every statement
  DM->FDConn.ExecSQL(QStringLiteral("PRAGMA synchronous=OFF"));
  // Runs after DataModuleCreate and deletes every tavro_base_data row first, so these hand-made
  // rows are the only lookup data present.
  InstallLookupFixture(*DM);
}

TEvalFixture::~TEvalFixture() = default;

void TEvalFixture::Exec(const QString& sql) { DM->RunSQL(&DM->FDQryTmpSec, sql, false); }

QVariant TEvalFixture::Value(const QString& sql) {
  DM->RunSQL(&DM->FDQryTmpSec, sql, true);
  // An empty result gives an invalid QVariant rather than an error, which lets callers test
  // isValid() for a missing row.
  if (DM->FDQryTmpSec.IsEmpty()) return QVariant();
  DM->FDQryTmpSec.First();
  return DM->FDQryTmpSec.Fields(0).Value();
}

void TEvalFixture::InstallLookupFixture(TDMSys& dm) {
  QStringList rows;
  // Builds one VALUES tuple from the quoted type, then the keys, then the value, padded with NULL
  // to the five columns data_type and data_1..data_4. For example, add("知识", {1,2,3}, 51) gives
  // ('知识',1,2,3,51), and add("分数职级转换", {100}, 40) gives ('分数职级转换',100,40,NULL,NULL).
  auto add = [&rows](const QString& type, std::initializer_list<qint64> keys, qint64 value) {
    QStringList cells{"'" + type + "'"};
    for (qint64 k : keys) cells << QString::number(k);
    cells << QString::number(value);
    while (cells.size() < 5) cells << "NULL";
    rows << "(" + cells.join(",") + ")";
  };
  // For i=2, c=3 this stores 影响分数转换 9, 沟通 43, 创新 63 and 危险 13, plus 知识 rows 92..94 for b=1..3.
  for (int i = 1; i <= 3; ++i)
    for (int c = 1; c <= 3; ++c) {
      add(QStringLiteral("影响分数转换"), {i, c}, 3 * i + c);
      add(QStringLiteral("沟通"), {i, c}, 20 * i + c);
      add(QStringLiteral("创新"), {i, c}, 30 * i + c);
      add(QStringLiteral("危险"), {i, c}, 5 * i + c);
      for (int b = 1; b <= 3; ++b) add(QStringLiteral("知识"), {i, c, b}, 40 * i + 4 * c + b);
    }
  // 影响 is keyed only on size 3, so any project of another size finds no 影响 row.
  for (int s = 0; s <= 15; ++s) add(QStringLiteral("影响"), {s, 3}, 10 * s);
  add(QStringLiteral("分数职级转换"), {100}, 40);
  add(QStringLiteral("分数职级转换"), {200}, 41);
  add(QStringLiteral("分数职级转换"), {250}, 42);
  add(QStringLiteral("分数职级转换"), {300}, 43);
  dm.RunSQL(&dm.FDQryTemp, QStringLiteral("DELETE FROM tavro_base_data"), false);
  // All generated rows go in as a single multi-row INSERT.
  dm.RunSQL(&dm.FDQryTemp, "INSERT INTO tavro_base_data (data_type, data_1, data_2, data_3, data_4) VALUES " + rows.join(","), false);
  dm.RunSQL(&dm.FDQryTemp,
            QStringLiteral("INSERT INTO tavro_base_data (data_type, data_1, data_2, data_class_1, data_class_2, data_source) VALUES "
                           "('机构类别', 20, 1, '年营业收入', '工商企业', 'mercer'), ('机构类别', 1, 2, '总资产', '商业银行', 'mercer'), "
                           "('机构类别', 20, 9, '年收入', '其他来源', 'other')"),
            false);
  dm.RunSQL(&dm.FDQryTemp,
            QStringLiteral("INSERT INTO tavro_base_data (data_type, data_1, data_3, data_5) VALUES "
                           "('机构规模', 1, 10, 100), ('机构规模', 2, 20, 200), ('机构规模', 3, 40, 400), ('机构规模', 4, 80, 800), "
                           "('机构规模', 5, 0, 0)"),
            false);
}

qint64 TEvalFixture::AddProject(const QString& name, bool scored, int orgSize) {
  Exec(QStringLiteral("INSERT INTO tavro_projects (project_name, PE_mode, Hide, created_at, org_size) VALUES ('%1', %2, 0, datetime('now'), %3)")
           .arg(TDMSys::QuotedStr(name))
           .arg(scored ? 1 : 0)
           .arg(orgSize));
  return DM->FDConn.LastInsertRowId();
}

qint64 TEvalFixture::AddDept(qint64 project, const QString& code, const QString& name) {
  DM->FDConn.ExecSQL(QStringLiteral("INSERT INTO tavro_depts (project_id, dept_code, dept_name) VALUES (?, ?, ?)"), {project, code, name});
  return DM->FDConn.LastInsertRowId();
}

// The stored list runs name, dept, eleven ratings, total, grade, which matches the fifteen
// placeholders. ratings.value(i) yields an invalid QVariant past the list's end, so an empty list
// stores eleven NULL ratings.
qint64 TEvalFixture::AddPosition(qint64 dept, const QString& name, const QVariantList& ratings, const QVariant& total, const QVariant& grade) {
  QVariantList values{name, dept};
  for (int i = 0; i < 11; ++i) values << ratings.value(i);
  values << total << grade;
  DM->FDConn.ExecSQL(QStringLiteral("INSERT INTO tavro_positions (pos_name, dept_id, impact, contribution, communication, frame, innovation, "
                                    "complexity, knowledge, team, breadth, fatalness, environment, total, sal_grade) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values);
  return DM->FDConn.LastInsertRowId();
}

void TEvalFixture::Open(qint64 project) {
  // ASSERT_TRUE returns from this void function on failure, so LoadPosEvalData then never runs.
  ASSERT_TRUE(DM->OpenProject(QString::number(project)));
  DM->LoadPosEvalData();
}

void TEvalFixture::Select(qint64 position) { ASSERT_TRUE(DM->FDQryPostion.Locate(QStringLiteral("id"), position)); }

QVariantList Ratings(std::initializer_list<double> values) {
  QVariantList list;
  // A 0 becomes an empty rating, and the list is padded to eleven. For example, Ratings({2, 2.5})
  // gives 2, 2.5 and nine empty values.
  for (double v : values) list << (v == 0 ? QVariant() : QVariant(v));
  while (list.size() < 11) list << QVariant();
  return list;
}
