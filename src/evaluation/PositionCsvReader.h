#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reads a list of positions to import: one line a position with the columns dept_code,
// dept_name, pos_code, pos_name, the eleven ratings in the grid's order (impact .. environment)
// and optionally the grade. A first line whose ratings are not numbers is a title line.
class TPositionCsvReader {
public:
  struct TRow {
    int Line = 0;
    QString DeptCode;
    QString DeptName;
    QString PosCode;
    QString PosName;
    QVariantList Ratings; // eleven values, null where empty
    QVariant Grade;       // null where empty or absent
  };

  // false with a message naming the line when a row cannot be read; rows untouched then.
  static bool Parse(const QString& text, QList<TRow>* rows, QString* error);
  // Comma-separated fields with double quotes around fields that hold commas, quotes or line
  // breaks; lineOfRecord gets the 1-based line each record starts on.
  static QList<QStringList> SplitRecords(const QString& text, QList<int>* lineOfRecord);

  static constexpr int RatingCount = 11;
  static constexpr int FirstRating = 4;
};
