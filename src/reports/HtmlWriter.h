#pragma once
#include <QIODevice>
#include <QString>

class IExportSource;

// A stand-alone UTF-8 web page holding the grid as one table, titles as header cells. Cells of
// columns that are not numeric are marked as text for spreadsheet programs that open the page.
class THtmlWriter {
public:
  explicit THtmlWriter(const QString& title);
  bool Write(const IExportSource& source, QIODevice& device) const; // false when the device fails

private:
  QString FTitle;
};
