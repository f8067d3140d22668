#pragma once
#include <QString>

class IExportSource;

// An Office Open XML workbook (.xlsx) as Excel 2007 on and WPS open it, written by libxlsxwriter
// in its constant-memory mode, so memory stays flat however many rows the grid has. The titles
// form a bold first row that stays in view while scrolling; numeric columns give real numbers in
// the decimals the grid shows; every other cell is text, so codes keep their leading zeros; texts
// with line breaks wrap. A sheet holds 1,048,576 rows: longer grids go on in "<name>_2" ...
class TXlsxWriter {
public:
  explicit TXlsxWriter(const QString& sheetName);
  // Writes the workbook to a temporary file beside fileName that replaces it only when complete:
  // a failed export leaves an existing file as it was and no half-written one. false with a
  // message for the user in error.
  bool Write(const IExportSource& source, const QString& fileName, QString* error) const;

  // How many sheets rows data rows take (each sheet repeats the title row); at least one.
  static int SheetCount(int rows);

private:
  QString FSheetName;
};
