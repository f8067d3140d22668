/*
 * Checks program start-up through the data module, and through the command-line tool, on temporary
 * data folders with the delivered scripts installed. The checks cover the data folders, the
 * configuration file and its defaults, the update check, the log level, the SQL logging helper and
 * the delivered schema. TCountingUpdater records the URL and version that start-up passes in, and
 * counts checks while always reporting no update. The Cli tests run the command-line program
 * through RunCli and compare files before and after each command.
 */
#include "core/Exceptions.h"
#include "core/IUpdateChecker.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "ScriptedUiServices.h"

#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Start-up logs into the data folder's logs directory, in a file named for the current date.
QString TodayLog(const TTempDataDir& dir) {
  return QString::fromUtf8(ReadAll(dir.DataPath() + "logs/tavro-" + QDate::currentDate().toString("yyyy-MM-dd") + ".log"));
}

struct TCountingUpdater : IUpdateChecker {
  int Checks = 0;
  QString Url, Version;
  void SetInfoFileURL(const QString& url) override { Url = url; }
  void SetVersionNumber(const QString& version) override { Version = version; }
  // The comma operator counts the call, then returns false.
  bool CheckUpdate() override { return ++Checks, false; }
  QString NewestVersion() const override { return QString(); }
  QString DownloadPage() const override { return QString(); }
  QString LastError() const override { return QString(); }
};

using TRun = TCliRun;
TRun Cli(const QStringList& args) { return RunCli(QString(), args); }
} // namespace

TEST(Startup, FirstRunCreatesFoldersConfigurationLogAndDatabase) {
  TTempDataDir dir;
  dir.InstallScripts();
  TScriptedUiServices ui;
  TCountingUpdater updater;
  {
    // Scoped so the module is gone before the files are read below.
    TDMSys dm(&ui, &updater);
    ASSERT_TRUE(dm.DataModuleCreate());
    // The data folder is a fixed subfolder of the base, and the database sits in its db folder.
    EXPECT_EQ(dm.DataPath(), dir.Base() + "/Tavro/");
    EXPECT_EQ(dm.DBFilePath(), dir.Base() + "/Tavro/db/Tavro.db");
    EXPECT_FALSE(dm.DebugOn);
    EXPECT_FALSE(dm.AutoOpenPrj);
    EXPECT_TRUE(dm.OnStartCheckUpdate);
    EXPECT_EQ(dm.BuildVersion, "1.0.0.0");
    // With no configuration file, checking at start defaults to on, so start-up checks once,
    // passing the configured URL and the build version.
    EXPECT_EQ(updater.Checks, 1);
    EXPECT_EQ(updater.Url, dm.AUInfoFileURL);
    EXPECT_EQ(updater.Version, "1.0.0.0");
    EXPECT_TRUE(dm.ProjectID.isEmpty());
  }
  const QString ini = QString::fromUtf8(ReadAll(dir.DataPath() + "Tavro.ini"));
  const QStringList lines = ini.split("\r\n", Qt::SkipEmptyParts);
  // A new configuration file has two sections of defaults in seven CRLF-ended lines.
  ASSERT_EQ(lines.size(), 7) << ini.toStdString();
  EXPECT_EQ(lines[0], "[Configure]");
  EXPECT_EQ(lines[1], "AutoOpenProject=0");
  EXPECT_EQ(lines[2], "Debug=0");
  EXPECT_TRUE(lines[3].startsWith("HelpURL="));
  EXPECT_EQ(lines[4], "[LiveUpdate]");
  EXPECT_EQ(lines[5], "OnStartCheck=1");
  EXPECT_TRUE(lines[6].startsWith("InfFileURL="));
  const QString log = TodayLog(dir);
  EXPECT_TRUE(log.contains("] 数据目录: " + dir.DataPath() + "\r\n"));
  EXPECT_TRUE(log.contains("] 程序目录: "));
  EXPECT_TRUE(log.contains("] 配置: AutoOpenPrj=False DebugOn=False\r\n"));
  EXPECT_TRUE(QDir(dir.DataPath() + "db/migrate").exists());
}

