#!/usr/bin/python3
# E3: execute-mode INSERT/UPDATE/DELETE statements without a subquery reuse one prepared
# statement per shape; their literals are bound exactly as the parser would have read them
import sys
root = sys.argv[1]
def sub(path, old, new):
    p = root + '/' + path
    s = open(p).read()
    assert s.count(old) == 1, (path, old[:60])
    open(p, 'w').write(s.replace(old, new))

# the connection keeps the prepared shapes by their UTF-8 text
sub('src/core/Connection.h', """  sqlite3_stmt* CachedStatement(const QString& sql);""", """  sqlite3_stmt* CachedStatement(const QString& sql);
  // The same for a statement text given in UTF-8 (the shapes of literal statements).
  sqlite3_stmt* CachedShape(const QByteArray& utf8);""")
sub('src/core/Connection.h', """  QHash<QString, sqlite3_stmt*> FCache;""", """  QHash<QString, sqlite3_stmt*> FCache;
  QHash<QByteArray, sqlite3_stmt*> FShapes;""")
sub('src/core/Connection.cpp', """void TConnection::ClearCache() {
  for (sqlite3_stmt* s : std::as_const(FCache)) sqlite3_finalize(s);
  FCache.clear();""", """sqlite3_stmt* TConnection::CachedShape(const QByteArray& utf8) {
  auto it = FShapes.find(utf8);
  if (it != FShapes.end()) {
    sqlite3_reset(it.value());
    sqlite3_clear_bindings(it.value());
    return it.value();
  }
  if (FShapes.size() >= 256) { // a program runs a few dozen shapes; anything beyond is let go
    for (sqlite3_stmt* s : std::as_const(FShapes)) sqlite3_finalize(s);
    FShapes.clear();
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(FDb, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) RaiseError();
  FShapes.insert(utf8, stmt);
  return stmt;
}

void TConnection::ClearCache() {
  for (sqlite3_stmt* s : std::as_const(FShapes)) sqlite3_finalize(s);
  FShapes.clear();
  for (sqlite3_stmt* s : std::as_const(FCache)) sqlite3_finalize(s);
  FCache.clear();""")

