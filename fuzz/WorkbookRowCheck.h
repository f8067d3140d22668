#pragma once
#include <QStringList>

#include <functional>
#include <memory>

class TWorkbookReader;

// What every row a workbook reader hands out must be, whatever the file: in ascending order,
// within Excel's bounds, no cell beyond its bound, no empty cell at the end of a row.
class TWorkbookRowCheck {
public:
  void operator()(int Row, const QStringList& Cells);

private:
  int FLastRow = 0;
};

// Opens a workbook and reads its first three sheets through the row check; every refusal, of the
// workbook or of a sheet, must be the reader's message starting with RefusalStart.
void CheckWorkbookReading(const std::function<std::unique_ptr<TWorkbookReader>()>& Open, const QString& RefusalStart);