TEST(Startup, ExistingSectionsAreLeftAloneAndValuesRead) {
  TTempDataDir dir;
  dir.InstallScripts();
  // 0x1 reads as true, as checked below, and the junk line is kept as it is.
  WriteAll(dir.DataPath() + "Tavro.ini", "[Configure]\r\nAutoOpenProject=0x1\r\nthis is junk\r\n");
  TScriptedUiServices ui;
  TCountingUpdater updater;
  {
    TDMSys dm(&ui, &updater);
    ASSERT_TRUE(dm.DataModuleCreate());
    EXPECT_TRUE(dm.AutoOpenPrj);
    EXPECT_FALSE(dm.DebugOn) << "a missing key reads its default";
  }
  const QByteArray ini = ReadAll(dir.DataPath() + "Tavro.ini");
  // Only the missing LiveUpdate section is appended; the existing lines, junk included, stay
  // unchanged.
  EXPECT_TRUE(ini.startsWith("[Configure]\r\nAutoOpenProject=0x1\r\nthis is junk\r\n[LiveUpdate]\r\nOnStartCheck=1\r\nInfFileURL=http"))
      << "only the missing section is added: " << ini.constData();
  // Three original lines plus three added ones.
  EXPECT_EQ(ini.count("\r\n"), 6);

  // OnStartCheck=0: no update check at all; Debug=True counts as absent
  WriteAll(dir.DataPath() + "Tavro.ini", "[Configure]\r\nDebug=True\r\n[LiveUpdate]\r\nOnStartCheck=0\r\n");
  TDMSys dm(&ui, &updater);
  ASSERT_TRUE(dm.DataModuleCreate());
  // Still 1, from the first module: OnStartCheck=0 skips the check on this start.
  EXPECT_EQ(updater.Checks, 1);
  EXPECT_FALSE(dm.DebugOn);
  // Logger is the program's global logger, left at info level when debug is off.
  EXPECT_EQ(Logger.MinLevel, llInfo);
}

TEST(Startup, DebugSwitchesTheLogToDebugLevel) {
  TTempDataDir dir;
  dir.InstallScripts();
  WriteAll(dir.DataPath() + "Tavro.ini", "[Configure]\r\nDebug=1\r\n[LiveUpdate]\r\nOnStartCheck=0\r\n");
  TScriptedUiServices ui;
  TDMSys dm(&ui);
  ASSERT_TRUE(dm.DataModuleCreate());
  EXPECT_TRUE(dm.DebugOn);
  // Debug=1 lowers the global logger to debug level and turns on ToIDE.
  EXPECT_EQ(Logger.MinLevel, llDebug);
  EXPECT_TRUE(Logger.ToIDE);
  Logger.Debug("debug line");
  EXPECT_TRUE(TodayLog(dir).contains("[DEBUG] [T"));
  Logger.MinLevel = llInfo; // the logger is shared by every test of this binary
  Logger.ToIDE = false;
}

TEST(Startup, SaveIniValueWritesOneKeyAndLeavesTheMemberAlone) {
  TTempDataDir dir;
  dir.InstallScripts();
  TScriptedUiServices ui;
  TDMSys dm(&ui);
  ASSERT_TRUE(dm.DataModuleCreate());
  const QByteArray before = ReadAll(dir.DataPath() + "Tavro.ini");
  // SaveIniValue changes the file only; AutoOpenPrj keeps the value read at start-up.
  EXPECT_TRUE(dm.SaveIniValue("Configure", "AutoOpenProject", "1"));
  EXPECT_FALSE(dm.AutoOpenPrj);
  QByteArray expected = before;
  expected.replace("AutoOpenProject=0", "AutoOpenProject=1");
  // Only that key's value differs, and the rest of the file is byte-identical.
  EXPECT_EQ(ReadAll(dir.DataPath() + "Tavro.ini"), expected);
}

TEST(Startup, RunSqlLogsTheStatementBeforeRunningIt) {
  TTempDataDir dir;
  dir.InstallScripts();
  TScriptedUiServices ui;
  TDMSys dm(&ui);
  ASSERT_TRUE(dm.DataModuleCreate());
  // The statement is logged before it runs, so the failing DELETE still appears in the log.
  EXPECT_THROW(dm.RunSQL(&dm.FDQryTemp, "DELETE FROM no_such_table", false), EDatabaseError);
  dm.RunSQL(&dm.FDQryTemp, "SELECT count(*) AS n FROM tavro_calc_rule", true);
  EXPECT_EQ(dm.FDQryTemp.FieldByName("n").AsInteger(), 3);
  const QString log = TodayLog(dir);
  // Each SQL log line carries a timestamp, four dashes, and OpenMode telling whether the statement
  // was opened as a query.
  const QRegularExpression re(R"(\] \d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{2}:\d{2}----OpenMode=False,SQL=DELETE FROM no_such_table\r\n)");
  EXPECT_TRUE(re.match(log).hasMatch());
  EXPECT_TRUE(log.contains("----OpenMode=True,SQL=SELECT count(*) AS n FROM tavro_calc_rule\r\n"));
}

