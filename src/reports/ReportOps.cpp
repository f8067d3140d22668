// The export of a data grid to a file, shared by the evaluation and the report windows.
#include "core/Exceptions.h"
#include "core/IExportGrid.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/IUiServices.h"
#include "reports/ExportWriter.h"
#include "reports/PdfWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <iterator>
#include <memory>

namespace {
// in the order of the save dialog's filters: SaveDialogFilter, then the PDF of SavePagesDialogFilter
const char* const kFilterExtensions[] = {"csv", "xls", "htm", "rtf", "txt", "xlsx", "pdf"};
// Long page exports show the progress window while their pages are painted.
const int kProgressFromPages = 20;

// The grid is left without a selection however the export ends.
class TSelectionGuard {
public:
  explicit TSelectionGuard(IExportGrid* grid) : FGrid(grid) {}
  ~TSelectionGuard() { FGrid->ClearSelectedRows(); }
  TSelectionGuard(const TSelectionGuard&) = delete;
  TSelectionGuard& operator=(const TSelectionGuard&) = delete;

private:
  IExportGrid* FGrid;
};
} // namespace

const QString TDMSys::ReportPageTitle = QStringLiteral("员工薪酬套档结果报表");

QString TDMSys::ExportProposedName(const QDateTime& Now) {
  return QStringLiteral("员工薪酬套档-") + Now.toString(QStringLiteral("yyyyMMddHHmm"));
}

QString TDMSys::ExportFileName(const QString& FileName, int FilterIndex) {
  if (FilterIndex < 1 || FilterIndex > int(std::size(kFilterExtensions))) return QString();
  const QString extension = QString::fromLatin1(kFilterExtensions[FilterIndex - 1]);
  // the name must end in the chosen type's extension, or the file would not open as that type:
  // "报表.csv" under the Excel filter becomes "报表.csv.xls"
  if (FileName.endsWith('.' + extension, Qt::CaseInsensitive)) return FileName;
  return FileName + '.' + extension;
}

int TDMSys::ExportGridToFile(const IExportSource& Source, const QString& FileName, const QString& PageTitle) {
  QString error;
  int sheets = 1;
  if (!PageTitle.isEmpty() && QFileInfo(FileName).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) {
    ExportPagesToFile(Source, FileName, PageTitle);
    return 1;
  }
  if (!ExportToFile(Source, FileName, QFileInfo(FileName).completeBaseName(), &error, &sheets)) throw EInOutError(error);
  Logger.InfoFmt(QStringLiteral("导出 %d 行到文件: %s"), Source.RowCount(), QDir::toNativeSeparators(FileName));
  return sheets;
}

int TDMSys::ExportPagesToFile(const IExportSource& Source, const QString& FileName, const QString& Title) {
  TPdfWriter writer(Title, QStringLiteral("项目：") + ProjectName,
                    QStringLiteral("打印时间：") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
  std::unique_ptr<IProgress> progress;
  writer.OnPage = [this, &progress](int page, int pages) {
    if (pages < kProgressFromPages) return;
    if (!progress) {
      progress = UI()->ShowProgress();
      progress->SetTitle(QStringLiteral("正在生成报表页面... ..."));
      progress->SetRange(0, pages);
    }
    progress->SetPosition(page);
    progress->SetInfo(QStringLiteral("第 %1 / %2 页").arg(page).arg(pages));
    UI()->ProcessMessages();
  };
  QString error;
  int pages = 0;
  if (!writer.Write(Source, FileName, &error, &pages)) throw EInOutError(error);
  Logger.InfoFmt(QStringLiteral("导出 %d 行到文件: %s"), Source.RowCount(), QDir::toNativeSeparators(FileName));
  return pages;
}

quint8 TDMSys::ExportReport(IExportGrid* Sender, const QString& PageTitle) {
  if (!Sender) return 0;
  TSelectionGuard guard(Sender);
  Sender->SetFocus();
  Sender->SelectAllRows();
  int filterIndex = SaveFilterIndex;
  const QString filter = PageTitle.isEmpty() ? SaveDialogFilter : SavePagesDialogFilter;
  const QString chosen = UI()->SaveFileName(QStringLiteral("另存为"), filter, ExportProposedName(QDateTime::currentDateTime()), &filterIndex);
  if (chosen.isEmpty()) return 0;
  SaveFilterIndex = filterIndex;
  const QString fileName = ExportFileName(chosen, filterIndex);
  if (fileName.isEmpty()) return 0;
  const int sheets = ExportGridToFile(*Sender, fileName, PageTitle);
  // a workbook that went on to more sheets says so: its first sheet alone is not the whole report
  if (sheets > 1)
    UI()->ShowInfo(QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(fileName)) + ExportSheetsNote(Sender->RowCount(), sheets) + QStringLiteral("。"));
  return 0;
}
