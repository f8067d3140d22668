/*
 * Paints the shell's pictures with QPainter at run time. Tiles() is the one list of workflow
 * tiles. Background() reads it for the arrow chain, the tile faces and the numbered badges, and
 * calls DrawGlyph, DrawArrow and AppIcon, so moving or adding a tile there also changes the
 * background. The other functions each paint one pixmap. Most have a fixed size; AppIcon scales a
 * 50-unit design to the requested size, and ContactPicture lays out a QR code for the given
 * address at the given size.
 */
#include "shell/Artwork.h"

#include "shell/QRCode.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// Palette shared by the pictures: title and footer gradients, arrows and frames, body text.
const QColor kDeep(0x1E, 0x4F, 0x8A);
const QColor kBlue(0x3D, 0x7C, 0xC9);
const QColor kSky(0xEA, 0xF2, 0xFB);
const QColor kLine(0x9D, 0xBC, 0xE0);
const QColor kText(0x1F, 0x2D, 0x3D);

// Sizes are set in pixels rather than points, so text keeps to the fixed pixel layouts whatever
// the screen's DPI.
QFont Font(int pixelSize, bool bold = false) {
  QFont f;
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

// The symbols of the tiles, drawn in white on the tile's colour.
void DrawGlyph(QPainter& p, int glyph, const QRectF& r) {
  // save/restore keeps this glyph's pen, brush and font from leaking into the rest of the
  // background.
  p.save();
  p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // All coordinates are offsets inside r, which Background passes as a 37 × 40 box near the tile's
  // top.
  const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
  switch (glyph) {
  case 0: { // folder: projects
    QPainterPath path;
    path.moveTo(x + 4, y + 8);
    path.lineTo(x + w * 0.4, y + 8);
    path.lineTo(x + w * 0.5, y + 14);
    path.lineTo(x + w - 4, y + 14);
    path.lineTo(x + w - 4, y + h - 4);
    path.lineTo(x + 4, y + h - 4);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(x + 4, y + 20), QPointF(x + w - 4, y + 20));
    break;
  }
  case 1: { // organisation chart: departments
    const QPointF top(x + w / 2, y + 6);
    p.drawRect(QRectF(top.x() - 7, top.y(), 14, 9));
    p.drawLine(QPointF(top.x(), top.y() + 9), QPointF(top.x(), y + h / 2));
    p.drawLine(QPointF(x + 8, y + h / 2), QPointF(x + w - 8, y + h / 2));
    for (qreal cx : {x + 8, x + w / 2, x + w - 8}) {
      p.drawLine(QPointF(cx, y + h / 2), QPointF(cx, y + h / 2 + 5));
      p.drawRect(QRectF(cx - 6, y + h / 2 + 5, 12, 9));
    }
    break;
  }
  case 2: { // scale with a check: evaluation
    p.drawRect(QRectF(x + 8, y + 4, w - 16, h - 8));
    for (int i = 0; i < 3; ++i) {
      const qreal ly = y + 11 + i * 8;
      p.drawLine(QPointF(x + 13, ly), QPointF(x + 16, ly + 3));
      p.drawLine(QPointF(x + 16, ly + 3), QPointF(x + 21, ly - 3));
      p.drawLine(QPointF(x + 25, ly), QPointF(x + w - 12, ly));
    }
    break;
  }
  case 3: { // bars: salary standard
    const qreal base = y + h - 4;
    for (int i = 0; i < 4; ++i) {
      // Bar heights rise as 35, 55, 75 and 95 percent of h − 10. Each bar takes a quarter of w −
      // 12, minus a 4-pixel gap.
      const qreal bh = (h - 10) * (0.35 + 0.2 * i);
      p.drawRect(QRectF(x + 6 + i * (w - 12) / 4, base - bh, (w - 12) / 4 - 4, bh));
    }
    break;
  }
  case 4: { // people with a coin: staff placement
    p.drawEllipse(QRectF(x + 6, y + 5, 10, 10));
    // Angles are in sixteenths of a degree, so 0 to 180 × 16 is the upper half circle: the
    // shoulders under the head.
    p.drawArc(QRectF(x + 2, y + 17, 18, 18), 0, 180 * 16);
    p.drawEllipse(QRectF(x + w - 20, y + 12, 16, 16));
    p.setFont(Font(11, true));
    // Plain white pen for the currency sign, replacing the 2.2-pixel stroke pen set above.
    p.setPen(Qt::white);
    p.drawText(QRectF(x + w - 20, y + 12, 16, 16), Qt::AlignCenter, QStringLiteral("¥"));
    break;
  }
  case 6: { // a band with dots inside and outside it: analysis
    p.drawLine(QPointF(x + 4, y + h - 4), QPointF(x + w - 2, y + h - 4));
    p.drawLine(QPointF(x + 4, y + 4), QPointF(x + 4, y + h - 4));
    QPolygonF band;
    band << QPointF(x + 8, y + h - 12) << QPointF(x + w - 4, y + 6) << QPointF(x + w - 4, y + 16) << QPointF(x + 8, y + h - 6);
    p.drawPolygon(band);
    // The white brush fills only the dots; restore() resets it before the next glyph.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x + 14, y + 12), 2.2, 2.2);
    p.drawEllipse(QPointF(x + 22, y + 22), 2.2, 2.2);
    p.drawEllipse(QPointF(x + w - 10, y + h - 12), 2.2, 2.2);
    break;
  }
  // The report tile's glyph 5, and any other number without a case, is drawn here.
  default: { // sheet with a line chart: report
    p.drawRect(QRectF(x + 7, y + 3, w - 14, h - 6));
    QPolygonF line;
    line << QPointF(x + 11, y + h - 9) << QPointF(x + 17, y + h - 15) << QPointF(x + 22, y + h - 12) << QPointF(x + w - 11, y + 10);
    p.drawPolyline(line);
    break;
  }
  }
  p.restore();
}

