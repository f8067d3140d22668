#pragma once
#include <QString>

class TCliContext;

// The --sheet option of the imports: which sheet of a workbook is read.
class TSheetOption {
public:
  // The sheet to read from File: empty for the first. A sheet the workbook does not have is
  // reported on stderr and false returned (the command exits 1); on a text file the option
  // means nothing and is ignored with a note on stderr.
  static bool Resolve(TCliContext& Ctx, const QString& File, QString* Sheet);
};
