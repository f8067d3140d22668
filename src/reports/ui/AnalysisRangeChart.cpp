/*
 * Draws one salary standard per grade as a floating bar from minimum to maximum, a spline through
 * the grade midpoints, and each employee's salary as a dot coloured by where it falls against its
 * grade's range. The constructor builds the series and axes once. ShowAnalysis empties and refills
 * them from a TSalaryAnalysis, using either the placed or the original salary. Dots at nearly the
 * same height in one grade and band are merged, so DotCount gives the dots drawn, not the number
 * of employees.
 */
#include "reports/ui/AnalysisRangeChart.h"

#include "reports/SalaryAnalysis.h"
#include "widgets/Skin.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLegendMarker>
#include <QScatterSeries>
#include <QSet>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// the colours of the salary curve chart, so the two read alike
const QColor kBandColor(0, 128, 255, 110);
const QColor kTrendColor(192, 0, 0);
const QColor kInsideColor(90, 90, 90);
const QColor kBelowColor(0, 150, 60);
const QColor kAboveColor(220, 20, 30);
// dots closer than this share of the salary axis fall together
const int kDotBuckets = 400;

// The skin's family is used only when it is non-empty; otherwise the default QFont family stays.
QFont ChartFont(int pointSize, bool bold) {
  QFont font;
  const QString family = TSkin::FontFamily();
  if (!family.isEmpty()) font.setFamily(family);
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

QScatterSeries* MakeDots(QChart* chart, const QString& name, const QColor& colour) {
  auto* dots = new QScatterSeries(chart);
  dots->setName(name);
  dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  dots->setMarkerSize(7);
  dots->setColor(colour);
  dots->setBorderColor(colour.darker(130));
  return dots;
}
} // namespace

TAnalysisRangeChart::TAnalysisRangeChart(QWidget* parent) : QChartView(parent) {
  auto* chart = new QChart;
  setChart(chart); // the view owns the chart
  setRenderHint(QPainter::Antialiasing);
  setRubberBand(QChartView::NoRubberBand);
  chart->setBackgroundBrush(Qt::white);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setTitleFont(ChartFont(11, true));

  // The bars are stacked: the transparent BandBase lifts BandRange, so the visible part spans min
  // to max. For example, Min 5000 and Max 8000 give a base of 5000 and a range of 3000.
  BandSeries = new QStackedBarSeries(chart);
  BandBase = new QBarSet(QString(), BandSeries);
  BandRange = new QBarSet(QStringLiteral("薪酬带宽(最小～最大)"), BandSeries);
  BandBase->setColor(QColor(255, 255, 255, 0));
  BandBase->setBorderColor(QColor(255, 255, 255, 0));
  BandBase->setPen(Qt::NoPen);
  BandRange->setColor(kBandColor);
  BandRange->setPen(Qt::NoPen);
  BandSeries->append(BandBase);
  BandSeries->append(BandRange);
  BandSeries->setBarWidth(0.6);
  MidLine = new QSplineSeries(chart);
  MidLine->setName(QStringLiteral("中位值"));
  MidLine->setPen(QPen(kTrendColor, 2));
  DotsInside = MakeDots(chart, QStringLiteral("带宽内"), kInsideColor);
  DotsBelow = MakeDots(chart, QStringLiteral("低于带宽"), kBelowColor);
  DotsAbove = MakeDots(chart, QStringLiteral("高于带宽"), kAboveColor);

  AxisGrade = new QBarCategoryAxis(chart);
  AxisGrade->setTitleText(QStringLiteral("职级"));
  AxisSalary = new QValueAxis(chart);
  AxisSalary->setTitleText(QStringLiteral("薪资"));
  AxisSalary->setLabelFormat(QStringLiteral("%.0f"));
  chart->addAxis(AxisGrade, Qt::AlignBottom);
  chart->addAxis(AxisSalary, Qt::AlignLeft);
  // the dots last, so they are drawn over the bands and the line
  for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{BandSeries, MidLine, DotsInside, DotsBelow, DotsAbove}) {
    chart->addSeries(s);
    s->attachAxis(AxisGrade);
    s->attachAxis(AxisSalary);
  }
  for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(AxisGrade), static_cast<QAbstractAxis*>(AxisSalary)}) {
    axis->setGridLineVisible(false);
    axis->setLabelsFont(ChartFont(9, false));
    axis->setTitleFont(ChartFont(9, true));
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->setFont(ChartFont(9, false));
  // Only the unnamed base set has an empty label, so only its legend marker is hidden and the
  // legend shows just the band.
  for (QLegendMarker* marker : chart->legend()->markers(BandSeries))
    if (marker->label().isEmpty()) marker->setVisible(false);
}

