#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// The one connection to the SQLite database file, with explicit transactions. Failures of the
// engine are raised as EDatabaseError carrying the engine's message.
class TConnection {
public:
  TConnection();
  ~TConnection();
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // "Database=<file>" is the only setting the program gives; opening a missing file creates it.
  void Open(const QString& fileName);
  void Close();
  bool Connected() const;
  QString DatabaseName() const;

  bool InTransaction() const;
  void StartTransaction();
  void Commit();
  void Rollback();

  // Runs one statement (or a text of several) directly, without a data set and without a log line.
  void ExecSQL(const QString& sql);
  // Runs one statement with positional parameters; returns the number of rows changed.
  int ExecSQL(const QString& sql, const QVariantList& params);

  qint64 LastInsertRowId() const;
  int Changes() const;
  sqlite3* Handle() const;

  // A prepared statement kept for reuse (posting rows runs the same few statements again and
  // again). Reset and cleared of bindings before it is handed out.
  sqlite3_stmt* CachedStatement(const QString& sql);
  static void Bind(sqlite3_stmt* stmt, int index, const QVariant& value);
  [[noreturn]] void RaiseError(const QString& context = QString()) const;

  // Called with every statement that the data sets run on their own (posting, deleting), so
  // that it can be logged like the rest.
  std::function<void(const QString& sql, const QVariantList& params)> OnTrace;

private:
  void ClearCache();
  sqlite3* FDb = nullptr;
  QString FFileName;
  QHash<QString, sqlite3_stmt*> FCache;
};
