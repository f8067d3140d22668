/*
 * Paints the icons of the evaluation windows with QPainter instead of loading image files. Make
 * runs a drawing function once for each pixmap size, on a canvas scaled from 32 units, and gathers
 * the pixmaps in one QIcon. Pen, Sheet and Arrow are shared pieces that several pictures reuse,
 * and the colour constants keep all the pictures in one palette. Each public method only describes
 * its shapes in the 32-unit coordinates.
 */
#include "evaluation/ui/EvalIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace {
const QColor kInk(0x2B, 0x4A, 0x6F);
const QColor kBlue(0x3D, 0x7C, 0xC9);
const QColor kPaleBlue(0xD6, 0xE6, 0xF8);
const QColor kGreen(0x2E, 0x9D, 0x4F);
const QColor kRed(0xD2, 0x3F, 0x3F);
const QColor kOrange(0xE8, 0x96, 0x1E);

// Every picture is drawn on a 32 × 32 canvas and rendered at the sizes toolbars ask for.
QIcon Make(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  // One pixmap per size lets QIcon pick the closest one instead of scaling a single picture. At 16
  // the scale is 0.5, so a pen 1.5 units wide draws 0.75 pixels.
  for (int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    // The painter must be finished before the pixmap is added to the icon.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// Round caps and joins keep the short strokes of small icons from ending in sharp corners.
QPen Pen(const QColor& color, double width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A sheet of paper with a folded corner, the base of several pictures.
void Sheet(QPainter& p, const QRectF& r) {
  QPainterPath path;
  // The outline cuts 6 units off the top-right corner; the two lines after the path draw the fold.
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 6, r.top());
  path.lineTo(r.right(), r.top() + 6);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(Pen(kInk, 1.5));
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - 6, r.top()), QPointF(r.right() - 6, r.top() + 6));
  p.drawLine(QPointF(r.right() - 6, r.top() + 6), QPointF(r.right(), r.top() + 6));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, double width) {
  p.setPen(Pen(color, width));
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  // A zero-length arrow has no direction, so the method stops before dividing by zero and draws no
  // head.
  if (len == 0) return;
  // u is the unit direction and n its normal. Each barb goes back by head along u and out by head
  // along n, so it sits at 45 degrees; with width 2.6 it reaches 6.24 units each way.
  const QPointF u = d / len, n(-u.y(), u.x());
  const double head = width * 2.4;
  p.drawLine(to, to - u * head + n * head);
  p.drawLine(to, to - u * head - n * head);
}
} // namespace

QIcon TEvalIcons::Delete() {
  return Make([](QPainter& p) {
    Sheet(p, QRectF(5, 3, 18, 24));
    p.setPen(Pen(kInk.lighter(160), 1.2));
    for (int y : {10, 14, 18}) p.drawLine(QPointF(9, y), QPointF(19, y));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    // A red disc with a white cross, laid over the lower right corner of the sheet.
    p.drawEllipse(QRectF(16, 16, 14, 14));
    p.setPen(Pen(Qt::white, 2.2));
    p.drawLine(QPointF(19.5, 19.5), QPointF(26.5, 26.5));
    p.drawLine(QPointF(26.5, 19.5), QPointF(19.5, 26.5));
  });
}

QIcon TEvalIcons::Calculate() {
  return Make([](QPainter& p) {
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(kPaleBlue);
    p.drawRoundedRect(QRectF(6, 2.5, 20, 27), 3, 3);
    p.setBrush(QColor(0xF4, 0xFB, 0xF0));
    p.drawRect(QRectF(9, 5.5, 14, 6));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        // Nine keys under a display, with the bottom-right key in orange.
        p.setBrush(row == 2 && col == 2 ? kOrange : kBlue);
        p.drawRoundedRect(QRectF(9 + col * 5, 14 + row * 5, 3.6, 3.6), 0.8, 0.8);
      }
  });
}

