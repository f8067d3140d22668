// Statements run on their prepared shape (literals bound) against the same statements run as
// plain text by the engine: on two databases built alike, each must succeed or fail alike,
// change as many rows and leave the same rows with the same types behind. The statements are
// put together as the program does (quoted texts, formatted numbers), plus free text after a
// known head to reach the tokenizer's corners.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "core/Connection.h"
#include "core/DataSet.h"
#include "core/Exceptions.h"

#include <sqlite3.h>

namespace {
const char* kSchema = "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b REAL, c INTEGER, d NUMERIC, e, u UNIQUE);"
                      "INSERT INTO t (a, b, c, d, e) VALUES ('x', 1.5, 2, '3', 4), ('05', NULL, -1, 2.5, 'y');";

QString Literal(TFuzzInput& in) {
  switch (in.Int(0, 4)) {
  case 0: return '\'' + in.Text(24).replace('\'', QStringLiteral("''")) + '\'';
  case 1: return QString::number(qint64(in.Byte()) * 1000003 - 100000000);
  case 2: return QString::number(double(in.Byte()) / double(in.Int(1, 255)), 'f', in.Int(0, 17));
  case 3: return QString::number(double(in.Byte()) * 1e-3, 'g', 17) + (in.Byte() & 1 ? "e" + QString::number(in.Int(0, 40) - 20) : QString());
  default: return QString::fromLatin1(in.Bytes(12)); // anything at all
  }
}

QString Statement(TFuzzInput& in) {
  switch (in.Int(0, 3)) {
  case 0: {
    QStringList values;
    for (int i = 0; i < 6; ++i) values << Literal(in);
    return "INSERT INTO t (a, b, c, d, e, u) VALUES (" + values.join(", ") + ")";
  }
  case 1: return "UPDATE t SET a = " + Literal(in) + ", b = " + Literal(in) + " WHERE c = " + Literal(in) + " OR a = " + Literal(in);
  case 2: return "DELETE FROM t WHERE a = " + Literal(in) + " OR b < " + Literal(in);
  default: return "UPDATE t SET " + in.Text(80);
  }
}

QStringList Dump(sqlite3* db) {
  QStringList rows;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT id, quote(a), typeof(a), quote(b), typeof(b), quote(c), typeof(c), quote(d), typeof(d), quote(e), typeof(e), quote(u) FROM t ORDER BY id",
                     -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    QStringList cells;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
    rows << cells.join('|');
  }
  sqlite3_finalize(stmt);
  return rows;
}

// functions whose value depends on the moment or on the connection's history
bool Deterministic(const QString& sql) {
  for (const char* word : {"random", "now", "changes", "last_insert", "sqlite_", "julianday", "date", "time", "pragma"})
    if (sql.contains(QLatin1String(word), Qt::CaseInsensitive)) return false;
  return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  TConnection shaped;
  shaped.Open(QStringLiteral(":memory:"));
  shaped.ExecSQL(QString::fromLatin1(kSchema));
  sqlite3* plain = nullptr;
  sqlite3_open(":memory:", &plain);
  sqlite3_exec(plain, kSchema, nullptr, nullptr, nullptr);
  TDataSet q(&shaped);
  for (int n = in.Int(1, 4); n > 0 && !in.Empty(); --n) {
    const QString sql = Statement(in);
    if (sql.contains(QChar(0)) || !Deterministic(sql)) continue; // a NUL is refused before the engine sees it
    bool shapedOk = true;
    q.SQL = sql;
    try {
      q.ExecSQL();
    } catch (const EDatabaseError&) {
      shapedOk = false;
    }
    const QByteArray text = sql.toUtf8();
    const bool plainOk = sqlite3_exec(plain, text.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    FUZZ_CHECK(shapedOk == plainOk, sql);
    if (shapedOk) FUZZ_CHECK(q.RowsAffected() == sqlite3_changes(plain), sql);
    FUZZ_CHECK(Dump(shaped.Handle()) == Dump(plain), sql);
  }
  sqlite3_close(plain);
  return 0;
}
