/*
 * Draws each toolbar picture with QPainter calls in 32-unit canvas coordinates, and hands it out
 * by name as a pixmap, a multi-size icon or a ready toolbar button. The kItems table pairs each
 * name with its drawing function. Find looks a name up in that table. Pixmap scales a painter to
 * the requested size and runs the drawing function, Icon gathers several Pixmap renderings, and
 * AddToolButton puts that Icon on a new button. A few shared helpers (a sheet, ruled lines, thin
 * and block arrows, a round-capped pen) keep the strokes alike. Nothing is cached, so each request
 * paints afresh.
 */
#include "widgets/ToolImages.h"

#include <QToolBar>
#include <QToolButton>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {
// Every picture is drawn on a 32 × 32 canvas and scaled, so one drawing serves every size.
constexpr double kCanvas = 32.0;

const QColor kInk(0x1E, 0x4F, 0x8A);
const QColor kBlue(0x3D, 0x7C, 0xC9);
const QColor kPaleBlue(0xD6, 0xE6, 0xF8);
const QColor kRuling(0x9D, 0xBC, 0xE0);
const QColor kGreen(0x2E, 0x9E, 0x5B);
const QColor kRed(0xD0, 0x45, 0x3B);
const QColor kAmber(0xE8, 0xA3, 0x17);

// Round caps and joins keep short strokes and sharp corners from looking clipped once they are
// scaled down to 16 pixels.
QPen Pen(const QColor& color, double width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A sheet of paper; with a fold, its top right corner is turned down.
void Sheet(QPainter& p, const QRectF& r, double fold = 6) {
  // The outline cuts the top right corner diagonally when fold is positive. With fold 0, the two
  // middle points coincide and the sheet is a plain rectangle.
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(Pen(kInk, 1.4));
  p.setBrush(Qt::white);
  p.drawPath(path);
  // A flat sheet gets no crease lines. The outline has already been drawn, so only the two crease
  // strokes depend on fold.
  if (fold <= 0) return;
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Lines of text on a sheet, 3.5 units apart.
void Ruled(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kRuling, 1.1));
  // Lines start 4 units below the top and stop 2 units above the bottom. For the preview page (top
  // 2, bottom 26) this draws lines at 6, 9.5, 13, 16.5, 20 and 23.5, which makes six lines.
  for (double y = r.top() + 4; y < r.bottom() - 2; y += 3.5) p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// A thin arrow: a stroke with an open head at its end.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, double width) {
  p.setPen(Pen(color, width));
  p.drawLine(from, to);
  const QPointF d = to - from;
  // The stroke's length is used to turn it into a unit direction u and a normal n for the two
  // barbs.
  const double len = std::hypot(d.x(), d.y());
  // A zero-length arrow has no direction, so it returns after the dot-like stroke rather than
  // divide by zero.
  if (len == 0) return;
  const QPointF u = d / len, n(-u.y(), u.x());
  // The head scales with the stroke width. For width 2.6 each barb reaches 6.24 units back and
  // 6.24 units sideways, which makes the barbs sit at 45 degrees.
  const double head = width * 2.4;
  p.drawLine(to, to - u * head + n * head);
  p.drawLine(to, to - u * head - n * head);
}

// A broad right-pointing arrow with a shaft from x1 to the head ending at x2.
void BlockArrow(QPainter& p, double x1, double x2, double y, const QColor& fill) {
  const double head = 7;
  QPolygonF shape;
  // Seven points trace the shaft 5 units high (y ± 2.5) into a head 13 units high (y ± 6.5) and 7
  // units long, with the tip at (x2, y).
  shape << QPointF(x1, y - 2.5) << QPointF(x2 - head, y - 2.5) << QPointF(x2 - head, y - 6.5) << QPointF(x2, y)
        << QPointF(x2 - head, y + 6.5) << QPointF(x2 - head, y + 2.5) << QPointF(x1, y + 2.5);
  // The outline is a darker shade of the fill, so the arrow stays distinct over white or coloured
  // ground.
  p.setPen(QPen(fill.darker(150), 1));
  p.setBrush(fill);
  p.drawPolygon(shape);
}