// Every series and the category axis are emptied first, so repeated calls replace the data instead
// of adding to it.
void TAnalysisRangeChart::ShowAnalysis(const TSalaryAnalysis& analysis, bool placed) {
  BandBase->remove(0, BandBase->count());
  BandRange->remove(0, BandRange->count());
  MidLine->clear();
  AxisGrade->clear();
  for (QScatterSeries* dots : {DotsInside, DotsBelow, DotsAbove}) dots->clear();

  // one category per grade of the standard; a grade without a range shows no band
  const std::vector<TSalaryAnalysis::TRange>& ranges = analysis.Ranges();
  // top collects the highest band maximum and the highest drawn salary; it sets the top of the
  // salary axis.
  double top = 0;
  for (size_t i = 0; i < ranges.size(); ++i) {
    const TSalaryAnalysis::TRange& r = ranges[i];
    AxisGrade->append(QString::number(r.Grade));
    const bool has = r.Has();
    BandBase->append(has ? *r.Min : 0);
    BandRange->append(has ? *r.Max - *r.Min : 0);
    if (has) {
      // The x value is the category index, so the spline passes through the centre of that grade's
      // bar.
      MidLine->append(double(i), *r.Mid);
      top = std::max(top, *r.Max);
    }
  }
  for (const TSalaryAnalysis::TStaff& s : analysis.Staff()) {
    const TSalaryAnalysis::TAmount amount = placed ? s.Result : s.Original;
    // Only staff whose grade has a range count here, matching the dots drawn below.
    if (amount && analysis.RangeOf(s.Grade)) top = std::max(top, *amount);
  }
  // Adds 5% headroom: a top of 8000 gives an axis up to 8400. With nothing to show, the axis runs
  // to 1000.
  const double axisTop = top > 0 ? top * 1.05 : 1000;
  chart()->setTitle(ranges.empty() ? QStringLiteral("没有薪酬标准数据，请先计算薪酬标准")
                                   : placed ? QStringLiteral("职级带宽与员工套档薪资") : QStringLiteral("职级带宽与员工原薪资"));
  if (ranges.empty()) AxisGrade->append(QStringLiteral(" ")); // keeps the grade axis on the empty chart

  // the band is judged on the salary drawn: a placed employee can be inside after placement
  QSet<qint64> drawn;
  QList<QPointF> inside, below, above;
  for (const TSalaryAnalysis::TStaff& s : analysis.Staff()) {
    const TSalaryAnalysis::TAmount amount = placed ? s.Result : s.Original;
    if (!amount || !s.Grade) continue;
    const TSalaryAnalysis::TRange* range = analysis.RangeOf(s.Grade);
    if (!range) continue;
    // This index is correct only while RangeOf returns a pointer into the same vector as Ranges().
    const int category = int(range - ranges.data());
    const TSalaryAnalysis::TBand band = TSalaryAnalysis::Figures(range, amount, std::nullopt).Band;
    // The salary is scaled to 0..kDotBuckets along the axis: 5000 on an 8400 axis gives
    // round(238.1) = 238.
    const qint64 bucket = qint64(std::llround(*amount / axisTop * kDotBuckets));
    // Packs category, band and bucket into one key. Category 2, band 1 and bucket 238 give
    // (2*4+1)*3201+238 = 29047. A second dot with the same key is skipped.
    const qint64 key = (qint64(category) * 4 + int(band)) * (kDotBuckets * 8 + 1) + bucket;
    if (drawn.contains(key)) continue;
    drawn.insert(key);
    const QPointF point(category, *amount);
    (band == TSalaryAnalysis::TBand::Below ? below : band == TSalaryAnalysis::TBand::Above ? above : inside).append(point);
  }
  DotsInside->replace(inside);
  DotsBelow->replace(below);
  DotsAbove->replace(above);
  // applyNiceNumbers may widen the range set here to round tick values.
  AxisSalary->setRange(0, axisTop);
  AxisSalary->applyNiceNumbers();
}

// Counts the merged dots actually on the chart.
int TAnalysisRangeChart::DotCount() const { return int(DotsInside->count() + DotsBelow->count() + DotsAbove->count()); }
