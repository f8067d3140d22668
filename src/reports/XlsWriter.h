#pragma once
#include <QIODevice>
#include <QString>

class IExportSource;

// An Excel 97-2003 workbook (BIFF8 in a compound document), readable by every Excel and WPS.
// Titles form the first row; numeric columns give real numbers where the text is a plain number.
// A sheet holds 65,536 rows, so longer exports continue on sheets "<name>_2", "<name>_3" ...,
// each again starting with the titles.
class TXlsWriter {
public:
  explicit TXlsWriter(const QString& sheetName);
  // false with a reason in error when the grid does not fit the format or the device fails
  bool Write(const IExportSource& source, QIODevice& device, QString* error) const;

  // The name as Excel accepts it: without []:*?/\, at most 31 characters, never empty.
  static QString ValidSheetName(const QString& requested);
  // How many sheets rows data rows take (each sheet repeats the title row); at least one.
  static int SheetCount(int rows);

private:
  QString FSheetName;
};