void DrawArrow(QPainter& p, const QPointF& from, const QPointF& to) {
  p.save();
  p.setPen(QPen(kLine, 3, Qt::DashLine, Qt::RoundCap));
  p.drawLine(from, to);
  // Builds the arrowhead from a 12-pixel segment pointing back from the tip. Turning it 28 degrees
  // each way gives the head's two strokes.
  QLineF l(to, from);
  l.setLength(12);
  QLineF a = l, b = l;
  a.setAngle(l.angle() + 28);
  b.setAngle(l.angle() - 28);
  // Solid pen, so the head is not broken up by the shaft's dashes.
  p.setPen(QPen(kLine, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a);
  p.drawLine(b);
  p.restore();
}
} // namespace

const QList<TArtwork::TTile>& TArtwork::Tiles() {
  // Built once, on the first call; the returned reference stays valid afterwards. Glyph selects
  // the case in DrawGlyph. The list order is the step order that the badges number and the arrows
  // chain.
  static const QList<TTile> tiles = {
      {QRect(105, 224, 73, 73), QStringLiteral("打开项目"), 0},   {QRect(105, 395, 73, 73), QStringLiteral("部门设置"), 1},
      {QRect(308, 308, 73, 73), QStringLiteral("职位评估"), 2},   {QRect(305, 487, 73, 73), QStringLiteral("薪酬标准"), 3},
      {QRect(514, 395, 73, 73), QStringLiteral("员工薪酬套档"), 4}, {QRect(677, 397, 73, 73), QStringLiteral("薪酬报表"), 5},
      {QRect(560, 495, 73, 73), QStringLiteral("薪酬分析"), 6},
  };
  return tiles;
}

