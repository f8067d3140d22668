// The export of a data grid to a file, shared by the evaluation and the report windows.
#include "core/Exceptions.h"
#include "core/IExportGrid.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/IUiServices.h"
#include "reports/ExportWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {
const char* const kFilterExtensions[] = {"csv", "xls", "htm", "rtf", "txt"};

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

QString TDMSys::ExportProposedName(const QDateTime& Now) {
  return QStringLiteral("员工薪酬套档-") + Now.toString(QStringLiteral("yyyyMMddHHmm"));
}

QString TDMSys::ExportFileName(const QString& FileName, int FilterIndex) {
  if (FilterIndex < 1 || FilterIndex > 5) return QString();
  const QString extension = QString::fromLatin1(kFilterExtensions[FilterIndex - 1]);
  // the name must end in the chosen type's extension, or the file would not open as that type:
  // "报表.csv" under the Excel filter becomes "报表.csv.xls"
  if (FileName.endsWith('.' + extension, Qt::CaseInsensitive)) return FileName;
  return FileName + '.' + extension;
}

int TDMSys::ExportGridToFile(const IExportSource& Source, const QString& FileName) {
  QString error;
  int sheets = 1;
  if (!ExportToFile(Source, FileName, QFileInfo(FileName).completeBaseName(), &error, &sheets)) throw EInOutError(error);
  Logger.InfoFmt(QStringLiteral("导出 %d 行到文件: %s"), Source.RowCount(), QDir::toNativeSeparators(FileName));
  return sheets;
}

quint8 TDMSys::ExportReport(IExportGrid* Sender) {
  if (!Sender) return 0;
  TSelectionGuard guard(Sender);
  Sender->SetFocus();
  Sender->SelectAllRows();
  int filterIndex = SaveFilterIndex;
  const QString chosen = UI()->SaveFileName(QStringLiteral("另存为"), SaveDialogFilter, ExportProposedName(QDateTime::currentDateTime()), &filterIndex);
  if (chosen.isEmpty()) return 0;
  SaveFilterIndex = filterIndex;
  const QString fileName = ExportFileName(chosen, filterIndex);
  if (fileName.isEmpty()) return 0;
  const int sheets = ExportGridToFile(*Sender, fileName);
  // a workbook that went on to more sheets says so: its first sheet alone is not the whole report
  if (sheets > 1)
    UI()->ShowInfo(QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(fileName)) + ExportSheetsNote(Sender->RowCount(), sheets) + QStringLiteral("。"));
  return 0;
}