void DrawCancel(QPainter& p) {
  // a sheet struck out by a red cross
  Sheet(p, QRectF(5, 3, 18, 24));
  p.setPen(Pen(kInk.lighter(160), 1.2));
  for (int y : {10, 14, 18}) p.drawLine(QPointF(9, y), QPointF(19, y));
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  // The red disc overlaps the sheet's lower right corner. It is drawn after the sheet so it covers
  // it.
  p.drawEllipse(QRectF(16, 16, 14, 14));
  p.setPen(Pen(Qt::white, 2.2));
  p.drawLine(QPointF(19.5, 19.5), QPointF(26.5, 26.5));
  p.drawLine(QPointF(26.5, 19.5), QPointF(19.5, 26.5));
}

void DrawTableImport(QPainter& p) {
  const QRectF table(11.5, 5.5, 19, 22);
  p.setPen(QPen(QColor(0x4A, 0x6A, 0x8E), 1));
  p.setBrush(Qt::white);
  p.drawRect(table);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawRect(QRectF(12, 6, 18, 5));
  p.setPen(QPen(kRuling, 1));
  // Row lines fall at 16, 21 and 26, which gives three body rows below the filled header band that
  // ends at 11.
  for (double y = 16; y < 27; y += 5) p.drawLine(QPointF(12, y), QPointF(30, y));
  p.drawLine(QPointF(19.5, 11), QPointF(19.5, 27));
  // The arrow is drawn last so that it lies over the table's left edge.
  BlockArrow(p, 1.5, 17, 18.5, QColor(0x3C, 0xA8, 0x3C));
}

void DrawBinEmpty(QPainter& p) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(0xDC, 0xE9, 0xF8));
  QPolygonF bin;
  // The bin is a trapezoid, 16 units wide at the top and 12 at the bottom.
  bin << QPointF(8, 9) << QPointF(24, 9) << QPointF(22, 30) << QPointF(10, 30);
  p.drawPolygon(bin);
  p.setBrush(kRed);
  p.drawRoundedRect(QRectF(5, 5, 22, 4), 1.5, 1.5);
  p.drawRect(QRectF(13, 2, 6, 3));
  p.setPen(QPen(kInk, 1.2));
  // Each slat starts slightly wider apart than it ends, so the three lines follow the bin's taper.
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(12.5 + i * 3.5, 13), QPointF(12.8 + i * 3.2, 27));
}

void DrawCalculator(QPainter& p) {
  QLinearGradient body(0, 2, 0, 30);
  body.setColorAt(0, QColor(0x6E, 0x84, 0x9E));
  body.setColorAt(1, QColor(0x3B, 0x4C, 0x61));
  p.setPen(QPen(QColor(0x2A, 0x36, 0x45), 1));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(5.5, 1.5, 21, 29), 3, 3);
  p.setBrush(QColor(0xCF, 0xEB, 0xC6));
  p.setPen(QPen(QColor(0x24, 0x30, 0x3C), 1));
  p.drawRect(QRectF(8.5, 4.5, 15, 7));
  p.setPen(Qt::NoPen);
  // The keys form a 4 × 3 grid. The rightmost column ends at 8.5 + 2 × 5.3 + 4.2 = 23.3, inside
  // the display's right edge at 23.5.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      const bool accent = row == 3 && col == 2; // the equals key
      p.setBrush(accent ? QColor(0xF0, 0x8C, 0x28) : QColor(0xEE, 0xF2, 0xF7));
      p.drawRoundedRect(QRectF(8.5 + col * 5.3, 14 + row * 4.1, 4.2, 3.1), 0.8, 0.8);
    }
}

