#pragma once
#include "reports/ReportPages.h"

class QPrinter;

// The report's pages on a printer: the layout is the core's (the PDF export paints the same
// pages); the printer adds its document name.
class TReportPrinter : public TReportPages {
public:
  using TReportPages::TReportPages;

  // The page a report is laid out for (A4 upright, margins in millimetres) and the title as the
  // document name. Called before a preview or print; the user may change the page afterwards.
  static void PreparePrinter(QPrinter* printer, const QString& title, double marginMM = 12.0);
};
