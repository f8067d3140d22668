/*
 * Helpers shared by the test programs: a temporary data folder that TAVRO_DATA_DIR points at while
 * it lives, file and query helpers, a runner for the built tavro-cli, and the main that every test
 * binary links. TTempDataDir records whether the variable was set, and its old value, when it is
 * built, and puts that back (or unsets the variable) when it is destroyed. InstallScripts copies
 * migration scripts below DataPath(), so it is only meaningful while that object lives. main
 * builds the application object chosen at compile time before Google Test starts, so widget, timer
 * and event code inside any test has one to use.
 */
#include "TestSupport.h"

#include "core/Connection.h"
#include "core/DataSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

#if defined(TAVRO_PROGRAM_APPLICATION)
// the program's own application object: an error no operation handled is shown, as in the program
#include "shell/TavroApplication.h"
using TestApp = TTavroApplication;
#elif defined(TAVRO_UI_TESTS)
#include <QApplication>
using TestApp = QApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

TTempDataDir::TTempDataDir() : FHadEnv(qEnvironmentVariableIsSet("TAVRO_DATA_DIR")) {
  // The old value is read here, before qputenv replaces it; FHadEnv was already taken in the
  // initialiser list, so an empty but set variable is still restored rather than unset.
  FOldEnv = qgetenv("TAVRO_DATA_DIR");
  qputenv("TAVRO_DATA_DIR", FDir.path().toUtf8());
}

TTempDataDir::~TTempDataDir() {
  if (FHadEnv)
    qputenv("TAVRO_DATA_DIR", FOldEnv);
  else
    qunsetenv("TAVRO_DATA_DIR");
}

QString TTempDataDir::Base() const { return FDir.path(); }
QString TTempDataDir::DataPath() const { return FDir.path() + "/Tavro/"; }

void TTempDataDir::InstallScripts(const QString& fromMigrateDir) const {
  const QString src = fromMigrateDir.isEmpty() ? SourcePath("db/migrate") : fromMigrateDir;
  const QString dst = DataPath() + "db/migrate";
  QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    // The path relative to the source keeps the folder layout, so src/a/b.sql lands at
    // dst/a/b.sql.
    const QString target = dst + "/" + QDir(src).relativeFilePath(file);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy will not overwrite an existing file, so the old copy is removed first and a
    // second install replaces the scripts instead of silently keeping the old ones.
    QFile::remove(target);
    QFile::copy(file, target);
  }
}

QString SourcePath(const QString& relative) { return QStringLiteral(TAVRO_SOURCE_DIR) + "/" + relative; }

QByteArray ReadAll(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void WriteAll(const QString& file, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Walks every row of the opened statement; for example, two rows (1,'x') and (2,'y') come back as
// "1|x;2|y".
QString QueryRows(TConnection& connection, const QString& sql) {
  TDataSet q(&connection);
  q.SQL = sql;
  q.Open();
  QStringList rows;
  for (q.First(); !q.Eof(); q.Next()) {
    QStringList cols;
    for (int i = 0; i < q.FieldCount(); ++i) cols << q.Fields(i).AsString();
    rows << cols.join('|');
  }
  return rows.join(';');
}

#ifdef TAVRO_CLI_PATH
TCliRun RunCli(const QString& base, const QStringList& args, bool asNobody, int timeoutMs) {
  QProcess p;
  // The drop is attempted only when the test itself runs as root; otherwise the child runs as the
  // current user. The modifier runs in the child before exec, and the group is changed before the
  // user, because after setuid the process may no longer change its group. If either call fails
  // the child exits with 120 rather than run privileged.
  if (asNobody && ::geteuid() == 0)
    p.setChildProcessModifier([] {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(120);
    });
  p.start(QStringLiteral(TAVRO_CLI_PATH), (base.isEmpty() ? QStringList() : QStringList{"--data-dir", base}) + args);
  // On timeout the child is killed and reaped so no process outlives the test, and the run reports
  // -2 with no output.
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    return {-2, QString(), QStringLiteral("timed out")};
  }
  // exitCode is only meaningful after a normal exit, so a crash is reported as -1.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}
#endif

int main(int argc, char** argv) {
  // widget tests draw offscreen, also when ctest lists them before running
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApp app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

QString IntegrityCheck(const QString& dbFile) {
  TConnection c;
  c.Open(dbFile);
  TDataSet q(&c);
  q.SQL = QStringLiteral("pragma integrity_check");
  q.Open();
  // Only the first field of the result as opened is returned, which is "ok" for a whole file.
  return q.Fields(0).AsString();
}

void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.left(300).toStdString() << (text.size() > 300 ? "…" : "") << '"';
}