QPixmap TArtwork::Background() {
  // Size matches the header's 840 × 599; the footer band and the border below are placed for
  // exactly this size.
  QPixmap pm(840, 599);
  pm.fill(kSky);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // title band
  QLinearGradient head(0, 0, 840, 100);
  head.setColorAt(0, kDeep);
  head.setColorAt(1, kBlue);
  p.fillRect(QRect(0, 0, 840, 100), head);
  p.setPen(Qt::white);
  p.setFont(Font(26, true));
  p.drawText(QRect(92, 18, 500, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavro薪酬设计软件"));
  p.setFont(Font(13));
  p.drawText(QRect(94, 56, 500, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("薪酬体系怎么定，一套流程走完"));
  // The 50-unit application icon, drawn at 56 pixels to the left of the title.
  p.drawPixmap(24, 22, AppIcon(56));
  // minimise and close glyphs under their transparent labels
  p.setPen(QPen(Qt::white, 1.6));
  p.drawLine(QPointF(809, 9), QPointF(818, 9));
  p.drawLine(QPointF(827, 4), QPointF(836, 13));
  p.drawLine(QPointF(836, 4), QPointF(827, 13));

  // project panel
  p.setPen(QPen(kLine, 1));
  p.setBrush(Qt::white);
  // The .5 offsets put the 1-pixel antialiased outline on pixel centres, so it draws sharp instead
  // of smeared over two rows.
  p.drawRoundedRect(QRectF(14.5, 108.5, 811, 94), 6, 6);
  p.setPen(kLine);
  // These dividers split the panel into three columns, matching the label positions below.
  p.drawLine(QPointF(340, 116), QPointF(340, 194));
  p.drawLine(QPointF(580, 116), QPointF(580, 194));
  p.setPen(kText);
  p.setFont(Font(12, true));
  p.drawText(QRect(24, 119, 78, 17), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("当前项目："));
  p.drawText(QRect(24, 140, 78, 17), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("项目编号："));
  p.drawText(QRect(350, 119, 80, 17), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("项目总数："));
  p.drawText(QRect(350, 140, 80, 17), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("本月新增："));
  p.drawText(QRect(592, 140, 78, 17), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("用户交流："));
  p.setFont(Font(11));
  p.setPen(QColor(0x5A, 0x6B, 0x80));
  p.drawText(QRect(24, 166, 300, 17), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("先打开或新建项目，再按下方流程逐步完成薪酬设计"));
  p.drawText(QRect(592, 166, 196, 17), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("刷新统计"));

  // work flow
  p.setPen(kDeep);
  p.setFont(Font(14, true));
  p.drawText(QRect(430, 228, 380, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("薪酬设计流程"));
  p.setPen(QColor(0x5A, 0x6B, 0x80));
  p.setFont(Font(12));
  p.drawText(QRect(430, 252, 380, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             QStringLiteral("按编号顺序完成：建立项目、设置部门、评估职位、生成薪酬标准、导入员工薪酬并套档，查看薪酬报表，最后做薪酬分析。"));
  const QList<TTile>& tiles = Tiles();
  // QRect::center() rounds down. For the first tile, left 105 and width 73 give 141, while the
  // true middle is 141.5; the half-pixel shift corrects this.
  auto centre = [&](int i) { return QPointF(tiles[i].Rect.center()) + QPointF(0.5, 0.5); };
  auto edge = [&](int from, int to, bool start) {
    QLineF l(centre(from), centre(to));
    const qreal len = l.length();
    // pointAt takes a fraction of the length, so 44/len and 46/len are fixed pixel distances from
    // the two centres. Example for tiles 0 and 1: centres (141.5, 260.5) and (141.5, 431.5), len
    // 171. The arrow runs from y 304.5 to 385.5, clear of the tile edges at 297 and 395.
    return start ? l.pointAt(44 / len) : l.pointAt(1 - 46 / len);
  };
  // Arrows are painted before the tiles, so a tile covers any arrow end that reaches into it.
  // Seven tiles give six arrows, each to the next tile.
  for (int i = 0; i + 1 < tiles.size(); ++i) DrawArrow(p, edge(i, i + 1, true), edge(i, i + 1, false));

  // One colour per tile, indexed by the tile's position; this array needs at least as many entries
  // as Tiles().
  const QColor colours[] = {QColor(0x2F, 0x80, 0xD1), QColor(0x1F, 0xA0, 0x9A), QColor(0x4E, 0x6C, 0xD9),
                            QColor(0xE0, 0x8A, 0x2E), QColor(0x3C, 0xA5, 0x5C), QColor(0x8A, 0x5C, 0xC9),
                            QColor(0xC9, 0x4A, 0x6E)};
  for (int i = 0; i < tiles.size(); ++i) {
    // Inset by half a pixel: the 73-pixel tile becomes a 72-unit rect whose edges fall on pixel
    // centres.
    const QRectF r = QRectF(tiles[i].Rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow goes first, offset 2 right and 3 down, so the tile face covers all of it except a
    // rim at the lower right.
    p.drawRoundedRect(r.translated(2, 3), 10, 10);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colours[i].lighter(125));
    g.setColorAt(1, colours[i]);
    p.setBrush(g);
    p.drawRoundedRect(r, 10, 10);
    DrawGlyph(p, tiles[i].Glyph, QRectF(r.x() + 18, r.y() + 7, 37, 40));
    p.setPen(Qt::white);
    // Captions longer than four characters, such as the six-character staff placement one, get the
    // smaller font so they fit the 72-unit width.
    p.setFont(Font(tiles[i].Caption.size() > 4 ? 11 : 12, true));
    p.drawText(QRectF(r.x(), r.bottom() - 23, r.width(), 18), Qt::AlignCenter, tiles[i].Caption);
    // the step number beside the tile
    p.setBrush(Qt::white);
    p.setPen(QPen(colours[i], 2));
    // The badge is centred 2 pixels outside the tile's top-left corner; with radius 10 it overlaps
    // the tile's corner.
    const QPointF badge(r.left() - 2, r.top() - 2);
    p.drawEllipse(badge, 10, 10);
    p.setPen(colours[i]);
    p.setFont(Font(12, true));
    // i + 1 so the steps are numbered from 1.
    p.drawText(QRectF(badge.x() - 10, badge.y() - 10, 20, 20), Qt::AlignCenter, QString::number(i + 1));
  }

  // bottom band under the version label
  QLinearGradient foot(0, 574, 0, 599);
  foot.setColorAt(0, kBlue);
  foot.setColorAt(1, kDeep);
  p.fillRect(QRect(0, 574, 840, 25), foot);

  // the window's one-pixel border
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(kDeep);
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, 839, 598);
  return pm;
}

QPixmap TArtwork::TileHighlight() {
  QPixmap pm(73, 73);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The 3-pixel pen around a rect inset by 1.5 keeps the whole stroke inside the 73-pixel pixmap.
  p.setPen(QPen(QColor(255, 255, 255, 230), 3));
  p.setBrush(QColor(255, 255, 255, 60));
  p.drawRoundedRect(QRectF(1.5, 1.5, 70, 70), 10, 10);
  return pm;
}

QPixmap TArtwork::CtrlHighlight() {
  QPixmap pm(17, 17);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.fillRect(pm.rect(), QColor(255, 255, 255, 70));
  p.setPen(QColor(255, 255, 255, 200));
  // Without antialiasing, a 16 × 16 rect covers pixels 0 through 16, the full 17-pixel edge.
  p.drawRect(0, 0, 16, 16);
  return pm;
}

QPixmap TArtwork::OpenProjectIcon() {
  QPixmap pm(57, 17);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kBlue, 1));
  p.setBrush(QColor(0xDC, 0xE9, 0xF8));
  p.drawRoundedRect(QRectF(0.5, 0.5, 56, 16), 3, 3);
  p.setPen(kDeep);
  p.setFont(Font(11, true));
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("打开项目"));
  return pm;
}

QPixmap TArtwork::RefreshIcon() {
  QPixmap pm(33, 33);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawEllipse(QRectF(1, 1, 31, 31));
  p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QRectF arc(8.5, 8.5, 16, 16);
  // Two 150-degree arcs, from 30 to 180 and from 210 to 360 degrees, leave two 30-degree gaps. The
  // two triangles below sit near the arcs' starting ends as arrowheads.
  p.drawArc(arc, 30 * 16, 150 * 16);
  p.drawArc(arc, 210 * 16, 150 * 16);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF{QPointF(24, 7), QPointF(25.5, 14), QPointF(19, 12)});
  p.drawPolygon(QPolygonF{QPointF(9, 26), QPointF(7.5, 19), QPointF(14, 21)});
  return pm;
}