TEST(Startup, DeliveredSchemaHasEveryTableAndLookupRow) {
  TTempDataDir dir;
  dir.InstallScripts();
  TScriptedUiServices ui;
  TDMSys dm(&ui);
  ASSERT_TRUE(dm.DataModuleCreate());
  for (const char* t : {"tavro_projects", "tavro_depts", "tavro_positions", "tavro_salary", "tavro_salarystd", "tavro_base_data",
                        "tavro_indus_cls", "tavro_industries", "tavro_calc_rule", "db_migrations"})
    EXPECT_TRUE(dm.TableExists(t)) << t;
  dm.RunSQL(&dm.FDQryTemp, "select count(distinct data_type) as n from tavro_base_data", true);
  // The delivered base data holds nine distinct data types.
  EXPECT_EQ(dm.FDQryTemp.FieldByName("n").AsInteger(), 9);
  // a new project row posted through the data set: its id comes back, Hide is stored as 0, and
  // created_at compares with SQLite's month arithmetic
  dm.RunSQL(&dm.FDQryProject, "Select * From tavro_projects Where Hide=0", true);
  dm.FDQryProject.Append();
  dm.FDQryProject.FieldByName("project_name").SetAsString("测试");
  // Boolean columns take the texts False and True and store 0 and 1, which the count below relies
  // on.
  dm.FDQryProject.FieldByName("hide").SetAsString("False");
  dm.FDQryProject.FieldByName("PE_mode").SetAsString("True");
  dm.FDQryProject.FieldByName("created_at").SetAsDateTime(QDateTime::currentDateTime());
  dm.FDQryProject.Post();
  EXPECT_GT(dm.FDQryProject.FieldByName("id").AsInteger(), 0);
  // created_at must be stored in a form that SQLite's date() compares correctly, so a row created
  // now falls within this month.
  dm.RunSQL(&dm.FDQryTemp,
            "select count(*) as n from tavro_projects where hide=0 and pe_mode=1 and created_at >= date('now','localtime','start of month') "
            "and created_at < date('now','localtime','start of month','+1 month')",
            true);
  EXPECT_EQ(dm.FDQryTemp.FieldByName("n").AsInteger(), 1);
  // inserted staff rows leave the matching and placement columns NULL
  dm.RunSQL(&dm.FDQryTemp, "insert into tavro_salary (project_id, staff_code, staff_name, staff_class, real_dept_name, real_position, compute_salary) "
                           "values (1, 'A1', '张三', '', '部', '岗', 5000)", false);
  // Staff rows inserted without placement data leave those columns NULL.
  dm.RunSQL(&dm.FDQryTemp, "select count(*) as n from tavro_salary where dept_id is null and position_id is null and sal_level is null and result_salary is null", true);
  EXPECT_EQ(dm.FDQryTemp.FieldByName("n").AsInteger(), 1);
}

TEST(Cli, InitTwiceAndANewerDatabase) {
  TTempDataDir dir;
  // Copies the scripts from the source tree into the data folder before init.
  const TRun install = Cli({"--data-dir", dir.Base(), "install-scripts", SourcePath("db/migrate")});
  ASSERT_EQ(install.Code, 0) << install.Err.toStdString();
  const TRun first = Cli({"--data-dir", dir.Base(), "init"});
  ASSERT_EQ(first.Code, 0) << first.Err.toStdString();
  const QByteArray db = ReadAll(dir.DataPath() + "db/Tavro.db");
  const QByteArray ini = ReadAll(dir.DataPath() + "Tavro.ini");
  const TRun second = Cli({"--data-dir", dir.Base(), "init"});
  ASSERT_EQ(second.Code, 0);
  EXPECT_EQ(ReadAll(dir.DataPath() + "db/Tavro.db"), db) << "a second init changes nothing";
  EXPECT_EQ(ReadAll(dir.DataPath() + "Tavro.ini"), ini);

  // register a version the installation does not have
  {
    TScriptedUiServices ui;
    TDMSys dm(&ui);
    dm.InitPaths();
    dm.FDConn.Open(dm.DBFilePath());
    // Registers version 999, which no installed script has, so the database is newer than the
    // program.
    dm.FDConn.ExecSQL("INSERT INTO db_migrations VALUES (999, '999_future.sql', '2030-01-01 00:00:00')");
  }
  const QByteArray newer = ReadAll(dir.DataPath() + "db/Tavro.db");
  const TRun refused = Cli({"--data-dir", dir.Base(), "init"});
  EXPECT_NE(refused.Code, 0);
  // The refusal goes to standard error with the start-up warning's text, and the file stays
  // untouched.
  EXPECT_TRUE(refused.Err.startsWith("数据库版本高于当前程序版本，无法打开。")) << refused.Err.toStdString();
  EXPECT_EQ(ReadAll(dir.DataPath() + "db/Tavro.db"), newer);

  const TRun unknown = Cli({"--data-dir", dir.Base(), "no-such-command"});
  // An unknown command exits with 2 and a message.
  EXPECT_EQ(unknown.Code, 2);
  EXPECT_TRUE(unknown.Err.contains("未知命令"));
  // The base folder holds no schema script of its own, so install-scripts exits with 1.
  const TRun noSchema = Cli({"--data-dir", dir.Base(), "install-scripts", dir.Base()});
  EXPECT_EQ(noSchema.Code, 1);
}
