/*
 * Drives the data module's start-up against a temporary data folder holding scripts that each test
 * writes. A schema script builds a new database. Numbered scripts under version upgrade an
 * existing one and are registered in db_migrations. Start runs one full start-up with a scripted
 * UI that records message boxes. Query reads results through a second module. The tests check
 * which scripts run and in what order, the log lines and messages each path leaves, and that
 * refused or failing starts leave the file unchanged or rolled back.
 */
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "ScriptedUiServices.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Creates the migration register, one table, and a row whose text holds a semicolon, to exercise
// statement splitting.
const char* kSchema =
    "-- a small schema of the test's own\n"
    "CREATE TABLE db_migrations (version INTEGER NOT NULL UNIQUE, name TEXT, applied_at TEXT);\n"
    "CREATE TABLE items (id INTEGER PRIMARY KEY, label TEXT);\n"
    "INSERT INTO items (label) VALUES ('a;b');\n";

struct MigrationFixture : ::testing::Test {
  TTempDataDir Dir;
  TScriptedUiServices Ui;
  QString Migrate() const { return Dir.DataPath() + "db/migrate/"; }
  void Script(const QString& rel, const QByteArray& text) { WriteAll(Migrate() + rel, text); }
  // Every test starts with this schema in place; some remove or replace it.
  void SetUp() override { Script("schema.sql", kSchema); }

  // one start-up, as the program runs it
  bool Start() {
    TDMSys dm(&Ui);
    return dm.DataModuleCreate();
  }
  // Uses its own module and connection, so reads go straight to the file; columns are joined with
  // | and rows with ;.
  QString Query(const QString& sql) {
    TScriptedUiServices ui;
    TDMSys dm(&ui);
    dm.InitPaths();
    dm.FDConn.Open(dm.DBFilePath());
    dm.RunSQL(&dm.FDQryTemp, sql, true);
    QStringList rows;
    for (dm.FDQryTemp.First(); !dm.FDQryTemp.Eof(); dm.FDQryTemp.Next()) {
      QStringList cols;
      for (int i = 0; i < dm.FDQryTemp.FieldCount(); ++i) cols << dm.FDQryTemp.Fields(i).AsString();
      rows << cols.join('|');
    }
    return rows.join(';');
  }
  QString Log() const {
    // Start-up logs into the data folder's logs directory, in a file named for the real current
    // date.
    return QString::fromUtf8(ReadAll(Dir.DataPath() + "logs/tavro-" + QDate::currentDate().toString("yyyy-MM-dd") + ".log"));
  }
  QByteArray DbHash() const {
    // Hash of the whole database file, to show that a start left it byte for byte unchanged.
    return QCryptographicHash::hash(ReadAll(Dir.DataPath() + "db/Tavro.db"), QCryptographicHash::Sha256);
  }
};
} // namespace

TEST_F(MigrationFixture, NewDatabaseRunsSchemaOnceAndRegistersEveryScript) {
  // On a new database, numbered scripts are registered but not run; the short-numbered and
  // non-numeric files are ignored.
  Script("version/001_first.sql", "CREATE TABLE never_run (x);");
  Script("version/002_second.sql", "CREATE TABLE never_run_2 (x);");
  Script("version/03_short.sql", "junk");
  Script("version/abc_x.sql", "junk");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Ui.Shown.isEmpty());
  // Versions registered at creation carry only their three-digit number as their name.
  EXPECT_EQ(Query("select version, name from db_migrations order by version"), "1|001;2|002");
  EXPECT_EQ(Query("select label from items"), "a;b") << "a semicolon inside quotes stays in its statement";
  EXPECT_EQ(Query("select count(*) from sqlite_master where name like 'never_run%'"), "0");
  const QString log = Log();
  EXPECT_TRUE(log.contains("新库已创建，开始初始化..."));
  // The schema counts 3 statements, because the quoted semicolon does not split one.
  EXPECT_TRUE(log.contains("执行建库脚本: schema.sql (3 条语句)"));
  EXPECT_TRUE(log.contains("登记初始迁移: 002"));
  EXPECT_TRUE(log.contains("空库初始化完成，共登记 2 个迁移"));

  // the second start applies nothing and changes nothing
  const QByteArray before = DbHash();
  ASSERT_TRUE(Start());
  EXPECT_EQ(DbHash(), before);
  EXPECT_TRUE(Log().contains("目录迁移 2 个，库中已应用 2 个"));
}

