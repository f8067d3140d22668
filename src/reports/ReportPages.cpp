#include "reports/ReportPages.h"

#include "core/IExportSource.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

struct TReportPages::TLayout {
  double Scale = 1;    // printer pixels per screen pixel
  QRectF Page;         // the paintable area, origin at its top-left corner
  QFont TitleFont, HeadFont, BodyFont, FooterFont;
  double TitleHeight = 0, HeadHeight = 0, RowHeight = 0, FooterHeight = 0, Gap = 0, Pad = 0, Pen = 1;
  double TableHeight = 0; // room for the rows under the column titles
  QList<double> Widths;   // across the page width
  bool Shrunk = false;    // the table's text is smaller than asked for, to fit the width
  bool Wrap = false;      // cells too long for their column break into lines
  bool MultiLine = false; // some texts hold line breaks of their own
  QList<double> RowHeights; // per row when cells wrap or hold several lines
  QList<int> PageStarts;    // the first row of every page
  int RowsPerPage = 1;      // rows of one line
};

namespace {
QTextOption WrapOption(Qt::Alignment alignment) {
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// Lays the text out in lines no wider than width; the caller draws or counts them.
void LayOut(QTextLayout& layout, double width, Qt::Alignment alignment) {
  layout.setTextOption(WrapOption(alignment));
  layout.beginLayout();
  double y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
}

bool HasLineBreak(const QString& text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')); }

// A text's own line breaks as the text layout keeps them (it takes no LF or CR as one).
QString LayoutText(const QString& text) {
  if (!HasLineBreak(text)) return text;
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return lines;
}

// The width of the widest of the text's own lines.
double LineWidth(const QFontMetricsF& metrics, const QString& text) {
  if (!HasLineBreak(text)) return metrics.horizontalAdvance(text);
  double widest = 0;
  for (const QString& line : LayoutText(text).split(QChar::LineSeparator)) widest = qMax(widest, metrics.horizontalAdvance(line));
  return widest;
}

int LineCount(const QString& text, const QFont& font, QPaintDevice* device, double width) {
  QTextLayout layout(LayoutText(text), font, device);
  LayOut(layout, width, Qt::AlignLeft);
  return qMax(1, layout.lineCount());
}

// Draws the text wrapped into the cell, centred vertically.
void DrawWrapped(QPainter& p, const QRectF& cell, const QString& text, Qt::Alignment horizontal) {
  QTextLayout layout(LayoutText(text), p.font(), p.device());
  LayOut(layout, cell.width(), horizontal);
  const double height = layout.boundingRect().height();
  layout.draw(&p, QPointF(cell.left(), cell.top() + (cell.height() - height) / 2));
}
} // namespace

TReportPages::TReportPages(const IExportSource& source, const QList<int>& widths) : FSource(source), FWidths(widths) {}

void TReportPages::PreparePage(QPagedPaintDevice* device, double marginMM) {
  device->setPageSize(QPageSize(QPageSize::A4));
  device->setPageOrientation(QPageLayout::Portrait);
  device->setPageMargins(QMarginsF(marginMM, marginMM, marginMM, marginMM), QPageLayout::Millimeter);
}

QString TReportPages::CjkFontFamily() {
  const QStringList families = QFontDatabase::families();
  for (const char* candidate : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", "Microsoft YaHei", "SimSun"})
    if (families.contains(QString::fromLatin1(candidate))) return QString::fromLatin1(candidate);
  return QString();
}

TReportPages::TLayout TReportPages::Measure(QPagedPaintDevice* printer) const {
  TLayout l;
  const int dpi = printer->logicalDpiY();
  l.Scale = dpi / 96.0;
  const QRectF paint = printer->pageLayout().paintRectPixels(dpi);
  l.Page = QRectF(0, 0, paint.width(), paint.height());
  l.Gap = 2.0 * dpi / 25.4; // 2 mm
  l.Pad = 1.2 * dpi / 25.4;
  l.Pen = qMax(1.0, 0.2 * dpi / 25.4);

  auto font = [this, &l](double screenPixels, bool bold) {
    QFont f;
    if (!FontFamily.isEmpty()) f.setFamily(FontFamily);
    f.setPixelSize(qMax(1, int(std::lround(screenPixels * l.Scale))));
    f.setBold(bold);
    // shaped runs of Latin letters and digits ("E001") lose their digits from the PDF's text
    // layer, so search and copy miss them; the table's scripts need no shaping
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
  };
  l.TitleFont = font(TitlePixelHeight, true);
  l.FooterFont = font(FooterPixelHeight, false);

  // Every distinct text of a column is measured once per font size tried: the columns repeat
  // the same department and position names over thousands of rows.
  const int columns = FSource.ColumnCount();
  const int rows = FSource.RowCount();
  QList<QStringList> texts(columns);
  for (int c = 0; c < columns; ++c) {
    QSet<QString> seen;
    for (int r = 0; r < rows; ++r) {
      const QString text = FSource.CellText(r, c);
      if (!seen.contains(text)) {
        seen.insert(text);
        texts[c] << text;
        if (!l.MultiLine && HasLineBreak(text)) l.MultiLine = true;
      }
    }
  }
  auto natural = [&](const QFont& head, const QFont& body) {
    const QFontMetricsF hm(head, printer), bm(body, printer);
    QList<double> widths;
    for (int c = 0; c < columns; ++c) {
      double w = LineWidth(hm, FSource.ColumnTitle(c));
      for (const QString& t : texts[c]) w = qMax(w, LineWidth(bm, t));
      widths << std::ceil(w + 2 * l.Pad + l.Pen * 2);
    }
    return widths;
  };
  auto sum = [](const QList<double>& list) {
    double s = 0;
    for (double v : list) s += v;
    return s;
  };

  // the body font shrinks, one screen pixel at a time, until the table fits or the floor is reached
  const double width = l.Page.width();
  QList<double> need;
  double bodyPixels = BodyPixelHeight;
  for (;;) {
    l.HeadFont = font(bodyPixels, true);
    l.BodyFont = font(bodyPixels, false);
    need = natural(l.HeadFont, l.BodyFont);
    if (sum(need) <= width || bodyPixels <= MinBodyPixelHeight) break;
    bodyPixels = qMax<double>(MinBodyPixelHeight, bodyPixels - 1);
  }
  l.Shrunk = bodyPixels < BodyPixelHeight;

  if (sum(need) <= width) {
    // columns at least as wide as on screen, when that fits too; the rest of the page is shared out
    QList<double> wide = need;
    for (int c = 0; c < columns; ++c) wide[c] = qMax(need[c], FWidths.value(c, 0) * l.Scale);
    if (sum(wide) <= width) need = wide;
    const double total = sum(need);
    for (int c = 0; c < columns; ++c) l.Widths << (total > 0 ? need[c] + (width - total) * need[c] / total : 0);
  } else {
    // too wide even in the smallest font: the narrow columns keep their width, the wide ones
    // share what is left equally and wrap their texts
    l.Wrap = true;
    l.Widths = need;
    QList<int> order;
    for (int c = 0; c < columns; ++c) order << c;
    std::sort(order.begin(), order.end(), [&need](int a, int b) { return need[a] < need[b]; });
    double left = width;
    for (int i = 0; i < order.size(); ++i) {
      const double share = left / (order.size() - i);
      if (need[order[i]] <= share) {
        left -= need[order[i]];
        continue;
      }
      for (int j = i; j < order.size(); ++j) l.Widths[order[j]] = share;
      break;
    }
  }

  // line heights of the fonts as the printer measures them
  const double title = QFontMetricsF(l.TitleFont, printer).height();
  const double body = QFontMetricsF(l.BodyFont, printer).height();
  const double footer = QFontMetricsF(l.FooterFont, printer).height();
  l.TitleHeight = title * 1.6;
  l.RowHeight = body * 1.5;
  l.FooterHeight = footer * 2.0;
  int headLines = 1;
  for (int c = 0; c < columns; ++c) {
    const QString title = FSource.ColumnTitle(c);
    if (l.Wrap || HasLineBreak(title)) headLines = qMax(headLines, LineCount(title, l.HeadFont, printer, l.Wrap ? l.Widths[c] - 2 * l.Pad : 1e6));
  }
  l.HeadHeight = body * (headLines + 0.8);

  l.TableHeight = l.Page.height() - l.TitleHeight - l.Gap - l.HeadHeight - l.Gap - l.FooterHeight;
  l.RowsPerPage = qMax(1, int(std::floor(l.TableHeight / l.RowHeight)));

  l.PageStarts << 0;
  if (!l.Wrap && !l.MultiLine) {
    for (int first = l.RowsPerPage; first < rows; first += l.RowsPerPage) l.PageStarts << first;
    return l;
  }
  QHash<QString, int> lines; // per column: a text's line count in that column's width
  double used = 0;
  for (int r = 0; r < rows; ++r) {
    int most = 1;
    for (int c = 0; c < columns; ++c) {
      const QString text = FSource.CellText(r, c);
      const QString key = QString::number(c) + QLatin1Char('\x1f') + text;
      auto it = lines.constFind(key);
      if (it == lines.constEnd()) it = lines.insert(key, LineCount(text, l.BodyFont, printer, l.Wrap ? l.Widths[c] - 2 * l.Pad : 1e6));
      most = qMax(most, it.value());
    }
    const double height = body * (most + 0.5);
    l.RowHeights << height;
    if (used > 0 && used + height > l.TableHeight) {
      l.PageStarts << r;
      used = 0;
    }
    used += height;
  }
  return l;
}

bool TReportPages::FitOrientation(QPagedPaintDevice* printer) const {
  if (printer->pageLayout().orientation() == QPageLayout::Landscape) return true;
  const TLayout upright = Measure(printer);
  // the table needed a smaller font or wrapping upright: sideways gives it the room
  if (!upright.Shrunk && !upright.Wrap) return false;
  printer->setPageOrientation(QPageLayout::Landscape);
  return true;
}

int TReportPages::RowsPerPage(QPagedPaintDevice* printer) const { return Measure(printer).RowsPerPage; }

int TReportPages::PageCount(QPagedPaintDevice* printer) const { return int(Measure(printer).PageStarts.size()); }

int TReportPages::Print(QPagedPaintDevice* printer) {
  const TLayout layout = Measure(printer);
  const int pages = int(layout.PageStarts.size());
  QPainter painter;
  if (!painter.begin(printer)) return 0;
  int painted = 0;
  for (int page = 1; page <= pages; ++page) {
    if (page > 1 && !printer->newPage()) break;
    PaintPage(painter, layout, page);
    painted = page;
    if (OnPage && !OnPage(page, pages)) break;
  }
  painter.end();
  return painted;
}

void TReportPages::PaintPage(QPainter& p, const TLayout& l, int page) const {
  const int columns = FSource.ColumnCount();
  const int pages = int(l.PageStarts.size());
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
    if (l.Wrap || HasLineBreak(FSource.ColumnTitle(c)))
      DrawWrapped(p, cell.adjusted(l.Pad, 0, -l.Pad, 0), FSource.ColumnTitle(c), Qt::AlignHCenter);
    else
      p.drawText(cell.adjusted(l.Pad, 0, -l.Pad, 0), Qt::AlignCenter, FSource.ColumnTitle(c));
    x += l.Widths[c];
  }

  // this page's rows
  const int first = l.PageStarts[page - 1];
  const int last = page < pages ? l.PageStarts[page] : FSource.RowCount();
  p.setFont(l.BodyFont);
  QList<double> rules; // where each row ends
  double y = top + l.HeadHeight;
  for (int r = first; r < last; ++r) {
    const bool ownHeights = l.Wrap || l.MultiLine;
    const double height = ownHeights ? l.RowHeights[r] : l.RowHeight;
    if ((r - first) % 2 == 1) p.fillRect(QRectF(0, y, l.Page.width(), height), stripe);
    x = 0;
    p.setPen(ink);
    for (int c = 0; c < columns; ++c) {
      const QRectF cell(x + l.Pad, y, l.Widths[c] - 2 * l.Pad, height);
      const Qt::Alignment horizontal = FSource.ColumnIsNumeric(c) ? Qt::AlignRight : Qt::AlignLeft;
      if (ownHeights)
        DrawWrapped(p, cell, FSource.CellText(r, c), horizontal);
      else
        p.drawText(cell, Qt::AlignVCenter | horizontal, FSource.CellText(r, c));
      x += l.Widths[c];
    }
    y += height;
    rules << y;
  }

  // the table's rules: an outer frame, a line under every row and between the columns
  p.setPen(QPen(line, l.Pen));
  p.setBrush(Qt::NoBrush);
  const double bottom = y;
  p.drawLine(QPointF(0, top + l.HeadHeight), QPointF(l.Page.width(), top + l.HeadHeight));
  for (double ly : rules) p.drawLine(QPointF(0, ly), QPointF(l.Page.width(), ly));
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
