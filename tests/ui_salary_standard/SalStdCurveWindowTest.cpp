// The salary curve window: the three series of the worked example, the chart's settings and the
// title of a project without a standard.
#include "SalStdUiFixture.h"

#include "salary_standard/ui/USalStdCurve.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPushButton>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QRegularExpression>

namespace {
QList<double> Values(const QBarSet* set) {
  QList<double> values;
  for (int i = 0; i < set->count(); ++i) values << set->at(i);
  return values;
}

// The visible legend entries, as the user reads them below the chart.
QStringList LegendLabels(const QChart* chart) {
  QStringList labels;
  for (const QLegendMarker* marker : chart->legend()->markers())
    if (marker->isVisible()) labels << marker->label();
  return labels;
}
// The texts the chart shows: axis labels and titles, legend and chart title.
QStringList ShownTexts(QChartView* view) {
  QStringList texts;
  for (QGraphicsItem* item : view->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
      if (text->isVisible()) texts << text->toPlainText();
  return texts;
}
} // namespace

TEST_F(SalStdUi, CurveOfTheWorkedExample) {
  NewProject(WorkedExample());
  ASSERT_EQ(dm->CalcSalStd(), 0); // loads the data set as the salary standard window does
  TfrmSalStdCurve frm;
  frm.show();
  QApplication::processEvents(); // the legend lays out its entries once the chart is drawn
  EXPECT_EQ(frm.windowTitle(), "薪酬曲线");
  EXPECT_EQ(frm.Chart->title(), "职级薪酬曲线");

  // the base ends where each band begins, the band reaches the grade's highest amount
  EXPECT_EQ(Values(frm.brsrsBase), QList<double>({8300, 16500, 33100}));
  EXPECT_EQ(Values(frm.brsrsRange), QList<double>({12100 - 8300, 24200 - 16500, 48400 - 33100}));
  EXPECT_EQ(frm.AxisGrade->categories(), QStringList({"1", "2", "3"}));
  EXPECT_EQ(frm.lnsrsTrend->points(), QList<QPointF>({{0, 10000}, {1, 20000}, {2, 40000}}))
      << "one point per grade, at its band's position";
  EXPECT_GE(frm.AxisSalary->max(), 48400);
  EXPECT_EQ(frm.AxisSalary->min(), 0);

  EXPECT_EQ(frm.BandSeries->barSets(), QList<QBarSet*>({frm.brsrsBase, frm.brsrsRange}));
  EXPECT_EQ(frm.BandSeries->barWidth(), 0.6);
  EXPECT_EQ(frm.brsrsBase->color().rgb(), QColor(Qt::white).rgb());
  EXPECT_EQ(frm.brsrsBase->color().alpha(), 0) << "the base covers nothing, the axis line included";
  EXPECT_EQ(frm.brsrsBase->pen().style(), Qt::NoPen);
  EXPECT_EQ(frm.brsrsRange->color(), QColor(0, 128, 255));
  EXPECT_EQ(frm.brsrsRange->pen().style(), Qt::NoPen);
  EXPECT_EQ(frm.lnsrsTrend->pen().color(), QColor(192, 0, 0));
  EXPECT_EQ(frm.lnsrsTrend->pen().width(), 2);
  EXPECT_TRUE(frm.lnsrsTrend->pointsVisible());
  EXPECT_EQ(frm.lnsrsTrend->markerSize(), 4);
  EXPECT_EQ(frm.Chart->series(), QList<QAbstractSeries*>({frm.BandSeries, frm.lnsrsTrend})) << "the line is drawn over the bands";

  EXPECT_TRUE(frm.Chart->legend()->isVisible());
  EXPECT_EQ(frm.Chart->legend()->alignment(), Qt::AlignBottom);
  EXPECT_EQ(LegendLabels(frm.Chart), QStringList({"薪酬带宽(最小～最大)", "中位数"}));
  EXPECT_EQ(frm.AxisGrade->titleText(), "职级");
  EXPECT_EQ(frm.AxisSalary->titleText(), "薪资");
  for (const QAbstractAxis* axis : frm.Chart->axes()) {
    EXPECT_FALSE(axis->isGridLineVisible());
    EXPECT_FALSE(axis->isMinorGridLineVisible());
  }
  EXPECT_EQ(frm.Chart->backgroundBrush().color(), QColor(Qt::white));
  EXPECT_EQ(frm.chtSalaryCurve->rubberBand(), QChartView::NoRubberBand);
  // "#,##0": the labels show whole amounts grouped by thousands
  EXPECT_TRUE(frm.Chart->localizeNumbers());
  EXPECT_EQ(frm.AxisSalary->labelFormat(), "%.0f");
  EXPECT_EQ(frm.Chart->locale().toString(48400.0, 'f', 0), "48,400");
}

TEST_F(SalStdUi, CurveWithoutStandardShowsTheEmptyDataTitle) {
  NewProject(WorkedExample());
  dm->LoadSalStdData();
  TfrmSalStdCurve frm;
  frm.show();
  EXPECT_EQ(frm.Chart->title(), "没有薪酬标准数据，请先计算薪酬标准");
  EXPECT_EQ(frm.brsrsBase->count(), 0);
  EXPECT_EQ(frm.brsrsRange->count(), 0);
  EXPECT_EQ(frm.lnsrsTrend->count(), 0);
  EXPECT_EQ(frm.AxisGrade->categories().join(QString()).trimmed(), "") << "no grade on the axis";
  QApplication::processEvents();
  EXPECT_TRUE(ShownTexts(frm.chtSalaryCurve).contains("职级")) << "the grade axis and its title stay on the empty chart";

  // filled again once a standard is loaded, with its title back
  ASSERT_EQ(dm->CalcSalStd(), 0);
  frm.LoadSalaryCurve();
  EXPECT_EQ(frm.Chart->title(), "职级薪酬曲线");
  EXPECT_EQ(frm.lnsrsTrend->count(), 3);
  EXPECT_EQ(frm.AxisGrade->categories().size(), 3);
}

TEST_F(SalStdUi, CurveCancelCloses) {
  NewProject(WorkedExample());
  TfrmSalStdCurve frm;
  auto watch = TModalWatch::For<TfrmSalStdCurve>([](TfrmSalStdCurve* w) { w->sbtnCancel->click(); });
  EXPECT_EQ(frm.exec(), QDialog::Rejected);
  EXPECT_TRUE(watch->Seen());
}

TEST_F(SalStdUi, CurveShowsTheLabelOfEveryGrade) {
  // 48 grades, the size of a large organisation's structure; and a few grades for contrast
  for (const int last : {42, 87}) {
    NewProject(WorkedExample({{"start_grade", 40}, {"end_grade", last}, {"start_grade_sal", 3000.0}, {"end_grade_sal", 90000.0}}));
    ASSERT_EQ(dm->CalcSalStd(), 0);
    TfrmSalStdCurve frm;
    frm.show();
    QApplication::processEvents();
    const QStringList shown = ShownTexts(frm.chtSalaryCurve);
    for (int grade = 40; grade <= last; ++grade) EXPECT_TRUE(shown.contains(QString::number(grade))) << grade << " of 40-" << last;
    EXPECT_TRUE(shown.filter(QRegularExpression(QStringLiteral("\\.\\.\\.|\\x{2026}"))).isEmpty()) << "no label cut short";
    EXPECT_TRUE(shown.contains("职级"));
  }
}