TEST_F(MigrationFixture, PendingScriptsRunInOrderEachRegisteredWithItsFileName) {
  Script("version/001_a.sql", "");
  Script("version/002_b.sql", "");
  ASSERT_TRUE(Start());
  Script("version/003_add_col.sql", "ALTER TABLE items ADD COLUMN extra TEXT;\nUPDATE items SET extra = 'three';");
  Script("version/004_use_col.sql", "UPDATE items SET extra = extra || '+four'; -- needs 003 first");
  // Shares number 003 with 003_add_col.sql but comes later by name, so it never runs.
  Script("version/003_z_duplicate.sql", "UPDATE items SET extra = 'duplicate ran';");
  ASSERT_TRUE(Start());
  // Scripts run on a later start are registered under their full file name.
  EXPECT_EQ(Query("select version, name from db_migrations where version > 2 order by version"), "3|003_add_col.sql;4|004_use_col.sql");
  EXPECT_EQ(Query("select extra from items"), "three+four") << "only the first script of a number runs";
  EXPECT_TRUE(Log().contains("执行待应用迁移 003: 003_add_col.sql"));
  EXPECT_TRUE(Log().contains("迁移脚本执行完成: 004_use_col.sql"));
}

TEST_F(MigrationFixture, SchemaRowCoversVersionsUpToIt) {
  Script("version/001_a.sql", "");
  Script("version/002_b.sql", "");
  Script("version/003_c.sql", "");
  Script("version/004_d.sql", "UPDATE items SET label = 'four';");
  ASSERT_TRUE(Start());
  {
    TScriptedUiServices ui;
    TDMSys dm(&ui);
    dm.InitPaths();
    dm.FDConn.Open(dm.DBFilePath());
    // Replaces the register with a single version-3 row named as the schema script in capitals.
    dm.FDConn.ExecSQL("DELETE FROM db_migrations; INSERT INTO db_migrations VALUES (3, 'SCHEMA.SQL', '2020-01-01 00:00:00')");
    QStringList applied;
    // A schema row covers every version up to its own, so 001 to 003 count as applied.
    EXPECT_EQ(dm.ListAppliedVersions(applied), 3);
    EXPECT_EQ(applied, QStringList({"001", "002", "003"}));
  }
  // Only 004 is pending, and it runs.
  ASSERT_TRUE(Start());
  EXPECT_EQ(Query("select label from items"), "four");
}

TEST_F(MigrationFixture, NewerDatabaseIsRefusedAndLeftByteIdentical) {
  Script("version/001_a.sql", "");
  Script("version/005_e.sql", "");
  ASSERT_TRUE(Start());
  // With 005 registered but its script gone, the database is newer than the scripts; the pending
  // 004 must not run.
  QFile::remove(Migrate() + "version/005_e.sql");
  Script("version/004_d.sql", "UPDATE items SET label = 'must not run';");
  const QByteArray before = DbHash();
  // The start is refused before any script runs, so the hash is unchanged and exactly one warning
  // box shows.
  EXPECT_FALSE(Start());
  EXPECT_EQ(DbHash(), before);
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_EQ(Ui.Shown[0].Icon, TMsgIcon::Warning);
  EXPECT_EQ(Ui.Shown[0].Caption, "提示");
  EXPECT_EQ(Ui.Shown[0].Text, "数据库版本高于当前程序版本，无法打开。\r\n\r\n数据库里已应用了一些当前程序没有的迁移脚本，\r\n"
                              "说明这个库是用更新版本的Tavro程序创建的。\r\n\r\n请使用新版本的Tavro程序打开此数据库。\r\n"
                              "不要删除 Tavro.db，其中的数据仍然有效。");
  EXPECT_TRUE(Log().contains("库中存在版本 005，但程序目录里找不到对应脚本（库比程序新）"));
  EXPECT_TRUE(Log().contains("数据库迁移失败"));
  EXPECT_TRUE(Log().contains("数据库版本高于程序版本，程序无法启动"));
}

TEST_F(MigrationFixture, FailingMigrationRollsBackAndKeepsEarlierVersions) {
  Script("version/001_a.sql", "");
  ASSERT_TRUE(Start());
  Script("version/002_ok.sql", "UPDATE items SET label = 'two';");
  // 003 fails on its second statement, so its first statement rolls back with it and 004 never
  // starts.
  Script("version/003_bad.sql", "UPDATE items SET label = 'three'; INSERT INTO no_such_table VALUES (1);");
  Script("version/004_later.sql", "UPDATE items SET label = 'four';");
  EXPECT_FALSE(Start());
  // 002 was kept when 003 failed, so its label stays and only versions 1 and 2 are registered.
  EXPECT_EQ(Query("select label from items"), "two");
  EXPECT_EQ(Query("select group_concat(version) from db_migrations"), "1,2");
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_EQ(Ui.Shown[0].Icon, TMsgIcon::Error);
  EXPECT_EQ(Ui.Shown[0].Text, "数据库升级失败，程序无法启动。\r\n\r\n请确认升级脚本目录完整：\r\n" + Migrate() +
                                  "\r\n\r\n原有数据未被破坏，修复脚本后重新启动即可。");
  EXPECT_TRUE(Log().contains("异常[执行迁移脚本 " + Migrate() + "version/003_bad.sql] EDatabaseError: no such table: no_such_table"));
  // fixing the script lets the next start resume with it
  Script("version/003_bad.sql", "UPDATE items SET label = label || '+three';");
  Ui.Shown.clear();
  ASSERT_TRUE(Start());
  EXPECT_EQ(Query("select label from items"), "four");
}

