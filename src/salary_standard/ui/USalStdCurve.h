#pragma once
#include <QDialog>

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QSplineSeries;
class QStackedBarSeries;
class QValueAxis;

// "薪酬曲线": the loaded salary standard as a chart, a floating band from the lowest to the
// highest step amount of every grade and a smoothed line through the centre steps.
class TfrmSalStdCurve : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSalStdCurve(QWidget* owner = nullptr);

  // Refills the three series from the loaded data set.
  void LoadSalaryCurve();

  QGroupBox* grpChart;
  QScrollArea* scrChart;          // scrolls the chart sideways when the screen is too narrow for it
  QChartView* chtSalaryCurve;
  QChart* Chart;
  QStackedBarSeries* BandSeries; // holds the two stacked sets below
  QBarSet* brsrsBase;            // white, from 0 to the lowest amount
  QBarSet* brsrsRange;           // the band, from the lowest to the highest amount
  QSplineSeries* lnsrsTrend;     // the centre steps
  QBarCategoryAxis* AxisGrade;   // the grades, one category per band
  QValueAxis* AxisSalary;
  QPushButton* sbtnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void SetupSalaryChart();
  void AddGradeBand(int Grade, double Min, double Max, double Mid);
  void FitSalaryAxis(double Top);
  void FitGradeLabels(); // room for every grade's label
  bool FShown = false;
};
