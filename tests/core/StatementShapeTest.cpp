/*
 * Checks StatementShape, which turns a statement's text into a shape with ? markers plus the
 * literals it took out. The first test decides, case by case, which texts get a shape and which
 * keep their text. The second runs one list of statements through TDataSet on one database and
 * through plain SQLite on another, both built from one schema. It then compares a typed dump of
 * the two databases.
 */
#include "core/Connection.h"
#include "core/DataSet.h"
#include "core/Exceptions.h"
#include "core/StatementShape.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// Renders a literal as a kind prefix plus its value, so all of a statement's literals compare as
// one list. Integers go through StatementIntegerLiteral, so 007 gives i:7. Reals keep their own
// bytes from Begin and Length, so .5e3 stays as written. Text goes through StatementTextLiteral,
// which per the cases turns 'O''Brien; --x' into O'Brien; --x.
QString LiteralText(const TStatementLiteral& l) {
  switch (l.Kind) {
  case TStatementLiteral::Int: return "i:" + QString::number(StatementIntegerLiteral(l));
  case TStatementLiteral::Real: return "r:" + QString::fromUtf8(l.Begin, l.Length);
  case TStatementLiteral::Text: return "t:" + QString::fromUtf8(StatementTextLiteral(l));
  }
  // Reached only for a Kind outside the three handled; the empty string then shows up as a
  // mismatch in the compared list.
  return {};
}
} // namespace

TEST(StatementShape, LiteralsBecomeParametersOnlyWhereBindingKeepsTheMeaning) {
  struct Case {
    const char* Text;
    const char* Shape; // nullptr: the text runs the ordinary way
    QStringList Literals;
  };
  // The sign of -1.50 stays in the shape as -?, and only 1.50 is bound. The trailing semicolon and
  // the spaces after it leave the shape. An 18-digit integer still gets a shape, while the
  // 19-digit 9223372036854775807 keeps its text even though it fits a 64-bit integer.
  const Case cases[] = {
      {"Insert Into `t` (a, b) Values ('甲', 12)", "Insert Into `t` (a, b) Values (?, ?)", {"t:甲", "i:12"}},
      {"update t set amount=-1.50, n = 007 where id=3 ;  ", "update t set amount=-?, n = ? where id=? ", {"r:1.50", "i:7", "i:3"}},
      {"DELETE FROM t WHERE name = 'O''Brien; --x'", "DELETE FROM t WHERE name = ?", {"t:O'Brien; --x"}},
      {"update t2 set c1 = .5e3, [x 1]=2. where \"n2\"=1e-2", "update t2 set c1 = ?, [x 1]=? where \"n2\"=?", {"r:.5e3", "r:2.", "r:1e-2"}},
      {"update t set name = '' where id = 999999999999999999", "update t set name = ? where id = ?", {"t:", "i:999999999999999999"}},
      // numbers that are part of a name stay
      {"update t9 set col2 = 1", "update t9 set col2 = ?", {"i:1"}},
      // anything the engine might read differently keeps its text
      {"update t set n = 9223372036854775807", nullptr, {}},   // 19 digits
      {"update t set n = 0x10", nullptr, {}},                  // hexadecimal
      {"insert into t values (x'00')", nullptr, {}},           // blob
      {"update t set n = 1 -- note", nullptr, {}},             // comment
      {"update t set n = 1 /* note */", nullptr, {}},
      {"update t set n = (select 1)", nullptr, {}},            // subquery
      {"update t set n = ? where id = 1", nullptr, {}},        // already a parameter
      {"update t set n = :n where id = 1", nullptr, {}},
      {"update t set n = 1; delete from t", nullptr, {}},      // two statements
      {"update t set n = 1e where id = 1", nullptr, {}},       // malformed number
      {"update t set n = 12abc", nullptr, {}},
      {"update t set name = 'open", nullptr, {}},              // unterminated text
      {"select 1 from t", nullptr, {}},
      {"create table z (a varchar(20))", nullptr, {}},
      {"delete from t", nullptr, {}},                          // no literal: nothing to gain
  };
  for (const Case& c : cases) {
    QByteArray shape;
    std::vector<TStatementLiteral> literals;
    const QByteArray text = QByteArray(c.Text);
    // The shape and the literals come back through the two out-pointers; the return value alone
    // says whether the statement may run on its shape.
    const bool shaped = StatementShape(text, &shape, &literals);
    // ASSERT stops this test at a wrong verdict, since the checks below read c.Shape, which is
    // null for unshaped cases.
    ASSERT_EQ(shaped, c.Shape != nullptr) << c.Text;
    // For an unshaped case the outputs are never compared, so nothing is required of them.
    if (!shaped) continue;
    EXPECT_EQ(QString::fromUtf8(shape), QString::fromUtf8(c.Shape)) << c.Text;
    QStringList got;
    // Literals are listed in the order they stand in the text, and the expected lists follow that
    // order.
    for (const TStatementLiteral& l : literals) got << LiteralText(l);
    EXPECT_EQ(got, c.Literals) << c.Text;
  }
}

