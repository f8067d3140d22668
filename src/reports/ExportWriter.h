#pragma once
#include <QString>

class IExportSource;

// Writes the grid to fileName in the format its extension names (csv, xls, htm/html, rtf, txt,
// any case). The bytes go to a temporary file beside the target that replaces it only when
// complete, so a failed export leaves an existing file as it was and never a half-written one.
// Returns false with a message for the user in error. sheetName names the xls sheet and the
// web page's title.
bool ExportToFile(const IExportSource& source, const QString& fileName, const QString& sheetName, QString* error);

