#pragma once
#include "core/IExportSource.h"
#include "reports/SalaryAnalysis.h"

#include <QStringList>
#include <vector>

// The per-employee table of an analysis as the export writers, the printout and the window read
// it: one row per matched staff row, numbers as plain texts, the ratios marked as percentages.
class TAnalysisStaffSource : public IExportSource {
public:
  // Which employees the table shows.
  enum class TFilter { All, Below, Above, Inside, Unplaced };

  explicit TAnalysisStaffSource(const TSalaryAnalysis& analysis);
  static QStringList Titles();

  // Shows only the rows the filter lets through (the window's 全部/低于带宽/...).
  void SetFilter(TFilter filter);
  TFilter Filter() const { return FFilter; }
  // The employee shown at a row; its band for the window's colours.
  const TSalaryAnalysis::TStaff& StaffAt(int row) const;
  TSalaryAnalysis::TBand BandAt(int row) const;

  int ColumnCount() const override;
  QString ColumnTitle(int col) const override;
  int RowCount() const override;
  QString CellText(int row, int col) const override;
  bool ColumnIsNumeric(int col) const override;
  bool ColumnIsPercent(int col) const override;

private:
  const TSalaryAnalysis& FAnalysis;
  TFilter FFilter = TFilter::All;
  std::vector<int> FRows; // the staff shown, by index; empty while the filter is All
};
