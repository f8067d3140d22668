#pragma once
#include <QStringView>

// Finds the records of a comma-separated text: a record ends at a line break (CR LF, LF or CR)
// outside double quotes, so a quoted cell may hold line breaks, as spreadsheet programs write a
// cell with Alt+Enter in it. Records are handed out as spans of the text, without their break;
// nothing is copied. A break at the very end of the text starts no further record.
//
// A quote that is never closed would swallow the rest of the file into one cell; instead that
// record ends at the first line break after the quote, and from there on every line is a record
// of its own, which is how the file reads without quoted breaks.
class TCsvRecordScanner {
public:
  enum class TQuotes {
    AtFieldStart, // only a quote that is a field's first character opens a quoted part
    Anywhere,     // a quote opens a quoted part wherever it stands in the field
  };

  TCsvRecordScanner(QStringView text, TQuotes quotes);
  // The next record as [start, end) of the text; false when the text is used up.
  bool Next(qsizetype* start, qsizetype* end);

private:
  qsizetype LineEnd(qsizetype from) const;
  QStringView FText;
  TQuotes FQuotes;
  qsizetype FPos = 0;
  bool FLinesOnly = false;
};