p = root + '/src/core/DataSet.cpp'
s = open(p).read()
helper = r'''
// ---- literal statements run as prepared shapes ----
struct TLiteral {
  enum TKind { Int, Real, Text } Kind;
  const char* Begin;
  int Length;
};

inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// as the engine's tokenizer sees it: every byte above 0x7f belongs to a word
inline bool IsIdentChar(unsigned char c) { return c >= 0x80 || IsAlpha(c) || IsDigit(c) || c == '_' || c == '$'; }
inline bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool StartsWithWord(const char* p, const char* e, const char* word) {
  const size_t n = std::strlen(word);
  if (size_t(e - p) < n || qstrnicmp(p, word, uint(n)) != 0) return false;
  return p + n == e || !IsIdentChar((unsigned char)p[n]);
}

// The statement with every literal replaced by "?", or false when the text is anything but one
// plain INSERT, UPDATE or DELETE whose literals can be bound without a change of meaning (no
// subquery, no comment, no parameter, no blob or hexadecimal literal).
bool StatementShape(const QByteArray& text, QByteArray* shape, std::vector<TLiteral>* literals) {
  const char* p = text.constData();
  const char* e = p + text.size();
  while (p < e && IsBlank((unsigned char)*p)) ++p;
  if (!StartsWithWord(p, e, "insert") && !StartsWithWord(p, e, "update") && !StartsWithWord(p, e, "delete")) return false;
  literals->clear();
  shape->resize(text.size());
  char* out = shape->data();
  const char* copied = text.constData(); // everything before this is in the shape already
  auto literal = [&](TLiteral::TKind kind, const char* begin, const char* valueBegin, const char* valueEnd, const char* next) {
    std::memcpy(out, copied, size_t(begin - copied));
    out += begin - copied;
    *out++ = '?';
    literals->push_back({kind, valueBegin, int(valueEnd - valueBegin)});
    copied = next;
  };
  bool inIdent = false;
  while (p < e) {
    const unsigned char c = (unsigned char)*p;
    if (c == '\'') {
      const char* q = p + 1;
      while (true) {
        if (q >= e) return false;
        if (*q == '\'') {
          if (q + 1 < e && q[1] == '\'') {
            q += 2;
            continue;
          }
          break;
        }
        ++q;
      }
      literal(TLiteral::Text, p, p + 1, q, q + 1);
      p = q + 1;
      inIdent = false;
      continue;
    }
    if (c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : char(c);
      const char* q = p + 1;
      while (q < e && *q != close) ++q;
      if (q >= e) return false;
      p = q + 1;
      inIdent = true;
      continue;
    }
    if ((c == '-' && p + 1 < e && p[1] == '-') || (c == '/' && p + 1 < e && p[1] == '*')) return false;
    if (c == '?' || c == ':' || c == '@' || c == '#' || (c == '$' && !inIdent)) return false;
    if (c == ';') {
      for (const char* q = p + 1; q < e; ++q)
        if (!IsBlank((unsigned char)*q)) return false;
      e = p; // the separator and the blanks after it stay out of the shape
      break;
    }
    if (!inIdent && (c == 'x' || c == 'X') && p + 1 < e && p[1] == '\'') return false;
    if (!inIdent && (c == 's' || c == 'S') && StartsWithWord(p, e, "select")) return false;
    if (!inIdent && (IsDigit(c) || (c == '.' && p + 1 < e && IsDigit((unsigned char)p[1])))) {
      if (c == '0' && p + 1 < e && (p[1] == 'x' || p[1] == 'X')) return false;
      const char* q = p;
      bool real = false;
      while (q < e && IsDigit((unsigned char)*q)) ++q;
      if (q < e && *q == '.') {
        real = true;
        ++q;
        while (q < e && IsDigit((unsigned char)*q)) ++q;
      }
      if (q < e && (*q == 'e' || *q == 'E')) {
        const char* x = q + 1;
        if (x < e && (*x == '+' || *x == '-')) ++x;
        if (x >= e || !IsDigit((unsigned char)*x)) return false;
        while (x < e && IsDigit((unsigned char)*x)) ++x;
        real = true;
        q = x;
      }
      if (q < e && IsIdentChar((unsigned char)*q)) return false;
      if (!real && q - p > 18) return false; // might not fit in 64 bits
      literal(real ? TLiteral::Real : TLiteral::Int, p, p, q, q);
      p = q;
      inIdent = false;
      continue;
    }
    inIdent = IsIdentChar(c);
    ++p;
  }
  std::memcpy(out, copied, size_t(e - copied));
  out += e - copied;
  shape->truncate(out - shape->constData());
  return !literals->empty();
}

// A real literal becomes the double the engine's own reader makes of it.
double EngineReal(TConnection* connection, const char* text, int length) {
  sqlite3_stmt* cast = connection->CachedStatement(QStringLiteral("SELECT CAST(?1 AS REAL)"));
  sqlite3_bind_text(cast, 1, text, length, SQLITE_STATIC);
  const double value = sqlite3_step(cast) == SQLITE_ROW ? sqlite3_column_double(cast, 0) : 0;
  sqlite3_reset(cast);
  return value;
}

qint64 IntegerLiteral(const char* p, int length) {
  qint64 v = 0;
  for (int i = 0; i < length; ++i) v = v * 10 + (p[i] - '0');
  return v;
}
} // namespace
'''
old_ns_end = """    TConnection::Bind(stmt, i, params.value(name));
  }
}
} // namespace
"""
assert s.count(old_ns_end) == 1
s = s.replace(old_ns_end, """    TConnection::Bind(stmt, i, params.value(name));
  }
}
""" + helper)
s = s.replace('#include <sqlite3.h>\n', '#include <sqlite3.h>\n\n#include <cstring>\n#include <string>\n#include <vector>\n', 1)
old = """  TConnection::CheckStatementText(SQL);
  const QByteArray text = SQL.toUtf8();
  const char* tail = text.constData();
  const char* end = tail + text.size();
  FRowsAffected = 0;
"""
assert s.count(old) == 1
s = s.replace(old, """  TConnection::CheckStatementText(SQL);
  const QByteArray text = SQL.toUtf8();
  FRowsAffected = 0;
  if (FParams.isEmpty()) {
    // a statement that differs from the last ones only in its literals runs prepared
    QByteArray shape;
    std::vector<TLiteral> literals;
    if (StatementShape(text, &shape, &literals)) {
      sqlite3_stmt* stmt = FConnection->CachedShape(shape);
      std::string buffer;
      for (size_t i = 0; i < literals.size(); ++i) {
        const TLiteral& l = literals[i];
        const int index = int(i) + 1;
        if (l.Kind == TLiteral::Int) {
          sqlite3_bind_int64(stmt, index, IntegerLiteral(l.Begin, l.Length));
        } else if (l.Kind == TLiteral::Real) {
          sqlite3_bind_double(stmt, index, EngineReal(FConnection, l.Begin, l.Length));
        } else if (std::memchr(l.Begin, '\\'', size_t(l.Length))) {
          buffer.assign(l.Begin, size_t(l.Length));
          for (size_t k = buffer.find("''"); k != std::string::npos; k = buffer.find("''", k + 1)) buffer.erase(k, 1);
          sqlite3_bind_text(stmt, index, buffer.data(), int(buffer.size()), SQLITE_TRANSIENT);
        } else {
          sqlite3_bind_text(stmt, index, l.Begin, l.Length, SQLITE_STATIC);
        }
      }
      int rc;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      }
      if (rc != SQLITE_DONE) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        const int code = sqlite3_extended_errcode(db);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        throw EDatabaseError(msg, code);
      }
      FRowsAffected = sqlite3_changes(db);
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt); // the bound texts point into this call's statement text
      return;
    }
  }
  const char* tail = text.constData();
  const char* end = tail + text.size();
""")
open(p, 'w').write(s)