void DrawDisk(QPainter& p) {
  QPainterPath body;
  // The path cuts off the top right corner, like the outline Sheet draws.
  body.moveTo(3.5, 3.5);
  body.lineTo(25, 3.5);
  body.lineTo(28.5, 7);
  body.lineTo(28.5, 28.5);
  body.lineTo(3.5, 28.5);
  body.closeSubpath();
  QLinearGradient fill(0, 3, 0, 29);
  fill.setColorAt(0, QColor(0x4C, 0x8B, 0xD6));
  fill.setColorAt(1, QColor(0x24, 0x5C, 0xA6));
  p.setPen(QPen(QColor(0x1B, 0x45, 0x7E), 1));
  p.setBrush(fill);
  p.drawPath(body);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xD9, 0xDE, 0xE4)); // the metal shutter
  p.drawRect(QRectF(9, 4, 13, 9));
  p.setBrush(QColor(0x3B, 0x4C, 0x61));
  p.drawRect(QRectF(17, 5.5, 3, 6));
  p.setBrush(Qt::white); // the label
  p.drawRect(QRectF(7, 16.5, 18, 11));
  p.setPen(QPen(QColor(0xA9, 0xC4, 0xE4), 1));
  p.drawLine(QPointF(9, 20.5), QPointF(23, 20.5));
  p.drawLine(QPointF(9, 24), QPointF(23, 24));
}

void DrawChartCurve(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x7F, 0xB0, 0xE8));
  const double heights[] = {7, 11, 15, 20};
  // Each bar's rectangle starts at 27 minus its height, so all bars share the baseline at 27 and
  // grow left to right.
  for (int i = 0; i < 4; ++i) p.drawRect(QRectF(7 + i * 6, 27 - heights[i], 4, heights[i]));
  p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.5));
  p.drawLine(QPointF(4, 3), QPointF(4, 28));
  p.drawLine(QPointF(4, 28), QPointF(30, 28));
  QPainterPath curve(QPointF(6, 22));
  curve.cubicTo(QPointF(14, 20), QPointF(20, 14), QPointF(29, 4));
  p.setPen(QPen(QColor(0xC0, 0, 0), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  p.setBrush(QColor(0xC0, 0, 0));
  p.setPen(Qt::NoPen);
  // The dots are drawn after the curve so they sit on top of its line: one at each end and one
  // between them.
  for (const QPointF& pt : {QPointF(6, 22), QPointF(17, 15.6), QPointF(29, 4)}) p.drawEllipse(pt, 1.8, 1.8);
}

void DrawDoorIn(QPainter& p) {
  p.setPen(QPen(QColor(0x5A, 0x3A, 0x1C), 1));
  p.setBrush(QColor(0x7A, 0x52, 0x2C));
  p.drawRect(QRectF(13.5, 2.5, 16, 27)); // the frame
  QLinearGradient leaf(15, 0, 28, 0);
  leaf.setColorAt(0, QColor(0xC8, 0x8A, 0x4A));
  leaf.setColorAt(1, QColor(0xA0, 0x68, 0x32));
  p.setBrush(leaf);
  p.drawRect(QRectF(15.5, 4.5, 12, 23));
  p.setPen(QPen(QColor(0x8A, 0x58, 0x28), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(17.5, 7, 8, 7));
  p.drawRect(QRectF(17.5, 17, 8, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF2, 0xC9, 0x4C));
  p.drawEllipse(QPointF(25.5, 16), 1.4, 1.4);
  // The arrow is drawn last, so it crosses the frame's left edge into the door.
  BlockArrow(p, 1.5, 19, 16, QColor(0x3C, 0xA8, 0x3C));
}

void DrawPagePreview(QPainter& p) {
  const QRectF page(3, 2, 18, 24);
  // A fold of 0 gives a flat page with no turned corner.
  Sheet(p, page, 0);
  Ruled(p, page);
  // a magnifying glass over the page
  p.setPen(QPen(kInk, 2.2));
  // The alpha of 200 lets the ruled lines show through the lens.
  p.setBrush(QColor(0xCF, 0xE6, 0xFA, 200));
  p.drawEllipse(QPointF(18, 17), 7, 7);
  p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), 3.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(23, 22), QPointF(29, 28));
}

