/*
 * Prints the grid through TReportPages onto a QPdfWriter that writes into a QSaveFile. The file is
 * committed only when pages were painted and it reported no error. Column widths come from the
 * source, and OnPage is called after each page.
 */
#include "reports/PdfWriter.h"

#include "core/IExportSource.h"
#include "reports/ReportPages.h"

#include <QDir>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
QString CannotWrite(const QString& fileName) { return QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(fileName)); }
} // namespace

TPdfWriter::TPdfWriter(const QString& title, const QString& footerLeft, const QString& footerRight)
    : FTitle(title), FFooterLeft(footerLeft), FFooterRight(footerRight) {}

bool TPdfWriter::Write(const IExportSource& source, const QString& fileName, QString* error, int* pages) const {
  if (pages) *pages = 0;
  // the font database lives in the GUI application: without one, painting text would abort
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (error) *error = QStringLiteral("无法生成 PDF 文件：%1（程序没有启动图形环境）").arg(QDir::toNativeSeparators(fileName));
    return false;
  }
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = CannotWrite(fileName);
    return false;
  }
  int painted = 0;
  {
    QPdfWriter writer(&file);
    writer.setTitle(FTitle);
    writer.setCreator(QStringLiteral("Tavro"));
    TReportPages::PreparePage(&writer);
    QList<int> widths;
    for (int c = 0; c < source.ColumnCount(); ++c) widths << source.ColumnWidth(c);
    TReportPages report(source, widths);
    report.Title = FTitle;
    report.FooterLeft = FFooterLeft;
    report.FooterRight = FFooterRight;
    report.FontFamily = TReportPages::CjkFontFamily();
    // The callback always answers true, and OnPage may be left empty.
    report.OnPage = [this](int page, int count) {
      if (OnPage) OnPage(page, count);
      return true;
    };
    report.FitOrientation(&writer);
    painted = report.Print(&writer);
  }
  // Zero painted pages counts as a failure, just like a device error or a failed commit; in each
  // case the temporary file is dropped.
  if (painted == 0 || file.error() != QFileDevice::NoError || !file.commit()) {
    file.cancelWriting();
    if (error) *error = CannotWrite(fileName);
    return false;
  }
  if (pages) *pages = painted;
  return true;
}
