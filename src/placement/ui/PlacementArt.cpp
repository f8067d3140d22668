#include "placement/ui/PlacementArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
const QColor kInk(0x1E, 0x4F, 0x8A);
const QColor kBlue(0x3D, 0x7C, 0xC9);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kGreen(0x2E, 0x9E, 0x5B);
const QColor kRed(0xD0, 0x45, 0x3B);
const QColor kAmber(0xE8, 0xA3, 0x17);

// A sheet of paper with a folded corner, in a 32-unit box.
void Paper(QPainter& p, const QRectF& r) {
  QPainterPath path;
  const qreal fold = r.width() * 0.3;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.setBrush(QColor(0xD6, 0xE6, 0xF8));
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  corner.closeSubpath();
  p.drawPath(corner);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(from, to);
  const QPointF d = to - from;
  const qreal len = std::hypot(d.x(), d.y());
  if (len <= 0) return;
  const QPointF u = d / len, n(-u.y(), u.x());
  const qreal head = width * 2.6;
  QPolygonF tip;
  tip << to + u * head * 0.6 << to - u * head + n * head << to - u * head - n * head;
  p.setBrush(color);
  p.setPen(Qt::NoPen);
  p.drawPolygon(tip);
}

void DrawRule(QPainter& p) {
  // a clipboard with a ruler of steps rising to the right
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(0xF4, 0xE3, 0xC3));
  p.drawRoundedRect(QRectF(5, 4, 22, 26), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(8, 8, 16, 19));
  p.setBrush(QColor(0x8A, 0x9A, 0xAD));
  p.drawRoundedRect(QRectF(11, 2, 10, 5), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    p.setBrush(i == 2 ? kAmber : kBlue);
    const qreal h = 4 + i * 3.5;
    p.drawRect(QRectF(9.5 + i * 3.6, 25.5 - h, 2.8, h));
  }
}

void DrawImport(QPainter& p) {
  Paper(p, QRectF(3, 2, 17, 22));
  p.setPen(QPen(QColor(0x9D, 0xBC, 0xE0), 1.2));
  for (int i = 0; i < 4; ++i) p.drawLine(QPointF(6, 9 + i * 3.5), QPointF(16, 9 + i * 3.5));
  // a tray receiving the rows
  p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPolygonF tray;
  tray << QPointF(13, 24) << QPointF(13, 30) << QPointF(30, 30) << QPointF(30, 24);
  p.drawPolyline(tray);
  Arrow(p, QPointF(24, 6), QPointF(24, 23), kGreen, 2.2);
}

void DrawCalculate(QPainter& p) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(0x5A, 0x6B, 0x80));
  p.drawRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
  p.setBrush(QColor(0xC8, 0xF0, 0xD2));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(9, 5, 14, 6));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      p.setBrush(r == 2 && c == 2 ? kAmber : QColor(0xEA, 0xF2, 0xFB));
      p.drawRoundedRect(QRectF(9 + c * 5, 14 + r * 5, 3.6, 3.6), 0.8, 0.8);
    }
}

void DrawClear(QPainter& p) {
  // a waste bin
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(0xDC, 0xE9, 0xF8));
  QPolygonF bin;
  bin << QPointF(8, 9) << QPointF(24, 9) << QPointF(22, 30) << QPointF(10, 30);
  p.drawPolygon(bin);
  p.setBrush(kRed);
  p.drawRoundedRect(QRectF(5, 5, 22, 4), 1.5, 1.5);
  p.drawRect(QRectF(13, 2, 6, 3));
  p.setPen(QPen(kInk, 1.2));
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(12.5 + i * 3.5, 13), QPointF(12.8 + i * 3.2, 27));
}

void DrawClose(QPainter& p) {
  // a door left open, an arrow leaving through it
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(0xB9, 0x83, 0x4A));
  p.drawRect(QRectF(4, 3, 14, 27));
  p.setBrush(QColor(0xD9, 0xA8, 0x6C));
  QPolygonF leaf;
  leaf << QPointF(4, 3) << QPointF(12, 6) << QPointF(12, 30) << QPointF(4, 30);
  p.drawPolygon(leaf);
  Arrow(p, QPointF(15, 16.5), QPointF(29, 16.5), kRed, 2.4);
}

void DrawFilter(QPainter& p) {
  p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(kBlue);
  QPolygonF funnel;
  funnel << QPointF(3, 5) << QPointF(29, 5) << QPointF(19, 17) << QPointF(19, 28) << QPointF(13, 25) << QPointF(13, 17);
  p.drawPolygon(funnel);
}
} // namespace

QPixmap TPlacementArt::Glyph(TGlyph glyph, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  switch (glyph) {
  case TGlyph::Rule: DrawRule(p); break;
  case TGlyph::Import: DrawImport(p); break;
  case TGlyph::Calculate: DrawCalculate(p); break;
  case TGlyph::Clear: DrawClear(p); break;
  case TGlyph::Close: DrawClose(p); break;
  case TGlyph::Filter: DrawFilter(p); break;
  }
  return pm;
}