TEST_F(MigrationFixture, MissingOrBrokenSchemaOnANewDatabase) {
  QFile::remove(Migrate() + "schema.sql");
  EXPECT_FALSE(Start());
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_EQ(Ui.Shown[0].Text, "数据库初始化失败，程序无法启动。\r\n请确认迁移脚本目录完整：\r\n" + Migrate());
  EXPECT_TRUE(Log().contains("建库脚本不存在: " + Migrate() + "schema.sql"));
  // the file stays and counts as an existing, empty database next time; a broken schema rolls back whole
  Script("schema.sql", "CREATE TABLE db_migrations (version INTEGER UNIQUE, name TEXT, applied_at TEXT); CREATE TABLE x (; ");
  Ui.Shown.clear();
  EXPECT_FALSE(Start());
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_TRUE(Ui.Shown[0].Text.startsWith("数据库升级失败，程序无法启动。"));
  // Nothing of the broken schema survived, not even the register table created before the error.
  EXPECT_EQ(Query("select count(*) from sqlite_master"), "0");
  // with a sound schema the same file is built
  Script("schema.sql", kSchema);
  Script("version/001_a.sql", "");
  ASSERT_TRUE(Start());
  // Built this time, with its one version script registered.
  EXPECT_EQ(Query("select count(*) from db_migrations"), "1");
}

TEST_F(MigrationFixture, ExistingDatabaseWithoutScriptsOrWithJunkFile) {
  ASSERT_TRUE(Start()); // new database with no version scripts: registers none
  // an empty register counts as an empty database: schema.sql runs again, and this one cannot
  EXPECT_FALSE(Start());
  // The earlier schema run already created db_migrations, so running the schema again fails.
  EXPECT_TRUE(Log().contains("异常[执行建库脚本 " + Migrate() + "schema.sql] EDatabaseError: table db_migrations already exists"));

  // 8192 bytes of 'z' are no SQLite file, so opening fails.
  WriteAll(Dir.DataPath() + "db/Tavro.db", QByteArray(8192, 'z'));
  Ui.Shown.clear();
  EXPECT_FALSE(Start());
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_TRUE(Ui.Shown[0].Text.startsWith("数据库打开失败，程序无法启动：\r\n")) << Ui.Shown[0].Text.toStdString();
  EXPECT_EQ(ReadAll(Dir.DataPath() + "db/Tavro.db"), QByteArray(8192, 'z')) << "a foreign file is never overwritten";
}

TEST_F(MigrationFixture, NoVersionScriptsForANonEmptyDatabase) {
  Script("version/001_a.sql", "");
  ASSERT_TRUE(Start());
  QFile::remove(Migrate() + "version/001_a.sql");
  // A database with registered versions but no version scripts at all is refused.
  EXPECT_FALSE(Start());
  EXPECT_TRUE(Log().contains("version 目录下没有找到任何迁移脚本: " + Migrate() + "version/"));
}

TEST(SplitSQLScript, StatementsCommentsAndStrings) {
  // Statements come back trimmed, without semicolons or comments. Single quotes protect semicolons
  // and comment markers, and double quotes do not. A block comment leaves no space in its place,
  // and an unclosed one drops the rest.
  struct TCase {
    const char* Script;
    QStringList Expected;
  } cases[] = {
      {"select 1; select 2", {"select 1", "select 2"}},
      {"insert into t values ('a;b');", {"insert into t values ('a;b')"}},
      {"insert into t values ('it''s; ok')", {"insert into t values ('it''s; ok')"}},
      {"-- select 1; select 2\nselect 3;", {"select 3"}},
      {"select 4; -- remark; with semicolon\n", {"select 4"}},
      {"select 5 -- trailing remark", {"select 5"}},
      {"DROP/* gone */TABLE t;", {"DROPTABLE t"}},
      {"select 6; /* never closed; select 7;", {"select 6"}},
      {";;  ;\r\n;", {}},
      {"-- only a comment\n/* and a block */", {}},
      {"select \"a;b\"", {"select \"a", "b\""}},
      {"select '--not a comment', '/*nor this*/'", {"select '--not a comment', '/*nor this*/'"}},
      {"select 8\r\n  from t\r\n;", {"select 8\r\n  from t"}},
  };
  for (const TCase& c : cases) {
    // Starts with a stale entry, to show the list is replaced rather than appended to.
    QStringList list{"stale"};
    const int n = TDMSys::SplitSQLScript(QString::fromUtf8(c.Script), list);
    EXPECT_EQ(list, c.Expected) << c.Script;
    // The return value equals the number of statements.
    EXPECT_EQ(n, c.Expected.size());
  }
}
