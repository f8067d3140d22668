#pragma once
#include "core/StatementShape.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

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
  // True when the engine could open the file for reading only (the file or its folder is
  // write-protected): every write will fail.
  bool ReadOnly() const;

  bool InTransaction() const;
  void StartTransaction();
  void Commit();
  void Rollback();
  // A nested unit inside the open transaction: an operation that did not start the transaction
  // can still undo its own statements on failure without ending the caller's transaction.
  void Savepoint(const QString& name);
  void ReleaseSavepoint(const QString& name);
  // Undoes the statements since the savepoint and ends it; nothing when the engine has already
  // ended the whole transaction (a full disk or an I/O error does that).
  void RollbackToSavepoint(const QString& name);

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
  // Runs a statement given in UTF-8 on the prepared form of its shape (core/StatementShape.h),
  // the literals bound; sets *changes and returns true. Returns false, having run nothing, when
  // the statement has no shape or its shape cannot be prepared: the caller then runs the text.
  bool ExecByShape(const QByteArray& text, int* changes);
  static void Bind(sqlite3_stmt* stmt, int index, const QVariant& value);
  [[noreturn]] void RaiseError(const QString& context = QString()) const;
  // The engine reads a statement only up to a NUL character, so a text holding one would run cut
  // short: such a statement is refused with EDatabaseError before it reaches the engine.
  static void CheckStatementText(const QString& sql);

  // Called with every statement that the data sets run on their own (posting, deleting), so
  // that it can be logged like the rest.
  std::function<void(const QString& sql, const QVariantList& params)> OnTrace;

private:
  void ClearCache();
  sqlite3_stmt* CachedShape(const QByteArray& shape);
  double EngineReal(const char* text, int length);
  sqlite3* FDb = nullptr;
  QString FFileName;
  QHash<QString, sqlite3_stmt*> FCache;
  QHash<QByteArray, sqlite3_stmt*> FShapes;
  QByteArray FLastShape; // the shape run last, and its statement: rows come in runs of one shape
  sqlite3_stmt* FLastShapeStmt = nullptr;
  sqlite3_stmt* FCastReal = nullptr;
  // kept between statements so that running one allocates nothing
  QByteArray FShape;
  std::vector<TStatementLiteral> FLiterals;
};
