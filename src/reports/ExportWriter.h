#pragma once
#include <QString>

class IExportSource;

// Writes the grid to fileName in the format its extension names (csv, xls, xlsx, htm/html, rtf, txt,
// any case). The bytes go to a temporary file beside the target that replaces it only when
// complete, so a failed export leaves an existing file as it was and never a half-written one.
// Returns false with a message for the user in error. sheetName names the workbook's sheet and the
// web page's title. sheets, when given, receives the number of worksheets written (1 for the
// formats without sheets).
bool ExportToFile(const IExportSource& source, const QString& fileName, const QString& sheetName, QString* error, int* sheets = nullptr);

// What a success message adds when a workbook went on beyond its first sheet, so that nobody takes
// the first sheet for the whole report: "，共 N 行，超过单个工作表的行数，已续写到第 2 个工作表".
// Empty for one sheet.
QString ExportSheetsNote(int rows, int sheets);

