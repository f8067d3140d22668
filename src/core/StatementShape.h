#pragma once
// Statements the program builds with their values written in as literals (one INSERT per
// imported row, one UPDATE per placed row) differ from each other only in those literals. Their
// "shape" - the text with every literal replaced by "?" - is the same, so the engine can prepare
// it once and run it with the literals bound, instead of parsing every statement anew.
//
// The statement text is still the one that is logged and handed to the data set; only the way
// the engine runs it changes, and binding a literal's value gives the same result as parsing it.

#include <QByteArray>

#include <vector>

struct TStatementLiteral {
  enum TKind { Int, Real, Text };
  TKind Kind;
  const char* Begin; // points into the statement text; for Text, between the quotes, '' not undone
  int Length;
};

// Fills shape and literals and returns true for one plain INSERT, UPDATE or DELETE that has
// literals and whose literals bind without a change of meaning: no subquery, no comment, no
// parameter, no blob or hexadecimal literal, no integer too long for 64 bits, nothing after a
// closing ";". Returns false for anything else; such text runs the ordinary way.
bool StatementShape(const QByteArray& text, QByteArray* shape, std::vector<TStatementLiteral>* literals);

// The value of an integer literal of at most 18 digits.
qint64 StatementIntegerLiteral(const TStatementLiteral& literal);

// The text of a text literal, with each '' turned back into one quote.
QByteArray StatementTextLiteral(const TStatementLiteral& literal);
