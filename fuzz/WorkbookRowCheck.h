#pragma once
#include <QStringList>

// What every row a workbook reader hands out must be, whatever the file: in ascending order,
// within Excel's bounds, no cell beyond its bound, no empty cell at the end of a row.
class TWorkbookRowCheck {
public:
  void operator()(int Row, const QStringList& Cells);

private:
  int FLastRow = 0;
};
