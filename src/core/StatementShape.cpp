/*
 * Turns an insert, update or delete statement into a shape in which each text, integer and real
 * literal is replaced by '?'. Each literal is also listed by kind, start and length. Those starts
 * point into the input bytes, so the input must outlive the list. Anything the scan does not
 * handle makes it return false: comments, parameter markers, hex or blob literals, a select,
 * unterminated quotes, text after a ';', or an integer that may overflow.
 */
#include "core/StatementShape.h"

#include <cstring>

namespace {
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// as the engine's tokenizer sees it: every byte above 0x7f belongs to a word
inline bool IsIdentChar(unsigned char c) { return c >= 0x80 || IsAlpha(c) || IsDigit(c) || c == '_' || c == '$'; }
inline bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Case is ignored, and the word must end at a non-identifier byte, so "updated" does not match
// "update".
bool StartsWithWord(const char* p, const char* e, const char* word) {
  const size_t n = std::strlen(word);
  if (size_t(e - p) < n || qstrnicmp(p, word, uint(n)) != 0) return false;
  return p + n == e || !IsIdentChar((unsigned char)p[n]);
}
} // namespace

bool StatementShape(const QByteArray& text, QByteArray* shape, std::vector<TStatementLiteral>* literals) {
  const char* p = text.constData();
  const char* e = p + text.size();
  while (p < e && IsBlank((unsigned char)*p)) ++p;
  if (!StartsWithWord(p, e, "insert") && !StartsWithWord(p, e, "update") && !StartsWithWord(p, e, "delete")) return false;
  literals->clear();
  // Each literal shrinks to one '?', so the input size is enough; the shape is truncated at the
  // end.
  shape->resize(text.size());
  char* out = shape->data();
  const char* copied = text.constData(); // everything before this is in the shape already
  // Copies the pending bytes up to the literal, writes '?', records the value span, and resumes
  // copying at next.
  auto literal = [&](TStatementLiteral::TKind kind, const char* begin, const char* valueBegin, const char* valueEnd, const char* next) {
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
          // A doubled quote is an escaped quote inside the text. For 'it''s' the value is it''s,
          // which StatementTextLiteral turns into it's.
          if (q + 1 < e && q[1] == '\'') {
            q += 2;
            continue;
          }
          break;
        }
        ++q;
      }
      literal(TStatementLiteral::Text, p, p + 1, q, q + 1);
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
      // A quoted identifier counts as a word, so a digit right after it is not read as a number.
      inIdent = true;
      continue;
    }
    if ((c == '-' && p + 1 < e && p[1] == '-') || (c == '/' && p + 1 < e && p[1] == '*')) return false;
    // '$' inside a word is part of an identifier; elsewhere it starts a parameter.
    if (c == '?' || c == ':' || c == '@' || c == '#' || (c == '$' && !inIdent)) return false;
    if (c == ';') {
      for (const char* q = p + 1; q < e; ++q)
        if (!IsBlank((unsigned char)*q)) return false;
      // A final ';' is accepted only when nothing but blanks follows it.
      e = p; // the separator and the blanks after it stay out of the shape
      break;
    }
    if (!inIdent && (c == 'x' || c == 'X') && p + 1 < e && p[1] == '\'') return false;
    if (!inIdent && (c == 's' || c == 'S') && StartsWithWord(p, e, "select")) return false;
    // Numbers start only outside a word, so the digit in a name such as t1 stays in the shape.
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
      // A number running straight into a word character, as in 12abc, is rejected.
      if (q < e && IsIdentChar((unsigned char)*q)) return false;
      // Eighteen digits at most: 999999999999999999 is still below 2^63.
      if (!real && q - p > 18) return false; // might not fit in 64 bits
      literal(real ? TStatementLiteral::Real : TStatementLiteral::Int, p, p, q, q);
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
  // A statement with no literal gives no shape.
  return !literals->empty();
}

qint64 StatementIntegerLiteral(const TStatementLiteral& literal) {
  qint64 v = 0;
  // Int literals are pure digit runs, and a minus sign stays in the shape, so "-5" becomes "-?"
  // with the value 5.
  for (int i = 0; i < literal.Length; ++i) v = v * 10 + (literal.Begin[i] - '0');
  return v;
}

QByteArray StatementTextLiteral(const TStatementLiteral& literal) {
  QByteArray text(literal.Begin, literal.Length);
  // Turns each doubled quote back into one.
  text.replace("''", "'");
  return text;
}