QIcon TEvalIcons::Matrix() {
  return Make([](QPainter& p) {
    const QRectF r(3.5, 4.5, 25, 23);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaleBlue);
    // A shaded title row and title column, with two green cells inside the grid.
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 6));
    p.drawRect(QRectF(r.left(), r.top(), 7, r.height()));
    p.setBrush(kGreen);
    p.drawRect(QRectF(12, 13, 6, 4));
    p.drawRect(QRectF(19.5, 19, 6, 4));
    p.setPen(Pen(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    for (double x : {10.5, 18.5}) p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    for (double y : {10.5, 16.5, 22.0}) p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
  });
}

QIcon TEvalIcons::Export() {
  return Make([](QPainter& p) {
    Sheet(p, QRectF(4, 3, 18, 25));
    p.setPen(Pen(kGreen, 1.2));
    for (int y : {10, 14, 18, 22}) p.drawLine(QPointF(8, y), QPointF(15, y));
    Arrow(p, QPointF(14, 17), QPointF(29, 17), kBlue, 2.6);
  });
}

QIcon TEvalIcons::Refresh() {
  return Make([](QPainter& p) {
    p.setPen(Pen(kGreen, 3));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(6, 6, 20, 20);
    // Angles count in sixteenths of a degree. Each arc covers 150 degrees, which leaves gaps from
    // 0 to 30 and from 180 to 210 degrees.
    p.drawArc(ring, 30 * 16, 150 * 16);
    p.drawArc(ring, 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    // heads at the ends of the two arcs, turning clockwise
    p.drawPolygon(QPolygonF({QPointF(4.5, 13.5), QPointF(12, 13.5), QPointF(8, 19.5)}));
    p.drawPolygon(QPolygonF({QPointF(27.5, 18.5), QPointF(20, 18.5), QPointF(24, 12.5)}));
  });
}

QIcon TEvalIcons::Exit() {
  return Make([](QPainter& p) {
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(QColor(0xC9, 0x9A, 0x62));
    // A door with a knob and a red arrow leaving it.
    p.drawRect(QRectF(4, 3, 14, 26));
    p.setBrush(kInk);
    p.drawEllipse(QRectF(13.5, 15, 2.5, 2.5));
    Arrow(p, QPointF(15, 16), QPointF(29, 16), kRed, 2.6);
  });
}

QIcon TEvalIcons::Save() {
  return Make([](QPainter& p) {
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(kBlue);
    QPainterPath disk;
    disk.moveTo(4, 4);
    disk.lineTo(24, 4);
    disk.lineTo(28, 8);
    disk.lineTo(28, 28);
    disk.lineTo(4, 28);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setBrush(Qt::white);
    // A disk with a cut corner, a shutter at the top and a label at the bottom.
    p.drawRect(QRectF(8, 4, 14, 9));
    p.drawRect(QRectF(8, 17, 16, 11));
    p.setBrush(kInk);
    p.drawRect(QRectF(17, 6, 3, 5));
  });
}

QIcon TEvalIcons::Convert() {
  return Make([](QPainter& p) {
    p.setPen(Pen(kInk, 1.3));
    p.setBrush(QColor(0xF6, 0xD3, 0x5B));
    p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
    p.setBrush(QColor(0xB8, 0xE0, 0xB0));
    p.drawEllipse(QRectF(14.5, 14.5, 15, 15));
    QFont f;
    f.setBold(true);
    // The pixel size counts in canvas units, so the text shrinks with the painter's scale like the
    // shapes do.
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QRectF(2.5, 2.5, 15, 15), Qt::AlignCenter, QStringLiteral("¥"));
    p.drawText(QRectF(14.5, 14.5, 15, 15), Qt::AlignCenter, QStringLiteral("$"));
    // Two arrows between the coins, one going each way.
    Arrow(p, QPointF(19, 5), QPointF(27, 11), kBlue, 1.8);
    Arrow(p, QPointF(13, 27), QPointF(5, 21), kBlue, 1.8);
  });
}
