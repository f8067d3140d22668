#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The staff salary file as the import wizard sees it: rows numbered from 1 in file order, one
// row a record (a line, unless a quoted cell holds line breaks: then the rows are those the
// spreadsheet shows) and fields split at commas, with double-quoted fields. A workbook (.xlsx,
// .xls) gives the rows of one sheet as the sheet numbers them, its cells as the fields. The
// wizard owns one for as long as it is open; the data module's import reads the values from it.
class TStaffCsvFile {
public:
  // Reads the file (UTF-8 with or without BOM, UTF-16 with BOM, else GBK; or a workbook, its
  // sheet SheetName or the first) and replaces the rows. A file that cannot be read leaves no
  // rows: false, and LoadError says why (also in the log).
  bool LoadCsvFile(const QString& FileName, const QString& SheetName = QString());
  void LoadText(const QString& Text);
  // The rows of a sheet: Rows hands each row holding something (sheet row number from 1, its
  // cells from column A) to the callback it is given, in ascending order.
  void LoadRows(const std::function<void(const std::function<void(int, const QStringList&)>&)>& Rows);

  bool Loaded() const;       // a row list exists (the last file was read)
  QString LoadError() const; // why the last file could not be read; empty after a good read
  int RowCount() const;      // FCsvRowCount
  int ColCount() const;      // FCsvColCount: the most fields of any row
  QString Row(int Row) const;
  int FieldCount(int Row) const;
  // The field at a row and column (both from 1) with blanks and control characters trimmed;
  // empty outside the row's fields.
  QString GetCsvField(int Row, int Col) const;

  // The record rules: a record ends at CR LF, LF or CR outside a quoted field; a break at the
  // very end starts no record; trailing blanks and control characters go; an empty last record
  // is dropped, other empty records stay.
  static QStringList SplitRecords(const QString& Text);
  // Commas separate; a field that starts with a double quote runs to the next lone quote (line
  // breaks included), a doubled quote inside stands for one; an empty record has no fields.
  static QStringList SplitFields(const QString& Record);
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
  bool FPlainFields = false; // the fields are cell values, not CSV text with quotes
  QString FLoadError;
  QString FText;
  std::vector<TSpan> FRows;
  std::vector<TSpan> FFieldSpans;     // every row's fields, row after row
  std::vector<qsizetype> FFirstField; // row r's fields are FFieldSpans[FFirstField[r - 1]] up to FFirstField[r]
  int FCsvColCount = 0;
};
