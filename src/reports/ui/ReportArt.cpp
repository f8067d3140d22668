/*
 * Draws the report toolbar glyphs with QPainter on a 32 by 32 design grid. Each Draw function
 * paints one picture in those units, Glyph scales the painter to the pixel size asked for, and
 * Icon bundles four sizes into one QIcon.
 */
#include "reports/ui/ReportArt.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kInk(0x1E, 0x4F, 0x8A);
const QColor kGreen(0x2E, 0x9E, 0x5B);
const QColor kRed(0xD0, 0x45, 0x3B);

// Draws a bordered white page ruled every 3.5 units, from 4 units below its top to 2 above its
// bottom. For example, a sheet spanning 2 to 26 gets six lines, at 6, 9.5, 13, 16.5, 20 and 23.5.
void Sheet(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1.3));
  p.setBrush(Qt::white);
  p.drawRect(r);
  p.setPen(QPen(QColor(0x9D, 0xBC, 0xE0), 1.1));
  for (qreal y = r.top() + 4; y < r.bottom() - 2; y += 3.5) p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// The lens overlaps the sheet's lower right with a fill of alpha 200, so the ruled lines show
// through it.
void DrawPreview(QPainter& p) {
  Sheet(p, QRectF(3, 2, 18, 24));
  // a magnifying glass over the page
  p.setPen(QPen(kInk, 2.2));
  p.setBrush(QColor(0xCF, 0xE6, 0xFA, 200));
  p.drawEllipse(QPointF(18, 17), 7, 7);
  p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), 3.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(23, 22), QPointF(29, 28));
}

// The body is drawn after the sheet and covers its lower part, so the page seems to stand out of
// the top. The white rect drawn next sits over the body.
void DrawPrint(QPainter& p) {
  Sheet(p, QRectF(9, 2, 14, 11));
  p.setPen(QPen(kInk, 1.3));
  p.setBrush(QColor(0x8A, 0x9A, 0xAD));
  p.drawRoundedRect(QRectF(3, 12, 26, 12), 2.5, 2.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 20, 14, 10));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
}

void DrawExport(QPainter& p) {
  Sheet(p, QRectF(3, 3, 17, 25));
  p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(13, 16), QPointF(26, 16));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  QPolygonF tip;
  tip << QPointF(30, 16) << QPointF(23, 10) << QPointF(23, 22);
  p.drawPolygon(tip);
}

// A door frame with its leaf polygon, and a red arrow leading out past its edge.
void DrawClose(QPainter& p) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(0xB9, 0x83, 0x4A));
  p.drawRect(QRectF(4, 3, 14, 27));
  p.setBrush(QColor(0xD9, 0xA8, 0x6C));
  QPolygonF leaf;
  leaf << QPointF(4, 3) << QPointF(12, 6) << QPointF(12, 30) << QPointF(4, 30);
  p.drawPolygon(leaf);
  p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(15, 16.5), QPointF(25, 16.5));
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  QPolygonF tip;
  tip << QPointF(30, 16.5) << QPointF(24, 11.5) << QPointF(24, 21.5);
  p.drawPolygon(tip);
}
} // namespace

// The scale maps the 32-unit design onto size pixels, so size 16 halves every coordinate and pen
// width. The pixmap starts transparent so only the drawn parts show.
QPixmap TReportArt::Glyph(TGlyph glyph, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  switch (glyph) {
  case TGlyph::Preview: DrawPreview(p); break;
  case TGlyph::Print: DrawPrint(p); break;
  case TGlyph::Export: DrawExport(p); break;
  case TGlyph::Close: DrawClose(p); break;
  }
  return pm;
}

QIcon TReportArt::Icon(TGlyph glyph) {
  QIcon icon;
  // Several sizes let QIcon pick the nearest pixmap for each place it is drawn instead of
  // rescaling one.
  for (int size : {16, 24, 32, 48}) icon.addPixmap(Glyph(glyph, size));
  return icon;
}
