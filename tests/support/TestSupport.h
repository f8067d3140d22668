#pragma once
#include <QString>
#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

class TConnection;

// A temporary data folder for one test: TAVRO_DATA_DIR points at it while the object lives.
class TTempDataDir {
public:
  TTempDataDir();
  ~TTempDataDir();
  QString Base() const;          // what TAVRO_DATA_DIR holds
  QString DataPath() const;      // Base()/Tavro/
  void InstallScripts(const QString& fromMigrateDir = QString()) const; // lays db/migrate into the data folder
private:
  QTemporaryDir FDir;
  QByteArray FOldEnv;
  bool FHadEnv;
};

QString SourcePath(const QString& relative);
QByteArray ReadAll(const QString& file);
void WriteAll(const QString& file, const QByteArray& bytes);
// What PRAGMA integrity_check says of a database file ("ok" when it is whole).
QString IntegrityCheck(const QString& dbFile);
// The rows a statement reads, joined by ";", columns by "|", NULL as empty.
QString QueryRows(TConnection& connection, const QString& sql);

// How a QString shows in a failed expectation: quoted, cut after 300 characters (hostile values
// run to a megabyte).
void PrintTo(const QString& text, std::ostream* os);

// What a run of tavro-cli gave: its exit status (-1 when it crashed, -2 when it did not end in
// time) and what it printed.
struct TCliRun {
  int Code = -1;
  QString Out, Err;
};
// Runs the tavro-cli built with the tests on a data folder (none given: no --data-dir). asNobody:
// as root, the child drops to the unprivileged user, for whom file permissions hold.
TCliRun RunCli(const QString& base, const QStringList& args, bool asNobody = false, int timeoutMs = 60000);
