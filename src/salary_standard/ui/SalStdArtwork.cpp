#include "salary_standard/ui/SalStdArtwork.h"

#include "widgets/Skin.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {
// Every image is drawn on a 32 × 32 canvas and scaled, so one drawing serves every size.
constexpr double kCanvas = 32.0;

void Arrow(QPainter& p, double x1, double x2, double y, const QColor& fill) {
  // a right-pointing arrow with a shaft from x1 to the head ending at x2
  const double head = 7;
  QPolygonF shape;
  shape << QPointF(x1, y - 2.5) << QPointF(x2 - head, y - 2.5) << QPointF(x2 - head, y - 6.5) << QPointF(x2, y)
        << QPointF(x2 - head, y + 6.5) << QPointF(x2 - head, y + 2.5) << QPointF(x1, y + 2.5);
  p.setPen(QPen(fill.darker(150), 1));
  p.setBrush(fill);
  p.drawPolygon(shape);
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
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      const bool accent = row == 3 && col == 2; // the equals key
      p.setBrush(accent ? QColor(0xF0, 0x8C, 0x28) : QColor(0xEE, 0xF2, 0xF7));
      p.drawRoundedRect(QRectF(8.5 + col * 5.3, 14 + row * 4.1, 4.2, 3.1), 0.8, 0.8);
    }
}

void DrawTableImport(QPainter& p) {
  const QRectF table(11.5, 5.5, 19, 22);
  p.setPen(QPen(QColor(0x4A, 0x6A, 0x8E), 1));
  p.setBrush(Qt::white);
  p.drawRect(table);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3D, 0x7C, 0xC9));
  p.drawRect(QRectF(12, 6, 18, 5));
  p.setPen(QPen(QColor(0x9D, 0xBC, 0xE0), 1));
  for (double y = 16; y < 27; y += 5) p.drawLine(QPointF(12, y), QPointF(30, y));
  p.drawLine(QPointF(19.5, 11), QPointF(19.5, 27));
  Arrow(p, 1.5, 17, 18.5, QColor(0x3C, 0xA8, 0x3C));
}

void DrawChartCurve(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x7F, 0xB0, 0xE8));
  const double heights[] = {7, 11, 15, 20};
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
  for (const QPointF& pt : {QPointF(6, 22), QPointF(17, 15.6), QPointF(29, 4)}) p.drawEllipse(pt, 1.8, 1.8);
}

void DrawDisk(QPainter& p) {
  QPainterPath body;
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
  Arrow(p, 1.5, 19, 16, QColor(0x3C, 0xA8, 0x3C));
}

// The example's amounts: mid-points 8 % apart from 10,000 at grade 46, steps 10 % apart, in tens.
QString ExampleLine(int grade) {
  const double mid = 10000 * std::pow(1.08, grade - 46);
  QStringList fields{QString::number(grade)};
  for (int k = 1; k <= 5; ++k) fields << QString::number(qRound64(mid * std::pow(1.1, k - 3) / 10) * 10);
  return fields.join(',');
}
} // namespace

QPixmap TSalStdArtwork::ToolPixmap(const QString& name, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / kCanvas, size / kCanvas);
  if (name == QLatin1String("calculator")) DrawCalculator(p);
  else if (name == QLatin1String("table_import")) DrawTableImport(p);
  else if (name == QLatin1String("chart_curve")) DrawChartCurve(p);
  else if (name == QLatin1String("disk")) DrawDisk(p);
  else if (name == QLatin1String("door_in")) DrawDoorIn(p);
  else return QPixmap();
  return pixmap;
}

QIcon TSalStdArtwork::ToolIcon(const QString& name) {
  QIcon icon;
  for (int size : {16, 20, 24, 32}) {
    const QPixmap pixmap = ToolPixmap(name, size);
    if (pixmap.isNull()) return QIcon();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QStringList TSalStdArtwork::CsvExampleLines() {
  QStringList lines{QStringLiteral("职级,最小值,下四分位,中位数,上四分位,最大值")};
  for (int grade = 46; grade <= 53; ++grade) lines << ExampleLine(grade);
  return lines;
}

QPixmap TSalStdArtwork::CsvExample(const QSize& size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  const QRectF frame(0.5, 0.5, size.width() - 1, size.height() - 1);
  p.setPen(QPen(QColor(0x8F, 0xB2, 0xDA), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(frame, 3, 3);

  // the editor's title strip with the file name
  QFont uiFont;
  const QString family = TSkin::FontFamily();
  if (!family.isEmpty()) uiFont.setFamily(family);
  uiFont.setPixelSize(12);
  const int titleHeight = 22;
  QLinearGradient strip(0, 0, 0, titleHeight);
  strip.setColorAt(0, QColor(0xF4, 0xF9, 0xFF));
  strip.setColorAt(1, QColor(0xD6, 0xE6, 0xF8));
  p.setPen(Qt::NoPen);
  p.setBrush(strip);
  p.drawRoundedRect(QRectF(1, 1, size.width() - 2, titleHeight), 3, 3);
  p.setPen(QColor(0x1F, 0x2D, 0x3D));
  p.setFont(uiFont);
  p.drawText(QRectF(8, 1, size.width() - 16, titleHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("薪酬标准.csv"));
  p.setPen(QPen(QColor(0x9D, 0xBC, 0xE0), 1));
  p.drawLine(QPointF(1, titleHeight + 0.5), QPointF(size.width() - 1, titleHeight + 0.5));

  // the text itself, one line per row with its line number in the gutter
  QFont mono;
  mono.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans Mono"), QStringLiteral("DejaVu Sans Mono"), family});
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(12);
  const QStringList lines = CsvExampleLines();
  const int lineHeight = std::max(QFontMetrics(mono).height(), 14);
  const int gutter = 28;
  const int top = titleHeight + 4;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF2, 0xF7, 0xFD));
  p.drawRect(QRectF(1, titleHeight + 1, gutter, size.height() - titleHeight - 2));
  p.setFont(mono);
  for (int i = 0; i < lines.size(); ++i) {
    const int y = top + i * lineHeight;
    if (y + lineHeight > size.height() - 2) break; // a smaller picture shows the first lines
    p.setPen(QColor(0x8A, 0x9A, 0xAD));
    p.drawText(QRectF(1, y, gutter - 5, lineHeight), Qt::AlignVCenter | Qt::AlignRight, QString::number(i + 1));
    p.setPen(QColor(0x1F, 0x2D, 0x3D));
    p.drawText(QRectF(gutter + 7, y, size.width() - gutter - 12, lineHeight), Qt::AlignVCenter | Qt::AlignLeft, lines[i]);
  }
  return pixmap;
}
