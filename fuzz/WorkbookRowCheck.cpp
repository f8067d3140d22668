/*
 * Drives one workbook reader through opening, listing its sheets and reading at most the first
 * three, with a fresh TWorkbookRowCheck for each sheet. An EInOutError from opening ends the whole
 * reading, while one from a single sheet ends only that sheet; both must carry a message starting
 * with RefusalStart.
 */
#include "WorkbookRowCheck.h"

#include "FuzzCheck.h"
#include "core/Exceptions.h"
#include "core/WorkbookReader.h"

void TWorkbookRowCheck::operator()(int Row, const QStringList& Cells) {
  // FLastRow starts at 0, so the first row must be 1 or more, and a repeated row number fails as
  // well as a falling one.
  FUZZ_CHECK(Row > FLastRow && Row <= TWorkbookReader::kMaxRows, QString::number(Row));
  FLastRow = Row;
  FUZZ_CHECK(!Cells.isEmpty() && Cells.size() <= TWorkbookReader::kMaxCols, QString::number(Cells.size()));
  FUZZ_CHECK(!Cells.last().isEmpty(), Cells.join(','));
  for (const QString& cell : Cells) FUZZ_CHECK(cell.size() <= TWorkbookReader::kMaxCellChars, cell.left(100));
}

void CheckWorkbookReading(const std::function<std::unique_ptr<TWorkbookReader>()>& Open, const QString& RefusalStart) {
  try {
    const std::unique_ptr<TWorkbookReader> book = Open();
    const QStringList names = book->SheetNames();
    for (int i = 0; i < names.size() && i < 3; ++i) {
      TWorkbookRowCheck check;
      try {
        book->ReadSheet(i, [&](int row, const QStringList& cells) { check(row, cells); });
      } catch (const EInOutError& e) {
        FUZZ_CHECK(ExceptionMessage(e).startsWith(RefusalStart), ExceptionMessage(e));
      }
    }
  } catch (const EInOutError& e) {
    FUZZ_CHECK(ExceptionMessage(e).startsWith(RefusalStart), ExceptionMessage(e));
  }
}
