/*
 * Chooses a writer from the lower-cased file suffix and streams the grid into a QSaveFile, so the
 * target is replaced only on commit; xlsx is given the file name instead. Failures become messages
 * for the user. The sheet counts come from the writers' SheetCount for the row count.
 */
#include "reports/ExportWriter.h"

#include "core/IExportSource.h"
#include "reports/CsvWriter.h"
#include "reports/HtmlWriter.h"
#include "reports/RtfWriter.h"
#include "reports/TextWriter.h"
#include "reports/XlsWriter.h"
#include "reports/XlsxWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString CannotWrite(const QString& fileName) {
  return QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(fileName));
}

} // namespace

bool ExportToFile(const IExportSource& source, const QString& fileName, const QString& sheetName, QString* error, int* sheets) {
  if (sheets) *sheets = 1;
  // suffix() takes the text after the last dot: "a.b.CSV" gives "csv".
  const QString extension = QFileInfo(fileName).suffix().toLower();
  const QStringList known = {"csv", "xls", "xlsx", "htm", "html", "rtf", "txt"};
  if (!known.contains(extension)) {
    if (error)
      *error = QStringLiteral("不支持的导出格式：%1").arg(extension.isEmpty() ? QDir::toNativeSeparators(fileName) : "." + extension);
    return false;
  }

  // libxlsxwriter writes to a file name; it keeps the same contract with a temporary file of its own
  if (extension == "xlsx") {
    if (!TXlsxWriter(sheetName).Write(source, fileName, error)) return false;
    if (sheets) *sheets = TXlsxWriter::SheetCount(source.RowCount());
    return true;
  }

  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = CannotWrite(fileName);
    return false;
  }
  QString writerError;
  bool written = false;
  if (extension == "csv")
    written = TCsvWriter().Write(source, file);
  else if (extension == "xls")
    written = TXlsWriter(sheetName).Write(source, file, &writerError);
  else if (extension == "htm" || extension == "html")
    written = THtmlWriter(sheetName).Write(source, file);
  else if (extension == "rtf")
    written = TRtfWriter().Write(source, file);
  else
    written = TTextWriter().Write(source, file);

  // the file's own write error wins over the writer's account of it: the target is what failed
  if (!written && file.error() == QFileDevice::NoError && !writerError.isEmpty()) {
    file.cancelWriting();
    if (error) *error = writerError;
    return false;
  }
  // A failed commit also cancels, which drops the temporary file and leaves any existing target
  // untouched.
  if (!written || !file.commit()) {
    file.cancelWriting();
    if (error) *error = CannotWrite(fileName);
    return false;
  }
  if (sheets && extension == "xls") *sheets = TXlsWriter::SheetCount(source.RowCount());
  return true;
}

QString ExportSheetsNote(int rows, int sheets) {
  // Two sheets name the second sheet alone; four sheets give "第 2 至第 4 个工作表".
  if (sheets <= 1) return QString();
  const QString where = sheets == 2 ? QStringLiteral("第 2 个工作表") : QStringLiteral("第 2 至第 %1 个工作表").arg(sheets);
  return QStringLiteral("，共 %1 行，超过单个工作表的行数，已续写到").arg(rows) + where;
}