void DrawPrinter(QPainter& p) {
  const QRectF page(9, 2, 14, 11);
  // The page is drawn before the printer body so the body hides its lower part, as if it were
  // feeding in. The output sheet is drawn after the body, in front of it.
  Sheet(p, page, 0);
  Ruled(p, page);
  p.setPen(QPen(kInk, 1.3));
  p.setBrush(QColor(0x8A, 0x9A, 0xAD));
  p.drawRoundedRect(QRectF(3, 12, 26, 12), 2.5, 2.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 20, 14, 10));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
}

void DrawRule(QPainter& p) {
  // a clipboard with a ruler of steps rising to the right
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(0xF4, 0xE3, 0xC3));
  p.drawRoundedRect(QRectF(5, 4, 22, 26), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8, 8, 16, 19));
  p.setBrush(QColor(0x8A, 0x9A, 0xAD));
  p.drawRoundedRect(QRectF(11, 2, 10, 5), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    // The third of the four bars (i == 2) is drawn in amber, the rest in blue.
    p.setBrush(i == 2 ? kAmber : kBlue);
    // The heights are 4, 7.5, 11 and 14.5. Each bar starts at 25.5 minus its height, so all bars
    // stand on the same line.
    const double h = 4 + i * 3.5;
    p.drawRect(QRectF(9.5 + i * 3.6, 25.5 - h, 2.8, h));
  }
}

void DrawFilter(QPainter& p) {
  p.setPen(Pen(kInk, 1.4));
  p.setBrush(kBlue);
  QPolygonF funnel;
  // The six points make a wide rim narrowing to a spout that is lower on its right side than its
  // left.
  funnel << QPointF(3, 5) << QPointF(29, 5) << QPointF(19, 17) << QPointF(19, 28) << QPointF(13, 25) << QPointF(13, 17);
  p.drawPolygon(funnel);
}

void DrawExport(QPainter& p) {
  Sheet(p, QRectF(4, 3, 18, 25));
  p.setPen(Pen(kGreen, 1.2));
  for (int y : {10, 14, 18, 22}) p.drawLine(QPointF(8, y), QPointF(15, y));
  // The arrow starts on the sheet and ends past its right edge.
  Arrow(p, QPointF(14, 17), QPointF(29, 17), kBlue, 2.6);
}

