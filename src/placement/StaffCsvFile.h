#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// The staff salary file as the import wizard sees it: rows numbered from 1 in file order (the
// file's line numbers) and fields split at commas, with double-quoted fields. The wizard owns
// one for as long as it is open; the data module's import reads the values from it.
class TStaffCsvFile {
public:
  // Reads the file (UTF-8 with or without BOM, else GBK) and replaces the rows. A file that
  // cannot be read is passed over silently: false, and the rows stay as they were.
  bool LoadCsvFile(const QString& FileName);
  void LoadText(const QString& Text);

  bool Loaded() const;   // a row list exists (a file was read at least once)
  int RowCount() const;  // FCsvRowCount
  int ColCount() const;  // FCsvColCount: the most fields of any row
  QString Row(int Row) const;
  int FieldCount(int Row) const;
  // The field at a row and column (both from 1) with blanks and control characters trimmed;
  // empty outside the row's fields.
  QString GetCsvField(int Row, int Col) const;

  // The line rules: CR LF, LF or CR; a break at the very end starts no line; trailing blanks
  // and control characters go; an empty last line is dropped, other empty lines stay.
  static QStringList SplitLines(const QString& Text);
  // Commas separate; a field that starts with a double quote runs to the next lone quote, a
  // doubled quote inside stands for one; an empty line has no fields.
  static QStringList SplitFields(const QString& Line);
  // Characters up to U+0020 removed at both ends.
  static QString TrimControls(const QString& Text);

private:
  // The file is kept as one text; rows and fields are spans of it (a field's span holds its
  // quotes; its value is worked out when asked for). A hundred thousand rows are then a few
  // allocations, not half a million strings.
  struct TSpan {
    qsizetype Start;
    qsizetype End;
  };
  QStringView Span(const TSpan& span) const;
  bool FLoaded = false;
  QString FText;
  std::vector<TSpan> FRows;
  std::vector<TSpan> FFieldSpans;     // every row's fields, row after row
  std::vector<qsizetype> FFirstField; // row r's fields are FFieldSpans[FFirstField[r - 1]] up to FFirstField[r]
  int FCsvColCount = 0;
};
