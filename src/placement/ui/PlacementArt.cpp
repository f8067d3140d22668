/*
 * Paints both wizard pictures into fresh pixmaps with QPainter on every call; nothing is cached.
 * WizardSide lays down a vertical blue gradient, the large import tool image, a title and five
 * step rows whose dot colours mark done, current and later steps. CsvSample draws a small
 * spreadsheet: a header band with column numbers, a row-number band, a title row spanning the
 * sheet and four data rows, then the grid lines on top.
 */
#include "placement/ui/PlacementArt.h"

#include "widgets/ToolImages.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
// Ink for the sample sheet's numbers; the green and amber below mark finished and current steps in
// WizardSide.
const QColor kInk(0x1E, 0x4F, 0x8A);
const QColor kGreen(0x2E, 0x9E, 0x5B);
const QColor kAmber(0xE8, 0xA3, 0x17);
} // namespace

QPixmap TPlacementArt::WizardSide(int currentStep, int height) {
  const int width = 150;
  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, height);
  g.setColorAt(0, QColor(0x2B, 0x5F, 0xA3));
  g.setColorAt(1, QColor(0x6F, 0xA6, 0xE0));
  p.fillRect(pm.rect(), g);

  // the import picture of the toolbar, large: a staff sheet flowing into the project
  p.drawPixmap(QPointF(28, 22), TToolImages::Pixmap(QStringLiteral("table_import"), 96));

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
    // Rows start at y 168 and step by 34, so the fifth row spans 304 to 330 of the given height.
    const QRectF row(14, 168 + i * 34, width - 28, 26);
    // Any step past the last, such as the result step 5, keeps row 4 current. With currentStep 5
    // every row is also done, so all five dots are green while row 4 keeps its highlight. With
    // currentStep 2, rows 0 and 1 are green, row 2 is amber and highlighted, and rows 3 and 4 stay
    // faint.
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
  // Width adds the header band and the column widths: 28 + 44 + 70 + 60 + 84 + 60 = 346. The
  // pixmap is one pixel wider and taller (347 × 133), so the right and bottom borders at 346 and
  // 132 fall inside it.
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
      // The title cell is drawn once, bold, across all five columns; the empty cells after it in
      // row 0 draw nothing.
      if (r == 0 && c == 0) {
        QFont b = f;
        b.setBold(true);
        p.setFont(b);
        p.drawText(QRect(x + 4, y, width - headW - 8, rowH), Qt::AlignVCenter | Qt::AlignLeft, text);
        p.setFont(f);
      } else if (r > 0) {
        p.setPen(QColor(0x1F, 0x2D, 0x3D));
        // Only the fifth column, the salary, is right-aligned.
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
      // Inner lines skip the band from rowH to 2 × rowH, which is the title row under the header.
      p.drawLine(x, rowH * 2, x, rowH * (rows + 1));
    }
    x += colW[c];
  }
  p.drawLine(x, 0, x, rowH * (rows + 1));
  return pm;
}
