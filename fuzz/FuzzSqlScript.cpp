// The SQL script splitter, and the connection and data set running whatever it yields: every
// statement comes out trimmed and non-empty, a text without quotes, comments or semicolons is
// one statement as it stands, and no statement text makes the data-access layer hang or crash.
#include "FuzzCheck.h"

#include "core/Connection.h"
#include "core/DataSet.h"
#include "core/Exceptions.h"
#include "core/UDMSys.h"

#include <sqlite3.h>

namespace {
bool Blank(QChar c) { return c.unicode() <= ' '; }

// Long-running statements (recursive queries) are cut off: the run is about our code, not the engine's.
int Interrupt(void* counter) { return ++*static_cast<int*>(counter) > 2000; }

// Only plain statements on the in-memory database: nothing that reaches for files.
int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
  return action == SQLITE_ATTACH || action == SQLITE_DETACH || action == SQLITE_PRAGMA ? SQLITE_DENY : SQLITE_OK;
}

void Run(const QStringList& statements, const QString& whole) {
  TConnection c;
  c.Open(QStringLiteral(":memory:"));
  int steps = 0;
  sqlite3_progress_handler(c.Handle(), 100, Interrupt, &steps);
  sqlite3_set_authorizer(c.Handle(), Authorize, nullptr);
  sqlite3_limit(c.Handle(), SQLITE_LIMIT_LENGTH, 100000);
  for (const QString& s : statements) {
    if (s.contains(QLatin1String("vacuum"), Qt::CaseInsensitive)) continue; // VACUUM INTO writes a file
    TDataSet q(&c);
    q.SQL = s;
    try {
      q.Open();
      for (q.First(); !q.Eof(); q.Next())
        for (int i = 0; i < q.FieldCount(); ++i) (void)q.Fields(i).AsString();
    } catch (const Exception&) {
      // refused statements are fine; a crash or a hang is not
    }
  }
  if (!whole.contains(QLatin1String("vacuum"), Qt::CaseInsensitive)) {
    steps = 0;
    try {
      c.ExecSQL(whole);
    } catch (const Exception&) {
    }
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  QStringList list;
  const int count = TDMSys::SplitSQLScript(text, list);
  FUZZ_CHECK(count == list.size(), text);
  for (const QString& s : list) {
    FUZZ_CHECK(!s.isEmpty(), text);
    FUZZ_CHECK(!Blank(s.front()) && !Blank(s.back()), s);
  }
  const bool plain = !text.contains('\'') && !text.contains(';') && !text.contains(QLatin1String("--")) && !text.contains(QLatin1String("/*"));
  if (plain) {
    const QString trimmed = [&] {
      qsizetype b = 0, e = text.size();
      while (b < e && Blank(text[b])) ++b;
      while (e > b && Blank(text[e - 1])) --e;
      return text.mid(b, e - b);
    }();
    FUZZ_CHECK(trimmed.isEmpty() ? list.isEmpty() : list == QStringList{trimmed}, text);
  }
  // a second split of the statements joined again by ";" gives them back
  const QString joined = list.join(';');
  // (a block comment taken out can leave a "--" or "/*" behind: that text is read as a comment again)
  if (!text.contains('\'') && !joined.contains(QLatin1String("--")) && !joined.contains(QLatin1String("/*"))) {
    QStringList again;
    TDMSys::SplitSQLScript(joined, again);
    FUZZ_CHECK(again == list, text);
  }
  Run(list, text);
  return 0;
}