QIcon TPlacementArt::Icon(TGlyph glyph) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) icon.addPixmap(Glyph(glyph, size));
  return icon;
}

QPixmap TPlacementArt::WizardSide(int currentStep, int height) {
  const int width = 150;
  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, height);
  g.setColorAt(0, QColor(0x2B, 0x5F, 0xA3));
  g.setColorAt(1, QColor(0x6F, 0xA6, 0xE0));
  p.fillRect(pm.rect(), g);

  // a staff sheet flowing into the project
  p.save();
  p.translate(28, 22);
  p.scale(3.0, 3.0);
  DrawImport(p);
  p.restore();

  QFont title = p.font();
  title.setPixelSize(17);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 124, width, 26), Qt::AlignCenter, QStringLiteral("员工薪酬导入"));

  static const char* const kSteps[] = {"选择CSV文件", "配置对应关系", "设置导入参数", "确认导入信息", "导入执行进度"};
  QFont item = p.font();
  item.setPixelSize(13);
  item.setBold(false);
  for (int i = 0; i < 5; ++i) {
    const QRectF row(14, 168 + i * 34, width - 28, 26);
    const bool current = i == qMin(currentStep, 4);
    const bool done = i < currentStep;
    p.setPen(Qt::NoPen);
    p.setBrush(current ? QColor(255, 255, 255, 70) : QColor(255, 255, 255, 0));
    p.drawRoundedRect(row, 4, 4);
    const QRectF dot(row.left() + 4, row.top() + 4, 18, 18);
    p.setBrush(done ? kGreen : current ? kAmber : QColor(255, 255, 255, 90));
    p.drawEllipse(dot);
    item.setBold(current);
    p.setFont(item);
    p.setPen(Qt::white);
    p.drawText(dot, Qt::AlignCenter, QString::number(i + 1));
    p.drawText(row.adjusted(28, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(kSteps[i]));
  }
  return pm;
}

QPixmap TPlacementArt::CsvSample() {
  static const char* const kCells[][5] = {
      {"2024年员工薪酬表", "", "", "", ""},
      {"1", "财务部", "张明", "会计", "5200"},
      {"2", "财务部", "李红", "出纳", "4300"},
      {"3", "人事部", "王强", "人事经理", "8800"},
      {"4", "销售部", "赵丽", "销售代表", "6100"},
  };
  const int colW[] = {44, 70, 60, 84, 60};
  const int rowH = 22, headW = 28, rows = 5;
  int width = headW;
  for (int w : colW) width += w;
  QPixmap pm(width + 1, rowH * (rows + 1) + 1);
  pm.fill(Qt::white);
  QPainter p(&pm);
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);
  const QColor head(0xDC, 0xE9, 0xF8), line(0xA9, 0xC4, 0xE4);
  // column numbers across the top, row numbers down the side, as the column page counts them
  p.fillRect(QRect(0, 0, width, rowH), head);
  p.fillRect(QRect(0, 0, headW, rowH * (rows + 1)), head);
  p.setPen(kInk);
  int x = headW;
  for (int c = 0; c < 5; ++c) {
    p.drawText(QRect(x, 0, colW[c], rowH), Qt::AlignCenter, QStringLiteral("第%1列").arg(c + 1));
    x += colW[c];
  }
  for (int r = 0; r < rows; ++r) {
    const int y = rowH * (r + 1);
    p.setPen(kInk);
    p.drawText(QRect(0, y, headW, rowH), Qt::AlignCenter, QString::number(r + 1));
    x = headW;
    for (int c = 0; c < 5; ++c) {
      const QString text = QString::fromUtf8(kCells[r][c]);
      if (r == 0 && c == 0) {
        QFont b = f;
        b.setBold(true);
        p.setFont(b);
        p.drawText(QRect(x + 4, y, width - headW - 8, rowH), Qt::AlignVCenter | Qt::AlignLeft, text);
        p.setFont(f);
      } else if (r > 0) {
        p.setPen(QColor(0x1F, 0x2D, 0x3D));
        p.drawText(QRect(x + 4, y, colW[c] - 8, rowH), Qt::AlignVCenter | (c == 4 ? Qt::AlignRight : Qt::AlignLeft), text);
      }
      x += colW[c];
    }
  }
  p.setPen(line);
  for (int r = 0; r <= rows + 1; ++r) p.drawLine(0, r * rowH, width, r * rowH);
  p.drawLine(0, 0, 0, rowH * (rows + 1));
  x = headW;
  for (int c = 0; c < 5; ++c) {
    if (c == 0) {
      p.drawLine(x, 0, x, rowH * (rows + 1));
    } else {
      // the title row spans the sheet: no inner borders there
      p.drawLine(x, 0, x, rowH);
      p.drawLine(x, rowH * 2, x, rowH * (rows + 1));
    }
    x += colW[c];
  }
  p.drawLine(x, 0, x, rowH * (rows + 1));
  return pm;
}
