// The analysis window through its real widgets: the three pages, the filter and the colours, the
// grouping switch with its pinned 合计, the chart's dots, export and print of the page shown, and
// figures read anew on every opening.
#include "PlacementUiFixture.h"

#include "reports/ui/AnalysisRangeChart.h"
#include "reports/ui/AnalysisTableModel.h"
#include "reports/ui/USalAnalysis.h"
#include "reports/ui/USalReport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QBarCategoryAxis>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QTabWidget>
#include <QTableView>

namespace {
// Reads each row's display text in one column, through the model, so it sees only the rows left
// after filtering.
QStringList Column(const QTableView* view, int col) {
  QStringList texts;
  for (int r = 0; r < view->model()->rowCount(); ++r) texts << view->model()->index(r, col).data().toString();
  return texts;
}
} // namespace

// grade 50 runs 3000 (step 1), 3600 (centre), 4200 (step 5): 甲 below, 乙 above, 丙 inside and
// not placed, 丁 unmatched
class SalAnalysisWindow : public PlacementUi {
protected:
  // Beside the figures above, 甲 is placed at step 1 (3000) and 乙 at step 5 (4200). 丁 has no
  // position, which keeps it off the staff page.
  void SetUp() override {
    PlacementUi::SetUp();
    AddStaff(1, "甲", "财务部", "会计", 2900, 1);
    AddStaff(2, "乙", "人事部", "经理", 4500, 2);
    AddStaff(3, "丙", "财务部", "出纳", 3600, 4);
    AddStaff(4, "丁", "销售部", "销售", 3000);
    Exec("update tavro_salary set sal_level=1, result_salary=3000 where id=1");
    Exec("update tavro_salary set sal_level=5, result_salary=4200 where id=2");
    Open(1);
  }
};

TEST_F(SalAnalysisWindow, StaffPageShowsPercentagesColoursAndFilters) {
  TfrmSalAnalysis frm;
  frm.show();
  EXPECT_EQ(Column(frm.grdStaff, 1), QStringList({"甲", "乙", "丙"}));
  // These are salary over the grade's centre: 2900/3600 gives 80.56% and 4500/3600 gives 125.00%.
  EXPECT_EQ(Column(frm.grdStaff, 10), QStringList({"80.56%", "125.00%", "100.00%"})); // 比较比率
  // These are (salary − 3000)/(4200 − 3000): 甲 gives −100/1200 = −8.33%, 乙 gives 1500/1200 = 125%,
  // and 丙 gives 600/1200 = 50%.
  EXPECT_EQ(Column(frm.grdStaff, 11), QStringList({"-8.33%", "125.00%", "50.00%"}));  // 带宽渗透率, not clamped
  // These are (placed − original)/original: 甲 gives 100/2900 = 3.45% and 乙 gives −300/4500 =
  // −6.67%. 丙 has no placed salary, so the cell is blank.
  EXPECT_EQ(Column(frm.grdStaff, 14), QStringList({"3.45%", "-6.67%", ""}));         // 调整幅度
  const QAbstractItemModel* m = frm.grdStaff->model();
  EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(198, 239, 206)) << "below: green";
  EXPECT_EQ(m->index(1, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 199, 206)) << "above: red";
  EXPECT_FALSE(m->index(2, 0).data(Qt::BackgroundRole).isValid()) << "inside: as the grid draws it";

  const struct {
    int Filter;
    QStringList Names;
  } cases[] = {{1, {"甲"}}, {2, {"乙"}}, {3, {"丙"}}, {4, {"丙"}}, {0, {"甲", "乙", "丙"}}};
  for (const auto& c : cases) {
    frm.cbbStaffFilter->setCurrentIndex(c.Filter);
    EXPECT_EQ(Column(frm.grdStaff, 1), c.Names) << frm.cbbStaffFilter->currentText().toStdString();
  }
  frm.cbbStaffFilter->setCurrentIndex(2);
  // After filtering, row 0 is 乙, so the colour is looked up per shown row, not per source row.
  EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 199, 206)) << "the colour follows the filtered row";
}

TEST_F(SalAnalysisWindow, SummaryPageSwitchesGroupingWithTotalPinnedAndHeadline) {
  TfrmSalAnalysis frm;
  frm.show();
  frm.pgcMain->setCurrentIndex(1);
  EXPECT_EQ(Column(frm.grdSummary, 0), QStringList({"人事部", "财务部"}));
  EXPECT_EQ(Column(frm.grdTotal, 0), QStringList({"合计"}));
  // The original total is 2900 + 4500 + 3600. Column 7 sums the placed changes over the placed
  // staff: +100 for 甲 and −300 for 乙.
  EXPECT_EQ(Column(frm.grdTotal, 3), QStringList({"11000.00"}));
  EXPECT_EQ(Column(frm.grdTotal, 7), QStringList({"-200.00"}));
  EXPECT_EQ(Column(frm.grdTotal, 8), QStringList({"-2.70%"})) << "-200 / (2900 + 4500)";
  const QString headline = frm.lblHeadline->text();
  // The figure 7,200.00 is the placed total, 3000 + 4200. The headline is compared piece by piece
  // because its markup surrounds the figures.
  for (const char* part : {"人数</b> 3（已套档 2）", "11,000.00", "7,200.00", "-200.00（-2.70%）", "低于带宽</b> 1 人", "高于带宽</b> 1 人"})
    EXPECT_TRUE(headline.contains(QString::fromUtf8(part))) << part << "\n" << headline.toStdString();

  frm.rbByGrade->setChecked(true);
  EXPECT_EQ(frm.grdSummary->model()->headerData(0, Qt::Horizontal).toString(), "职级");
  EXPECT_EQ(Column(frm.grdSummary, 0), QStringList({"50"}));
  EXPECT_EQ(Column(frm.grdSummary, 1), QStringList({"3"}));
  EXPECT_EQ(Column(frm.grdTotal, 0), QStringList({"合计"}));
  EXPECT_EQ(frm.grdTotal->columnWidth(3), frm.grdSummary->columnWidth(3)) << "the total row keeps the columns above it";
}

