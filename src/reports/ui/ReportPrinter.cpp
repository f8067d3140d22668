#include "reports/ui/ReportPrinter.h"

#include "reports/IExportSource.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <cmath>

struct TReportPrinter::TLayout {
  double Scale = 1;    // printer pixels per screen pixel
  QRectF Page;         // the paintable area, origin at its top-left corner
  QFont TitleFont, HeadFont, BodyFont, FooterFont;
  double TitleHeight = 0, HeadHeight = 0, RowHeight = 0, FooterHeight = 0, Gap = 0, Pad = 0, Pen = 1;
  QList<double> Widths; // fitted to the page width
  int RowsPerPage = 1;
};

TReportPrinter::TReportPrinter(const IExportSource& source, const QList<int>& widths) : FSource(source), FWidths(widths) {}

void TReportPrinter::PreparePrinter(QPrinter* printer, const QString& title, double marginMM) {
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  printer->setPageMargins(QMarginsF(marginMM, marginMM, marginMM, marginMM), QPageLayout::Millimeter);
  printer->setDocName(title);
}

TReportPrinter::TLayout TReportPrinter::Measure(QPrinter* printer) const {
  TLayout l;
  const int dpi = printer->resolution();
  l.Scale = dpi / 96.0;
  const QRectF paint = printer->pageLayout().paintRectPixels(dpi);
  l.Page = QRectF(0, 0, paint.width(), paint.height());

  auto font = [this, &l](int screenPixels, bool bold) {
    QFont f;
    if (!FontFamily.isEmpty()) f.setFamily(FontFamily);
    f.setPixelSize(qMax(1, int(std::lround(screenPixels * l.Scale))));
    f.setBold(bold);
    return f;
  };
  l.TitleFont = font(TitlePixelHeight, true);
  l.HeadFont = font(BodyPixelHeight, true);
  l.BodyFont = font(BodyPixelHeight, false);
  l.FooterFont = font(FooterPixelHeight, false);
  // line heights of the fonts as the printer measures them
  const double title = QFontMetricsF(l.TitleFont, printer).height();
  const double body = QFontMetricsF(l.BodyFont, printer).height();
  const double footer = QFontMetricsF(l.FooterFont, printer).height();
  l.TitleHeight = title * 1.6;
  l.HeadHeight = body * 1.8;
  l.RowHeight = body * 1.5;
  l.FooterHeight = footer * 2.0;
  l.Gap = 2.0 * dpi / 25.4; // 2 mm
  l.Pad = 1.2 * dpi / 25.4;
  l.Pen = qMax(1.0, 0.2 * dpi / 25.4);

  const double tableHeight = l.Page.height() - l.TitleHeight - l.Gap - l.HeadHeight - l.Gap - l.FooterHeight;
  l.RowsPerPage = qMax(1, int(std::floor(tableHeight / l.RowHeight)));

  // the grid's widths shared out over the page width, so the table fits it exactly
  const int columns = FSource.ColumnCount();
  double total = 0;
  for (int c = 0; c < columns; ++c) total += qMax(1, FWidths.value(c, 0));
  for (int c = 0; c < columns; ++c) l.Widths << (total > 0 ? l.Page.width() * qMax(1, FWidths.value(c, 0)) / total : 0);
  return l;
}

int TReportPrinter::RowsPerPage(QPrinter* printer) const { return Measure(printer).RowsPerPage; }

int TReportPrinter::PageCount(QPrinter* printer) const {
  const int perPage = RowsPerPage(printer);
  return qMax(1, (FSource.RowCount() + perPage - 1) / perPage);
}

int TReportPrinter::Print(QPrinter* printer) {
  const TLayout layout = Measure(printer);
  const int pages = qMax(1, (FSource.RowCount() + layout.RowsPerPage - 1) / layout.RowsPerPage);
  QPainter painter;
  if (!painter.begin(printer)) return 0;
  int painted = 0;
  for (int page = 1; page <= pages; ++page) {
    if (page > 1 && !printer->newPage()) break;
    PaintPage(painter, layout, page, pages);
    painted = page;
    if (OnPage && !OnPage(page, pages)) break;
  }
  painter.end();
  return painted;
}

void TReportPrinter::PaintPage(QPainter& p, const TLayout& l, int page, int pages) const {
  const int columns = FSource.ColumnCount();
  const QColor line(0x5A, 0x6B, 0x80), headBack(0xDC, 0xE9, 0xF8), stripe(0xF4, 0xF8, 0xFD), ink(0x10, 0x18, 0x20);

  p.setPen(ink);
  p.setFont(l.TitleFont);
  p.drawText(QRectF(0, 0, l.Page.width(), l.TitleHeight), Qt::AlignCenter, Title);

  // column titles
  const double top = l.TitleHeight + l.Gap;
  double x = 0;
  p.setFont(l.HeadFont);
  for (int c = 0; c < columns; ++c) {
    const QRectF cell(x, top, l.Widths[c], l.HeadHeight);
    p.fillRect(cell, headBack);
    p.setPen(ink);
    const QString text = QFontMetricsF(l.HeadFont, p.device()).elidedText(FSource.ColumnTitle(c), Qt::ElideRight, cell.width() - 2 * l.Pad);
    p.drawText(cell.adjusted(l.Pad, 0, -l.Pad, 0), Qt::AlignCenter, text);
    x += l.Widths[c];
  }

  // this page's rows
  const int first = (page - 1) * l.RowsPerPage;
  const int last = qMin(FSource.RowCount(), first + l.RowsPerPage);
  const QFontMetricsF body(l.BodyFont, p.device());
  p.setFont(l.BodyFont);
  double y = top + l.HeadHeight;
  for (int r = first; r < last; ++r) {
    if ((r - first) % 2 == 1) p.fillRect(QRectF(0, y, l.Page.width(), l.RowHeight), stripe);
    x = 0;
    p.setPen(ink);
    for (int c = 0; c < columns; ++c) {
      const QRectF cell(x + l.Pad, y, l.Widths[c] - 2 * l.Pad, l.RowHeight);
      const QString text = body.elidedText(FSource.CellText(r, c), Qt::ElideRight, cell.width());
      p.drawText(cell, Qt::AlignVCenter | (FSource.ColumnIsNumeric(c) ? Qt::AlignRight : Qt::AlignLeft), text);
      x += l.Widths[c];
    }
    y += l.RowHeight;
  }

  // the table's rules: an outer frame, a line under every row and between the columns
  p.setPen(QPen(line, l.Pen));
  p.setBrush(Qt::NoBrush);
  const double bottom = y;
  for (double ly = top + l.HeadHeight; ly <= bottom + 0.5; ly += l.RowHeight) p.drawLine(QPointF(0, ly), QPointF(l.Page.width(), ly));
  x = 0;
  for (int c = 0; c <= columns; ++c) {
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    if (c < columns) x += l.Widths[c];
  }
  p.drawLine(QPointF(0, top), QPointF(l.Page.width(), top));

  // footer
  const QRectF footer(0, l.Page.height() - l.FooterHeight, l.Page.width(), l.FooterHeight);
  p.setPen(QPen(line, l.Pen));
  p.drawLine(footer.topLeft(), footer.topRight());
  p.setPen(ink);
  p.setFont(l.FooterFont);
  p.drawText(footer, Qt::AlignVCenter | Qt::AlignLeft, FooterLeft);
  p.drawText(footer, Qt::AlignVCenter | Qt::AlignHCenter, QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages));
  p.drawText(footer, Qt::AlignVCenter | Qt::AlignRight, FooterRight);
}
