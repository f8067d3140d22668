#pragma once
#include <QJsonArray>
#include <QString>

// Reads a workbook back through python3-xlrd (tests/reports/read_xls.py, a reader we did not
// write): the rows of its sheets, one JSON array a sheet.
class TXlsReader {
public:
  // false with xlrd's complaint in error when the file is not a workbook xlrd can read
  bool Read(const QString& fileName, QString* error);
  int SheetCount() const;
  QString SheetName(int sheet) const;
  QJsonArray Rows(int sheet) const;
  // A cell as text: numbers without a fraction as whole numbers, empty cells as "".
  QString Cell(int sheet, int row, int col) const;

private:
  QJsonArray FSheets;
};
