#include "salary_standard/ui/USalStdCurve.h"

#include "core/UDMSys.h"
#include "widgets/Skin.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("职级薪酬曲线");
const QString kEmptyTitle = QStringLiteral("没有薪酬标准数据，请先计算薪酬标准");
const QColor kBandColor(0, 128, 255);
const QColor kTrendColor(192, 0, 0);
const QColor kClearWhite(255, 255, 255, 0);
const QSize kDefaultSize(820, 580);
// The chart kit cuts a grade's label to "..." unless its category is this much wider than the
// label; the parts of the chart beside the plot (salary axis, margins) take about kBesidePlot.
const int kLabelRoom = 12;
const int kBesidePlot = 160;

QFont ChartFont(int pointSize, bool bold) {
  QFont font;
  const QString family = TSkin::FontFamily();
  if (!family.isEmpty()) font.setFamily(family);
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}
} // namespace

TfrmSalStdCurve::TfrmSalStdCurve(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmSalStdCurve"));
  setWindowTitle(QStringLiteral("薪酬曲线"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  Chart = new QChart;
  BandSeries = new QStackedBarSeries(Chart);
  brsrsBase = new QBarSet(QString(), BandSeries);
  brsrsRange = new QBarSet(QStringLiteral("薪酬带宽(最小～最大)"), BandSeries);
  BandSeries->append(brsrsBase);
  BandSeries->append(brsrsRange);
  lnsrsTrend = new QSplineSeries(Chart);
  lnsrsTrend->setName(QStringLiteral("中位数"));
  AxisGrade = new QBarCategoryAxis(Chart);
  AxisSalary = new QValueAxis(Chart);

  grpChart = new QGroupBox(this);
  grpChart->setObjectName(QStringLiteral("grpChart"));
  scrChart = new QScrollArea(grpChart);
  scrChart->setObjectName(QStringLiteral("scrChart"));
  scrChart->setWidgetResizable(true);
  scrChart->setFrameShape(QFrame::NoFrame);
  scrChart->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chtSalaryCurve = new QChartView(Chart); // the view owns the chart from here on
  chtSalaryCurve->setObjectName(QStringLiteral("chtSalaryCurve"));
  chtSalaryCurve->setRenderHint(QPainter::Antialiasing);
  chtSalaryCurve->setRubberBand(QChartView::NoRubberBand); // the chart cannot be zoomed
  scrChart->setWidget(chtSalaryCurve);
  auto* chartBox = new QVBoxLayout(grpChart);
  chartBox->setContentsMargins(4, 4, 4, 4);
  chartBox->addWidget(scrChart);

  sbtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  sbtnCancel->setObjectName(QStringLiteral("sbtnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(sbtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpChart, 1);
  layout->addLayout(buttons);
  resize(kDefaultSize);

  connect(sbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSalStdCurve::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfrmSalStdCurve::FormShow() {
  SetupSalaryChart();
  LoadSalaryCurve();
}

void TfrmSalStdCurve::SetupSalaryChart() {
  Chart->setBackgroundBrush(Qt::white);
  Chart->setPlotAreaBackgroundVisible(false);
  Chart->setAnimationOptions(QChart::NoAnimation);
  Chart->setTitle(kTitle);
  Chart->setTitleFont(ChartFont(12, true));

  // the base under each band is white without cover, so the band floats and the axis line
  // beneath it stays visible
  brsrsBase->setColor(kClearWhite);
  brsrsBase->setBorderColor(kClearWhite);
  brsrsBase->setPen(Qt::NoPen);
  brsrsRange->setColor(kBandColor);
  brsrsRange->setPen(Qt::NoPen);
  BandSeries->setBarWidth(0.6);
  BandSeries->setLabelsVisible(false);

  QPen trend(kTrendColor, 2);
  trend.setCapStyle(Qt::RoundCap);
  lnsrsTrend->setPen(trend);
  lnsrsTrend->setBrush(kTrendColor);
  lnsrsTrend->setPointsVisible(true);
  lnsrsTrend->setMarkerSize(4);
  lnsrsTrend->setPointLabelsVisible(false);

  if (Chart->series().isEmpty()) {
    Chart->addSeries(BandSeries);
    Chart->addSeries(lnsrsTrend); // added last, so the line is drawn over the bands
    Chart->addAxis(AxisGrade, Qt::AlignBottom);
    Chart->addAxis(AxisSalary, Qt::AlignLeft);
    BandSeries->attachAxis(AxisGrade);
    BandSeries->attachAxis(AxisSalary);
    lnsrsTrend->attachAxis(AxisGrade);
    lnsrsTrend->attachAxis(AxisSalary);
  }

  const QFont axisFont = ChartFont(9, false);
  const QFont axisTitleFont = ChartFont(9, true);
  AxisGrade->setTitleText(QStringLiteral("职级"));
  AxisSalary->setTitleText(QStringLiteral("薪资"));
  for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(AxisGrade), static_cast<QAbstractAxis*>(AxisSalary)}) {
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    axis->setShadesVisible(false);
    axis->setLabelsFont(axisFont);
    axis->setTitleFont(axisTitleFont);
  }
  // "#,##0": whole amounts grouped by thousands
  Chart->setLocalizeNumbers(true);
  Chart->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  AxisSalary->setLabelFormat(QStringLiteral("%.0f"));

  Chart->legend()->setVisible(true);
  Chart->legend()->setAlignment(Qt::AlignBottom);
  Chart->legend()->setFont(axisFont);
  for (QLegendMarker* marker : Chart->legend()->markers(BandSeries))
    if (marker->label().isEmpty()) marker->setVisible(false); // the white base is no series of its own
}

void TfrmSalStdCurve::LoadSalaryCurve() {
  brsrsBase->remove(0, brsrsBase->count());
  brsrsRange->remove(0, brsrsRange->count());
  lnsrsTrend->clear();
  AxisGrade->clear();

  const QList<TDMSys::TSalStdGradeBand> bands = DMSys->SalStdCurveBands();
  if (bands.isEmpty()) {
    Chart->setTitle(kEmptyTitle);
    // the chart kit leaves out a category axis without categories, title and all: one blank
    // place keeps the grade axis and its title on the empty chart
    AxisGrade->append(QStringLiteral(" "));
    FitSalaryAxis(0);
    FitGradeLabels();
    return;
  }
  Chart->setTitle(kTitle);
  double top = 0;
  for (const TDMSys::TSalStdGradeBand& band : bands) {
    AddGradeBand(band.Grade, band.Min, band.Max, band.Mid);
    top = std::max({top, band.Max, band.Mid});
  }
  FitSalaryAxis(top);
  FitGradeLabels();
}

void TfrmSalStdCurve::FitGradeLabels() {
  // Every grade keeps its label: the chart is made as wide as its grades need, the window
  // opens that wide as far as the screen allows, and scrolls sideways beyond that.
  const QFontMetrics fm(AxisGrade->labelsFont());
  int label = 0;
  for (const QString& grade : AxisGrade->categories()) label = std::max(label, fm.horizontalAdvance(grade));
  const int needed = kBesidePlot + int(AxisGrade->count() + 1) * (label + kLabelRoom);
  chtSalaryCurve->setMinimumWidth(needed);
  const int extra = width() - scrChart->viewport()->width(); // the window around the chart
  int wanted = std::max(kDefaultSize.width(), needed + extra);
  const QRect room = screen() ? screen()->availableGeometry() : QRect();
  if (room.isValid()) wanted = std::min(wanted, room.width());
  if (wanted <= width()) return;
  resize(wanted, height());
  // widened, it stays on the screen
  if (room.isValid() && x() + frameGeometry().width() > room.right()) move(room.left() + (room.width() - frameGeometry().width()) / 2, y());
}

void TfrmSalStdCurve::AddGradeBand(int Grade, double Min, double Max, double Mid) {
  // one category per grade: the bands and the line share the category's position on the axis
  const int position = int(lnsrsTrend->count());
  AxisGrade->append(QString::number(Grade));
  brsrsBase->append(Min);
  brsrsRange->append(Max - Min);
  lnsrsTrend->append(position, Mid);
}

void TfrmSalStdCurve::FitSalaryAxis(double Top) {
  AxisSalary->setRange(0, Top > 0 ? Top * 1.05 : 1000);
  AxisSalary->applyNiceNumbers();
}
