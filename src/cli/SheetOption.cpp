/*
 * Checks the --sheet option of an import against the workbook before the import reads it. The
 * sheet name is matched without regard to case, and the workbook's own spelling is handed back.
 */
#include "cli/SheetOption.h"

#include "cli/CliApp.h"
#include "core/Exceptions.h"
#include "core/WorkbookReader.h"

#include <QFileInfo>

bool TSheetOption::Resolve(TCliContext& Ctx, const QString& File, QString* Sheet) {
  Sheet->clear();
  const QString option = QStringLiteral("--sheet");
  if (!Ctx.Has(option)) return true;
  const QString name = Ctx.Value(option);
  if (!TWorkbookReader::IsWorkbookFile(File)) {
    Ctx.Err(QStringLiteral("%1 不是工作簿，已忽略 --sheet %2").arg(QFileInfo(File).fileName(), name));
    return true;
  }
  QStringList names;
  try {
    names = TWorkbookReader::SheetNamesOf(File);
  } catch (const EInOutError&) {
    // the import reads the file again and reports why it cannot, as it does without the option
    *Sheet = name;
    return true;
  }
  // A match gives back the workbook's spelling, so --sheet data finds Data; when nothing matches,
  // every sheet is listed and the call fails.
  for (const QString& n : names)
    if (n.compare(name, Qt::CaseInsensitive) == 0) {
      *Sheet = n;
      return true;
    }
  Ctx.Err(QStringLiteral("工作簿 %1 中没有名为“%2”的工作表（工作表：%3）").arg(QFileInfo(File).fileName(), name, names.join(QStringLiteral("、"))));
  return false;
}
