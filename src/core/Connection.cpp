#include "core/Connection.h"

#include "core/Exceptions.h"
#include "core/StatementShape.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>

TConnection::TConnection() = default;

TConnection::~TConnection() { Close(); }

void TConnection::Open(const QString& fileName) {
  Close();
  // before the engine starts: no memory statistics (a mutex and bookkeeping on every
  // allocation) and no mutex per connection (the program uses its connection from one thread)
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    return true;
  }();
  (void)configured;
  sqlite3* db = nullptr;
  const QByteArray name = fileName.toUtf8();
  const int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    sqlite3_close(db);
    throw EDatabaseError(QStringLiteral("无法打开数据库文件 %1: %2").arg(fileName, msg), rc);
  }
  FDb = db;
  FFileName = fileName;
  // a briefly locked database waits instead of failing at once
  sqlite3_busy_timeout(FDb, 5000);
  sqlite3_extended_result_codes(FDb, 1);
  try {
    // room for a whole project of 100,000 staff rows: with the engine's 2 MB default a long
    // import or placement writes its pages out to the file and reads them back on every pass
    ExecSQL(QStringLiteral("PRAGMA cache_size = -65536"));
    // reading the schema proves the file is a database (a corrupt or foreign file fails here)
    ExecSQL(QStringLiteral("SELECT count(*) FROM sqlite_master"));
  } catch (...) {
    Close();
    throw;
  }
}

void TConnection::Close() {
  ClearCache();
  if (FDb) sqlite3_close_v2(FDb);
  FDb = nullptr;
}

bool TConnection::Connected() const { return FDb != nullptr; }
QString TConnection::DatabaseName() const { return FFileName; }
bool TConnection::ReadOnly() const { return FDb && sqlite3_db_readonly(FDb, "main") == 1; }

bool TConnection::InTransaction() const { return FDb && !sqlite3_get_autocommit(FDb); }

// Every transaction of the program writes: taking the write lock at the start lets a briefly
// locked database be waited for (a read first and a write later would fail at once instead).
void TConnection::StartTransaction() { ExecSQL(QStringLiteral("BEGIN IMMEDIATE")); }
void TConnection::Commit() { ExecSQL(QStringLiteral("COMMIT")); }
void TConnection::Rollback() {
  if (InTransaction()) ExecSQL(QStringLiteral("ROLLBACK"));
}

void TConnection::Savepoint(const QString& name) { ExecSQL(QStringLiteral("SAVEPOINT ") + name); }
void TConnection::ReleaseSavepoint(const QString& name) { ExecSQL(QStringLiteral("RELEASE ") + name); }
void TConnection::RollbackToSavepoint(const QString& name) {
  if (!InTransaction()) return;
  ExecSQL(QStringLiteral("ROLLBACK TO ") + name);
  ExecSQL(QStringLiteral("RELEASE ") + name);
}

void TConnection::CheckStatementText(const QString& sql) {
  if (sql.contains(QChar(0))) throw EDatabaseError(QStringLiteral("语句中含有 NUL 字符（\\0），已拒绝执行，请检查输入的文字"));
}

void TConnection::RaiseError(const QString& context) const {
  const QString msg = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QStringLiteral("数据库未连接");
  const int code = FDb ? sqlite3_extended_errcode(FDb) : 0;
  throw EDatabaseError(context.isEmpty() ? msg : context + ": " + msg, code);
}

void TConnection::ExecSQL(const QString& sql) {
  if (!FDb) throw EDatabaseError(QStringLiteral("数据库未连接"));
  CheckStatementText(sql);
  const QByteArray text = sql.toUtf8();
  const char* tail = text.constData();
  const char* end = tail + text.size();
  while (tail < end) {
    sqlite3_stmt* stmt = nullptr;
    const char* from = tail;
    if (sqlite3_prepare_v2(FDb, tail, int(end - tail), &stmt, &tail) != SQLITE_OK) RaiseError();
    if (!stmt) {
      if (tail == from) break; // nothing the engine can read is left
      continue;                // blank or comment
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      const QString msg = QString::fromUtf8(sqlite3_errmsg(FDb));
      const int code = sqlite3_extended_errcode(FDb);
      sqlite3_finalize(stmt);
      throw EDatabaseError(msg, code);
    }
    sqlite3_finalize(stmt);
  }
}

int TConnection::ExecSQL(const QString& sql, const QVariantList& params) {
  sqlite3_stmt* stmt = CachedStatement(sql);
  for (int i = 0; i < params.size(); ++i) Bind(stmt, i + 1, params[i]);
  if (OnTrace) OnTrace(sql, params);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(FDb));
    const int code = sqlite3_extended_errcode(FDb);
    sqlite3_reset(stmt);
    throw EDatabaseError(msg, code);
  }
  sqlite3_reset(stmt);
  return sqlite3_changes(FDb);
}

qint64 TConnection::LastInsertRowId() const { return FDb ? sqlite3_last_insert_rowid(FDb) : 0; }
int TConnection::Changes() const { return FDb ? sqlite3_changes(FDb) : 0; }
sqlite3* TConnection::Handle() const { return FDb; }

