#pragma once
#include <QChartView>

class QBarCategoryAxis;
class QBarSet;
class QScatterSeries;
class QSplineSeries;
class QStackedBarSeries;
class QValueAxis;
class TSalaryAnalysis;

// The salary standard's ranges as the curve chart draws them (a floating band from the minimum
// to the maximum of every grade, a smoothed line through the midpoints) with the matched staff
// over them as dots at (grade, salary): inside the range grey, below green, above red.
class TAnalysisRangeChart : public QChartView {
  Q_OBJECT
public:
  explicit TAnalysisRangeChart(QWidget* parent = nullptr);

  // Draws the analysis; Placed: the dots at 套档薪资 instead of 原薪资 (unplaced staff then
  // have no dot). Staff sharing a grade and nearly the same amount share one dot, so a hundred
  // thousand employees stay a few thousand dots.
  void ShowAnalysis(const TSalaryAnalysis& analysis, bool placed);
  int DotCount() const; // all three dot series together

  QStackedBarSeries* BandSeries;
  QBarSet* BandBase;   // transparent, from 0 to the minimum
  QBarSet* BandRange;  // the range
  QSplineSeries* MidLine;
  QScatterSeries* DotsInside;
  QScatterSeries* DotsBelow;
  QScatterSeries* DotsAbove;
  QBarCategoryAxis* AxisGrade;
  QValueAxis* AxisSalary;
};
