#pragma once
#include <QList>
#include <QString>
#include <functional>

class IExportSource;
class QPagedPaintDevice;
class QPainter;

// Prints the columns and rows of a grid as a table across the page width: the page title over
// every page, the column titles repeated at the top of each page, and a footer with the page
// number. Every column is as wide as its longest text needs, so nothing is cut: a table wider
// than the page is printed in a smaller font and, when even that is too wide, its cells wrap.
// Sizes given in pixels are screen pixels (96 per inch) and scale with the page device. Texts
// with line breaks keep them, one line under the other. The pages go to any paged device: the
// printer and its preview, or a PDF file (painting text needs a QGuiApplication).
class TReportPages {
public:
  // widths: the columns' widths on screen; a column is printed at least that wide.
  TReportPages(const IExportSource& source, const QList<int>& widths);

  QString Title;
  QString FooterLeft;
  QString FooterRight;
  QString FontFamily;          // empty: the application's font
  int TitlePixelHeight = 21;   // bold
  int FooterPixelHeight = 11;
  int BodyPixelHeight = 12;
  int MinBodyPixelHeight = 9;  // the smallest the table's text shrinks to before its cells wrap
  // After every page painted: the page number and the page count; false stops the print.
  std::function<bool(int page, int pages)> OnPage;

  // The page a report is laid out for: A4 upright, margins in millimetres. Called before a
  // preview, print or PDF; the user may change the page afterwards.
  static void PreparePage(QPagedPaintDevice* device, double marginMM = 12.0);
  // A CJK-capable family that is installed, else empty (the application's font).
  static QString CjkFontFamily();
  // Turns an upright page sideways when the table is wider than the upright page. Returns
  // whether the page is now sideways.
  bool FitOrientation(QPagedPaintDevice* device) const;
  // Paints every page on the device and returns how many were painted (0 when painting could
  // not be started).
  int Print(QPagedPaintDevice* device);
  // How many pages the rows take on this device's page.
  int PageCount(QPagedPaintDevice* device) const;
  // How many rows of one line fit on a page.
  int RowsPerPage(QPagedPaintDevice* device) const;

private:
  struct TLayout;
  TLayout Measure(QPagedPaintDevice* device) const;
  void PaintPage(QPainter& painter, const TLayout& layout, int page) const;
  const IExportSource& FSource;
  QList<int> FWidths;
};
