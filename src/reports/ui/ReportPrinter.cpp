/*
 * Sets up a printer's page and document name before a report is laid out.
 */
#include "reports/ui/ReportPrinter.h"

#include <QPrinter>

void TReportPrinter::PreparePrinter(QPrinter* printer, const QString& title, double marginMM) {
  PreparePage(printer, marginMM);
  printer->setDocName(title);
}