sqlite3_stmt* TConnection::CachedStatement(const QString& sql) {
  if (!FDb) throw EDatabaseError(QStringLiteral("数据库未连接"));
  CheckStatementText(sql);
  auto it = FCache.find(sql);
  if (it != FCache.end()) {
    sqlite3_reset(it.value());
    sqlite3_clear_bindings(it.value());
    return it.value();
  }
  sqlite3_stmt* stmt = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(FDb, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) RaiseError();
  FCache.insert(sql, stmt);
  return stmt;
}

void TConnection::Bind(sqlite3_stmt* stmt, int index, const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    sqlite3_bind_null(stmt, index);
    return;
  }
  switch (value.typeId()) {
  case QMetaType::Bool:
    sqlite3_bind_int64(stmt, index, value.toBool() ? 1 : 0);
    break;
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
  case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    sqlite3_bind_int64(stmt, index, value.toLongLong());
    break;
  case QMetaType::Double: case QMetaType::Float: {
    // the engine would store NaN as NULL and infinity as a number no amount can be
    const double d = value.toDouble();
    if (!std::isfinite(d)) throw EDatabaseError(QStringLiteral("数值无效（%1），只能保存有限的数字").arg(value.toString()));
    sqlite3_bind_double(stmt, index, d);
    break;
  }
  case QMetaType::QByteArray: {
    const QByteArray b = value.toByteArray();
    sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    break;
  }
  default: {
    const QByteArray s = value.toString().toUtf8();
    sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
  }
  }
}

// A shape that cannot be prepared (a literal where the grammar wants a name or a number, such as
// "'col' = 1" or "VARCHAR(20)") is remembered as nullptr, so it is tried only once.
sqlite3_stmt* TConnection::CachedShape(const QByteArray& shape) {
  if (FLastShapeStmt && shape == FLastShape) return FLastShapeStmt;
  auto it = FShapes.constFind(shape);
  if (it != FShapes.cend()) {
    FLastShape = it.key();
    FLastShapeStmt = it.value();
    return it.value();
  }
  if (FShapes.size() >= 256) { // the program runs a few dozen shapes; anything beyond is let go
    for (sqlite3_stmt* s : std::as_const(FShapes)) sqlite3_finalize(s);
    FShapes.clear();
    FLastShapeStmt = nullptr;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(FDb, shape.constData(), int(shape.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
  FShapes.insert(shape, stmt);
  FLastShape = shape;
  FLastShapeStmt = stmt;
  return stmt;
}

// A real literal becomes the double the engine's own reader makes of its text: a decimal reader
// of our own could differ from it in the last bit.
double TConnection::EngineReal(const char* text, int length) {
  if (!FCastReal && sqlite3_prepare_v3(FDb, "SELECT CAST(?1 AS REAL)", -1, SQLITE_PREPARE_PERSISTENT, &FCastReal, nullptr) != SQLITE_OK)
    RaiseError();
  sqlite3_bind_text(FCastReal, 1, text, length, SQLITE_STATIC);
  const double value = sqlite3_step(FCastReal) == SQLITE_ROW ? sqlite3_column_double(FCastReal, 0) : 0;
  sqlite3_reset(FCastReal);
  sqlite3_clear_bindings(FCastReal);
  return value;
}

bool TConnection::ExecByShape(const QByteArray& text, int* changes) {
  if (!FDb) return false;
  if (!StatementShape(text, &FShape, &FLiterals)) return false;
  sqlite3_stmt* stmt = CachedShape(FShape);
  if (!stmt) return false;
  for (size_t i = 0; i < FLiterals.size(); ++i) {
    const TStatementLiteral& l = FLiterals[i];
    const int index = int(i) + 1;
    switch (l.Kind) {
    case TStatementLiteral::Int:
      sqlite3_bind_int64(stmt, index, StatementIntegerLiteral(l));
      break;
    case TStatementLiteral::Real:
      sqlite3_bind_double(stmt, index, EngineReal(l.Begin, l.Length));
      break;
    case TStatementLiteral::Text:
      if (std::memchr(l.Begin, '\'', size_t(l.Length))) {
        const QByteArray unquoted = StatementTextLiteral(l);
        sqlite3_bind_text(stmt, index, unquoted.constData(), int(unquoted.size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_text(stmt, index, l.Begin, l.Length, SQLITE_STATIC);
      }
      break;
    }
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  const QString msg = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(FDb));
  const int code = sqlite3_extended_errcode(FDb);
  *changes = rc == SQLITE_DONE ? sqlite3_changes(FDb) : 0;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt); // the bound texts point into the caller's statement text
  if (rc != SQLITE_DONE) throw EDatabaseError(msg, code);
  return true;
}

void TConnection::ClearCache() {
  FLastShapeStmt = nullptr;
  FLastShape.clear();
  sqlite3_finalize(FCastReal);
  FCastReal = nullptr;
  for (sqlite3_stmt* s : std::as_const(FShapes)) sqlite3_finalize(s);
  FShapes.clear();
  for (sqlite3_stmt* s : std::as_const(FCache)) sqlite3_finalize(s);
  FCache.clear();
}
