/*
 * Splits a text into CSV records with a single forward scan driven by a small state machine; each
 * call to Next resumes at the saved position.
 */
#include "core/CsvRecordScanner.h"

TCsvRecordScanner::TCsvRecordScanner(QStringView text, TQuotes quotes) : FText(text), FQuotes(quotes) {}

qsizetype TCsvRecordScanner::LineEnd(qsizetype from) const {
  const qsizetype n = FText.size();
  for (qsizetype i = from; i < n; ++i)
    if (FText[i] == u'\r' || FText[i] == u'\n') return i;
  return n;
}

bool TCsvRecordScanner::Next(qsizetype* start, qsizetype* end) {
  const qsizetype n = FText.size();
  if (FPos >= n) return false;
  const qsizetype first = FPos;
  qsizetype stop = n;
  if (FLinesOnly) {
    stop = LineEnd(first);
  } else {
    // In Quoted state only quotes matter, and a comma returns to FieldStart, so a quote opens a
    // quoted part only at a field's start or in Anywhere mode.
    enum { FieldStart, Plain, Quoted, AfterQuote } state = FieldStart;
    const bool anywhere = FQuotes == TQuotes::Anywhere;
    qsizetype i = first;
    for (; i < n; ++i) {
      const char16_t c = FText[i].unicode();
      if (state == Quoted) {
        if (c != u'"') continue;
        if (i + 1 < n && FText[i + 1] == u'"')
          ++i; // a doubled quote stands for one
        else
          state = AfterQuote;
        continue;
      }
      if (c == u'\r' || c == u'\n') break;
      if (c == u',')
        state = FieldStart;
      else if (c == u'"' && (state == FieldStart || anywhere))
        state = Quoted;
      else if (state == FieldStart)
        state = Plain;
    }
    stop = i;
    if (state == Quoted) {
      // the quote is never closed: the record is its line, and so is every later one
      FLinesOnly = true;
      stop = LineEnd(first);
    }
  }
  *start = first;
  *end = stop;
  FPos = stop;
  // Skips past the break, counting CR LF as one, so "a\r\nb" gives records a and b with no empty
  // record between them.
  if (FPos < n) {
    if (FText[FPos] == u'\r' && FPos + 1 < n && FText[FPos + 1] == u'\n') ++FPos;
    ++FPos;
  }
  return true;
}
