/*
 * Draws the import dialog's example salary standard file as a small text editor image.
 * CsvExampleLines builds the file's text: a header line and one line per grade from 46 to 53,
 * whose amounts ExampleLine computes. CsvExample paints a framed window with a title strip holding
 * the file name, then a shaded gutter of line numbers beside those lines. Lines that do not fit
 * the requested size are left out, so the picture and the line list match only as far as the
 * picture is tall.
 */
#include "salary_standard/ui/SalStdArtwork.h"

#include "widgets/Skin.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {
// The example's amounts: mid-points 8 % apart from 10,000 at grade 46, steps 10 % apart, in tens.
QString ExampleLine(int grade) {
  // Grade 46 gives 10000 and grade 47 gives 10800, since each grade up multiplies the mid-point by
  // 1.08.
  const double mid = 10000 * std::pow(1.08, grade - 46);
  QStringList fields{QString::number(grade)};
  // Step 3 is the mid-point and each step away multiplies it by 1.1; dividing by 10, rounding and
  // multiplying back gives whole tens, so grade 46 yields 46,8260,9090,10000,11000,12100.
  for (int k = 1; k <= 5; ++k) fields << QString::number(qRound64(mid * std::pow(1.1, k - 3) / 10) * 10);
  return fields.join(',');
}
} // namespace

QStringList TSalStdArtwork::CsvExampleLines() {
  // Five amount columns after the grade: minimum, lower quartile, median, upper quartile and
  // maximum, matching ExampleLine's five steps.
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

  // The half-pixel offset puts the one-pixel antialiased border exactly on pixel rows instead of
  // blurring it over two.
  const QRectF frame(0.5, 0.5, size.width() - 1, size.height() - 1);
  p.setPen(QPen(QColor(0x8F, 0xB2, 0xDA), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(frame, 3, 3);

  // the editor's title strip with the file name
  QFont uiFont;
  const QString family = TSkin::FontFamily();
  // With no skin font family the default font is kept.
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
  // The families are tried in order, with the skin's family as the last fallback.
  mono.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans Mono"), QStringLiteral("DejaVu Sans Mono"), family});
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(12);
  const QStringList lines = CsvExampleLines();
  // At least 14 pixels per line, even if the font reports a smaller height.
  const int lineHeight = std::max(QFontMetrics(mono).height(), 14);
  const int gutter = 28;
  const int top = titleHeight + 4;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF2, 0xF7, 0xFD));
  p.drawRect(QRectF(1, titleHeight + 1, gutter, size.height() - titleHeight - 2));
  p.setFont(mono);
  for (int i = 0; i < lines.size(); ++i) {
    const int y = top + i * lineHeight;
    // Rows stop at the first one whose bottom would pass the frame.
    if (y + lineHeight > size.height() - 2) break; // a smaller picture shows the first lines
    p.setPen(QColor(0x8A, 0x9A, 0xAD));
    // Line numbers start at 1 and are right-aligned 5 pixels short of the gutter's edge.
    p.drawText(QRectF(1, y, gutter - 5, lineHeight), Qt::AlignVCenter | Qt::AlignRight, QString::number(i + 1));
    p.setPen(QColor(0x1F, 0x2D, 0x3D));
    p.drawText(QRectF(gutter + 7, y, size.width() - gutter - 12, lineHeight), Qt::AlignVCenter | Qt::AlignLeft, lines[i]);
  }
  return pixmap;
}
