#pragma once
#include <QDialog>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolBar;
class IExportSource;
class TAnalysisRangeChart;
class TAnalysisStaffSource;
class TAnalysisStructureSource;
class TAnalysisSummarySource;
class TAnalysisTableModel;
class TSalaryAnalysis;

// "薪酬分析": the current project's placement seen as a consultant presents it, on three pages:
// 员工 (every matched employee against the range, with a filter), 汇总 (per department or
// grade with the headline figures and the 合计 row) and 结构 (the ranges, as a table beside the
// chart with the staff drawn over it). The figures are read anew each time the window opens;
// the toolbar previews, prints and exports the page shown.
class TfrmSalAnalysis : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSalAnalysis(QWidget* owner = nullptr);
  ~TfrmSalAnalysis() override;

  QToolBar* tlbMain;
  QAction* actPreview;
  QAction* actPrint;
  QAction* actExport;
  QAction* actClose;
  QTabWidget* pgcMain;
  // 员工
  QComboBox* cbbStaffFilter; // 全部 / 低于带宽 / 高于带宽 / 带宽内 / 未套档
  QTableView* grdStaff;
  // 汇总
  QLabel* lblHeadline;
  QRadioButton* rbByDept;
  QRadioButton* rbByGrade;
  QTableView* grdSummary;
  QTableView* grdTotal; // the 合计 row, pinned under the groups
  // 结构
  QTableView* grdStructure;
  TAnalysisRangeChart* chtRanges;
  QCheckBox* chkPlaced; // the dots at 套档薪资 instead of 原薪资

  TAnalysisTableModel* StaffModel;
  TAnalysisTableModel* SummaryModel;
  TAnalysisTableModel* TotalModel;
  TAnalysisTableModel* StructureModel;

  static const QString PageTitles[3];
  // The page shown, as the export writes it and as the print shows it.
  const IExportSource& ExportedTable() const;
  const IExportSource& PrintedTable(); // the exported table with the texts the page shows
  QString PrintTitle() const;

  void LoadAnalysis(); // reads the figures again
  int PrintPage(QPrinter* printer);
  void Preview();
  bool Print();
  void Export();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FilterChanged();
  void GroupingChanged();
  void ShowHeadline();
  void SyncTotalColumns();
  std::unique_ptr<TSalaryAnalysis> FAnalysis;
  std::unique_ptr<TAnalysisStaffSource> FStaff;
  std::unique_ptr<TAnalysisSummarySource> FSummary;
  std::unique_ptr<TAnalysisStructureSource> FStructure;
  TAnalysisTableModel* FPrintModel;
};
