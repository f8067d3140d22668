#include "WorkbookRowCheck.h"

#include "FuzzCheck.h"
#include "core/WorkbookReader.h"

void TWorkbookRowCheck::operator()(int Row, const QStringList& Cells) {
  FUZZ_CHECK(Row > FLastRow && Row <= TWorkbookReader::kMaxRows, QString::number(Row));
  FLastRow = Row;
  FUZZ_CHECK(!Cells.isEmpty() && Cells.size() <= TWorkbookReader::kMaxCols, QString::number(Cells.size()));
  FUZZ_CHECK(!Cells.last().isEmpty(), Cells.join(','));
  for (const QString& cell : Cells) FUZZ_CHECK(cell.size() <= TWorkbookReader::kMaxCellChars, cell.left(100));
}