void DrawRefresh(QPainter& p) {
  p.setPen(Pen(kGreen, 3));
  p.setBrush(Qt::NoBrush);
  const QRectF ring(6, 6, 20, 20);
  // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock. The two
  // 150-degree arcs leave 30-degree gaps at 0–30 and 180–210 degrees, where the heads go.
  p.drawArc(ring, 30 * 16, 150 * 16);
  p.drawArc(ring, 210 * 16, 150 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  // heads at the ends of the two arcs, turning clockwise
  p.drawPolygon(QPolygonF({QPointF(4.5, 13.5), QPointF(12, 13.5), QPointF(8, 19.5)}));
  p.drawPolygon(QPolygonF({QPointF(27.5, 18.5), QPointF(20, 18.5), QPointF(24, 12.5)}));
}

void DrawConvert(QPainter& p) {
  // two coins, one currency turning into the other
  p.setPen(Pen(kInk, 1.3));
  p.setBrush(QColor(0xF6, 0xD3, 0x5B));
  p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
  p.setBrush(QColor(0xB8, 0xE0, 0xB0));
  p.drawEllipse(QRectF(14.5, 14.5, 15, 15));
  // The pixel size is set in canvas units, so the painter's scale shrinks or grows the glyph with
  // the rest of the picture.
  QFont f;
  f.setBold(true);
  f.setPixelSize(10);
  p.setFont(f);
  // The text takes the current pen, the ink colour set above for the coin outlines.
  p.drawText(QRectF(2.5, 2.5, 15, 15), Qt::AlignCenter, QStringLiteral("¥"));
  p.drawText(QRectF(14.5, 14.5, 15, 15), Qt::AlignCenter, QStringLiteral("$"));
  Arrow(p, QPointF(19, 5), QPointF(27, 11), kBlue, 1.8);
  Arrow(p, QPointF(13, 27), QPointF(5, 21), kBlue, 1.8);
}

void DrawMatrix(QPainter& p) {
  // a grid with its header row and column, two cells filled in
  const QRectF r(3.5, 4.5, 25, 23);
  p.setPen(Qt::NoPen);
  p.setBrush(kPaleBlue);
  // The header bands are filled before the border and rules, so the lines are drawn over them.
  p.drawRect(QRectF(r.left(), r.top(), r.width(), 6));
  p.drawRect(QRectF(r.left(), r.top(), 7, r.height()));
  p.setBrush(kGreen);
  p.drawRect(QRectF(12, 13, 6, 4));
  p.drawRect(QRectF(19.5, 19, 6, 4));
  p.setPen(Pen(kInk, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  // These two vertical and three horizontal rules divide the grid, including the lines that close
  // the header column and the header row.
  for (double x : {10.5, 18.5}) p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
  for (double y : {10.5, 16.5, 22.0}) p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

struct TItem {
  const char* Name;
  void (*Draw)(QPainter&);
};

// The order of this table is the order Names returns.
const TItem kItems[] = {
    {"cancel", DrawCancel},          {"table_import", DrawTableImport}, {"bin_empty", DrawBinEmpty},
    {"calculator", DrawCalculator},  {"disk", DrawDisk},                {"chart_curve", DrawChartCurve},
    {"door_in", DrawDoorIn},         {"page_preview", DrawPagePreview}, {"printer", DrawPrinter},
    {"rule", DrawRule},              {"filter", DrawFilter},            {"export", DrawExport},
    {"refresh", DrawRefresh},        {"convert", DrawConvert},          {"matrix", DrawMatrix},
};

// A linear, case-sensitive exact match. An unknown name gives nullptr, which every public method
// checks.
const TItem* Find(const QString& name) {
  for (const TItem& item : kItems)
    if (name == QLatin1String(item.Name)) return &item;
  return nullptr;
}
} // namespace

QPixmap TToolImages::Pixmap(const QString& name, int size) {
  const TItem* item = Find(name);
  // An unknown name or a non-positive size gives a null pixmap, with nothing painted.
  if (!item || size <= 0) return QPixmap();
  QPixmap pixmap(size, size);
  // A new QPixmap's pixels are undefined, so it is cleared to transparent before any drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // For size 20 the factor is 0.625, so canvas point 16 lands on pixel 10. Every Draw function
  // works in canvas units only.
  p.scale(size / kCanvas, size / kCanvas);
  item->Draw(p);
  return pixmap;
}

QIcon TToolImages::Icon(const QString& name) {
  // An unknown name returns an empty icon before any pixmap is built.
  if (!Find(name)) return QIcon();
  QIcon icon;
  // 20 is the salary standard toolbar's size; a picture drawn for it stays sharp there
  for (int size : {16, 20, 24, 32, 48}) icon.addPixmap(Pixmap(name, size));
  return icon;
}

QStringList TToolImages::Names() {
  QStringList names;
  for (const TItem& item : kItems) names << QString::fromLatin1(item.Name);
  return names;
}

QToolButton* TToolImages::AddToolButton(QToolBar* bar, const QString& objectName, const QString& caption, const QString& image) {
  // The toolbar is the button's parent, so the toolbar owns it.
  auto* button = new QToolButton(bar);
  button->setObjectName(objectName);
  button->setText(caption);
  button->setIcon(Icon(image));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The toolbar's icon size is read once here, and later changes to it do not reach this button.
  button->setIconSize(bar->iconSize());
  bar->addWidget(button);
  return button;
}