QPixmap TArtwork::AppIcon(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Everything after this line is drawn in a 50 × 50 design space. At size 56 the scale is 1.12,
  // and the fonts scale with it.
  p.scale(size / 50.0, size / 50.0);
  QLinearGradient g(0, 0, 0, 50);
  g.setColorAt(0, QColor(0x5C, 0xA0, 0xEA));
  g.setColorAt(1, kDeep);
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(1, 1, 48, 48), 10, 10);
  // three rising steps under a "T"
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 110));
  // Steps of 9 × 6, 9 × 12 and 9 × 18 at x 9, 20 and 31, all ending at y 44.
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(9 + i * 11, 38 - i * 6, 9, 6 + i * 6));
  p.setPen(Qt::white);
  p.setFont(Font(26, true));
  p.drawText(QRectF(0, 0, 50, 36), Qt::AlignCenter, QStringLiteral("T"));
  return pm;
}

QPixmap TArtwork::ContactPicture(const QString& address, const QSize& size) {
  QPixmap pm(size);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRect(0, 0, size.width(), 86), kBlue);
  p.setPen(Qt::white);
  p.setFont(Font(22, true));
  p.drawText(QRect(0, 14, size.width(), 34), Qt::AlignCenter, QStringLiteral("Tavro用户交流群"));
  p.setFont(Font(13));
  p.drawText(QRect(0, 50, size.width(), 22), Qt::AlignCenter, QStringLiteral("使用问题、经验分享、版本消息"));

  const TQRCode code = TQRCode::Encode(address.toUtf8());
  // A four-module white margin around the code: the quiet zone that QR readers expect.
  const int quiet = 4;
  const int modules = code.Size() + 2 * quiet;
  // Each module gets whole pixels so module edges line up with pixel edges, and qMax keeps the
  // cell at least 1. Example: width 400 and a 25-module code give 33 modules, cell 330 / 33 = 10
  // and side 330, so the code starts at x 35.
  const int cell = qMax(1, (size.width() - 70) / qMax(1, modules));
  const int side = cell * modules;
  const QRect area((size.width() - side) / 2, 120, side, side);
  // Antialiasing is off so neighbouring black cells join without grey seams.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(area, Qt::white);
  for (int y = 0; y < code.Size(); ++y)
    for (int x = 0; x < code.Size(); ++x)
      if (code.Module(x, y)) p.fillRect(area.x() + (x + quiet) * cell, area.y() + (y + quiet) * cell, cell, cell, Qt::black);
  p.setPen(kLine);
  p.drawRect(area.adjusted(0, 0, -1, -1));

  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(kText);
  p.setFont(Font(16, true));
  p.drawText(QRect(0, area.bottom() + 20, size.width(), 26), Qt::AlignCenter, QStringLiteral("请用手机QQ扫一扫，加入用户群"));
  p.setFont(Font(12));
  p.setPen(QColor(0x5A, 0x6B, 0x80));
  // Wraps anywhere, since an address has no spaces to break at.
  p.drawText(QRect(20, area.bottom() + 52, size.width() - 40, 40), Qt::AlignCenter | Qt::TextWrapAnywhere, address);
  return pm;
}