TEST_F(SalAnalysisWindow, StructurePageWithStaffDotsAndThePlacedSwitch) {
  TfrmSalAnalysis frm;
  frm.show();
  frm.pgcMain->setCurrentIndex(2);
  EXPECT_EQ(Column(frm.grdStructure, 0), QStringList({"50"}));
  // The grade's spread is (4200 − 3000)/3000 = 40%.
  EXPECT_EQ(Column(frm.grdStructure, 4), QStringList({"40.00%"}));
  EXPECT_EQ(frm.chtRanges->AxisGrade->categories(), QStringList({"50"}));
  EXPECT_EQ(frm.chtRanges->MidLine->count(), 1);
  EXPECT_EQ(frm.chtRanges->DotsBelow->count(), 1);
  EXPECT_EQ(frm.chtRanges->DotsAbove->count(), 1);
  EXPECT_EQ(frm.chtRanges->DotsInside->count(), 1);
  // The x value is the grade's category index (0). The y value is 甲's original salary.
  EXPECT_EQ(frm.chtRanges->DotsBelow->at(0), QPointF(0, 2900));
  // TAVRO_SHOT_DIR=DIR keeps pictures of the three pages for a look by eye
  const QString shots = qEnvironmentVariable("TAVRO_SHOT_DIR");
  if (!shots.isEmpty()) {
    for (int page = 0; page < 3; ++page) {
      frm.pgcMain->setCurrentIndex(page);
      QApplication::processEvents();
      frm.grab().save(shots + QStringLiteral("/analysis-%1.png").arg(page));
    }
  }
  // Both placed salaries sit on the band's ends and count as inside. 丙 has no placed salary, so
  // the dots drop from three to two.
  frm.chkPlaced->setChecked(true); // 套档薪资: both placed are on a step, 丙 has none
  EXPECT_EQ(frm.chtRanges->DotsBelow->count(), 0);
  EXPECT_EQ(frm.chtRanges->DotsAbove->count(), 0);
  EXPECT_EQ(frm.chtRanges->DotsInside->count(), 2);
}

TEST_F(SalAnalysisWindow, ExportAndPrintTheShownPage) {
  TfrmSalAnalysis frm;
  frm.show();
  frm.pgcMain->setCurrentIndex(1);
  // The name carries no extension. Filter index 1 gives the .csv suffix the read below expects.
  ui.FileNames = {dir.Base() + "/汇总"};
  ui.SaveFilterIndex = 1;
  frm.actExport->trigger();
  // The byte-order mark is removed before splitting. The expected four lines are the header, two
  // departments and the total.
  const QStringList lines = QString::fromUtf8(ReadAll(dir.Base() + "/汇总.csv")).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith("部门,人数,已套档人数,原薪资总额"));
  EXPECT_EQ(lines[3], "合计,3,2,11000.00,7200.00,100.00,-300.00,-200.00,-0.0270,1.0185,1,1,100.00") << "plain ratios in the file";

  frm.pgcMain->setCurrentIndex(0);
  frm.cbbStaffFilter->setCurrentIndex(1);
  const QString pdf = dir.Base() + "/staff.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  // The staff page under filter 1 holds 甲 only and fits on one page.
  ASSERT_EQ(frm.PrintPage(&printer), 1);
  QProcess p;
  p.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  // Both sides are normalized so that compatibility forms, such as full-width brackets, compare
  // equal whatever form the extractor returns.
  const QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  EXPECT_TRUE(text.contains(QStringLiteral("员工薪酬分析（低于带宽）").normalized(QString::NormalizationForm_KC))) << text.toStdString();
  EXPECT_TRUE(text.contains("80.56%")) << "the print shows what the page shows";
  EXPECT_FALSE(text.contains("乙")) << "only the filtered rows";
}

TEST_F(SalAnalysisWindow, FiguresAreReadAgainWhenReopenedAndTheReportWindowOpensIt) {
  {
    TfrmSalAnalysis frm;
    frm.show();
    EXPECT_EQ(Column(frm.grdStaff, 6), QStringList({"3000.00", "4200.00", ""}));
  }
  // The database is changed directly, bypassing the window, so 丙's new 3600 can only appear if the
  // figures are read again.
  Exec("update tavro_salary set sal_level=3, result_salary=3600 where id=3");
  TfrmSalReport report;
  report.show();
  QStringList placed;
  auto watch = WhenModal<TfrmSalAnalysis>([&](TfrmSalAnalysis* frm) {
    placed = Column(frm->grdStaff, 6);
    // Rejecting closes the modal window so the trigger returns.
    frm->reject();
  });
  report.actAnalysis->trigger();
  ASSERT_TRUE(**watch);
  EXPECT_EQ(placed, QStringList({"3000.00", "4200.00", "3600.00"}));
}
