#pragma once
#include <QDialog>

class QAction;
class QPrinter;
class QToolBar;
class TDBGrid;

// "薪酬报表": the placement result of the current project, one line per matched employee, with
// its print preview, print and export.
class TfrmSalReport : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSalReport(QWidget* owner = nullptr);

  QToolBar* tlbMain;
  QAction* actPreview;
  QAction* actPrint;
  QAction* actExport;
  QAction* actAnalysis; // opens 薪酬分析 over the same project
  QAction* actClose;
  TDBGrid* dbgrdhReport;

  static const QString PageTitle; // "员工薪酬套档结果报表"

  // Lays the report out for this printer's page and paints every page; returns how many.
  int PrintReport(QPrinter* printer);
  // Sets the printer to the report's page (A4 upright, margins, document name).
  static void PreparePrinter(QPrinter* printer);
  // PreparePrinter, then the page turned sideways when the report is too wide for it upright.
  void FitPage(QPrinter* printer);
  void Preview();
  bool Print(); // false when there is no printer or it could not be started (the user is told)
  void Export();
  void OpenAnalysis();
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void LoadReport();
  void SetBusy(bool busy);
  bool FBusy = false;
};