// Every statement runs once through the data set (on its shape where it has one) and once as
// plain text through the engine, on two databases built alike; the stored rows, their types and
// the number of rows changed must be the same.
TEST(StatementShape, RunningOnTheShapeStoresExactlyWhatTheTextWould) {
  // Both databases live in one temporary directory: conn goes through the code under test, plain
  // straight through the SQLite C API.
  QTemporaryDir dir;
  TConnection conn;
  conn.Open(dir.filePath("shaped.db"));
  sqlite3* plain = nullptr;
  ASSERT_EQ(sqlite3_open(dir.filePath("plain.db").toUtf8().constData(), &plain), SQLITE_OK);
  // The column types cover SQLite's affinities: INTEGER, TEXT, REAL, NUMERIC, VARCHAR(10), which
  // has TEXT affinity, and u, which has no type but a UNIQUE constraint. Row 3's name is the text
  // '05', so comparisons of text against numbers have a row to match or miss.
  const char* schema =
      "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, amount REAL, n INTEGER, d NUMERIC, v VARCHAR(10), u UNIQUE);"
      "INSERT INTO t (id, name, amount, n) VALUES (1, '甲', 1.5, 10), (2, '乙', NULL, 20), (3, '05', 3, 30);";
  conn.ExecSQL(schema);
  ASSERT_EQ(sqlite3_exec(plain, schema, nullptr, nullptr, nullptr), SQLITE_OK);

  // These statements check that binding does not change how affinity treats a value. By SQLite's
  // rules, '42' into INTEGER n is stored as integer 42, '007' into NUMERIC d as integer 7, and 5
  // into VARCHAR v as the text '5'. The plain run gives the reference for each.
  const char* statements[] = {
      "INSERT INTO t (name, amount, n, d, v) VALUES ('丙', '2.50', '42', '007', 5)",  // texts meet column affinity
      "INSERT INTO t (name, amount, n, d, v) VALUES ('O''Brien', 1e3, 2.0, 0.1, 1.25)",
      "insert into t (name, amount, n) values ('x', 0.1, 9223372036854775807)",       // too long to shape
      "INSERT INTO t (name, amount, n) VALUES ('y', 1.7976931348623157e308, -0)",
      "UPDATE t SET amount = amount * 1.1 + 1 WHERE name = '甲'",
      "UPDATE t SET n = n + 1 WHERE name = '05'",                                     // text compared with text
      "UPDATE t SET n = n + 100 WHERE name = 5",                                      // a number matches no text
      "UPDATE t SET amount = 7 WHERE n IN (20, 30, '31')",
      "UPDATE t SET v = Round(2.345, 2), d = Cast('12' As Integer) WHERE id > 1 AND name LIKE '%B%'",
      "UPDATE t SET name = substr('abcdef', 2, 3) WHERE id = 2",
      "update t set \"name\" = 'q' where id = 3",
      "update t set 'name' = 'r' where id = 3",                                       // a quoted name: shape fails, text runs
      "UPDATE t SET v = CAST(n AS VARCHAR(20)) WHERE id = 1",
      "DELETE FROM t WHERE amount < 2.0 AND id <> 1",
      "UPDATE t SET n = 1 WHERE id = 12345",                                          // changes nothing
  };
  // One data set runs every statement in turn, so statements with the same shape follow one
  // another on it.
  TDataSet q(&conn);
  for (const char* sql : statements) {
    q.SQL = QString::fromUtf8(sql);
    q.ExecSQL();
    ASSERT_EQ(sqlite3_exec(plain, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // The data set's count of changed rows must equal sqlite3_changes after the same statement,
    // including the zero of the last update.
    EXPECT_EQ(q.RowsAffected(), sqlite3_changes(plain)) << sql;
  }
  // a failing statement fails alike, and the next one on the same shape still runs
  q.SQL = "INSERT INTO t (name, u) VALUES ('dup', 1)";
  // This insert stores u = 1, so dup2 breaks the UNIQUE constraint on u and must throw
  // EDatabaseError. dup3 differs only in its literals and must still be stored.
  q.ExecSQL();
  q.SQL = "INSERT INTO t (name, u) VALUES ('dup2', 1)";
  EXPECT_THROW(q.ExecSQL(), EDatabaseError);
  q.SQL = "INSERT INTO t (name, u) VALUES ('dup3', 2)";
  q.ExecSQL();
  // The same three inserts on plain, with the same outcomes, keep both tables alike for the dump.
  ASSERT_EQ(sqlite3_exec(plain, "INSERT INTO t (name, u) VALUES ('dup', 1)", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_NE(sqlite3_exec(plain, "INSERT INTO t (name, u) VALUES ('dup2', 1)", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(plain, "INSERT INTO t (name, u) VALUES ('dup3', 2)", nullptr, nullptr, nullptr), SQLITE_OK);

  // quote and typeof make the storage class visible. Integer 7, real 7.0 and text '7' dump as 7,
  // 7.0 and '7', so a value stored with another type shows up as a difference.
  const QString dump = "SELECT id, quote(name), typeof(name), quote(amount), typeof(amount), quote(n), typeof(n),"
                       " quote(d), typeof(d), quote(v), typeof(v), quote(u) FROM t ORDER BY id";
  TDataSet rows(&conn);
  rows.SQL = dump;
  rows.Open();
  QStringList shaped;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    QStringList cells;
    for (int i = 0; i < rows.FieldCount(); ++i) cells << rows.Fields(i).AsString();
    shaped << cells.join('|');
  }
  QStringList expected;
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(plain, dump.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
  // quote gives the text NULL for a null, so sqlite3_column_text has text for every cell here.
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    QStringList cells;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
      cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
    expected << cells.join('|');
  }
  sqlite3_finalize(stmt);
  sqlite3_close(plain);
  EXPECT_EQ(shaped, expected);
  // Keeps the comparison from passing on two tables that are both nearly empty.
  EXPECT_GE(expected.size(), 8);
}
