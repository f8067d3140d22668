// The position evaluation commands: organisation size, scoring, the exports of the positions
// and of the matrix, and the set-up helpers for scripts (positions from a file, scale inputs).
#include "cli/CliApp.h"

#include "core/MemoryControls.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/ConsoleUiServices.h"
#include "reports/DataSetExportSource.h"
#include "reports/ExportWriter.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QStringList kExportTypes = {"csv", "xls", "htm", "rtf", "txt"}; // in the save dialog's filter order

// The save dialog's file type for the file's extension; 0 when it names none of the five.
int FilterIndexOf(const QString& file) { return int(kExportTypes.indexOf(QFileInfo(file).suffix().toLower())) + 1; }

bool CheckExportFile(TCliContext& ctx, const QString& file) {
  if (file.isEmpty()) {
    ctx.Err(QStringLiteral("缺少导出文件名 FILE"));
    return false;
  }
  if (FilterIndexOf(file) == 0) {
    ctx.Err(QStringLiteral("不支持的导出格式：%1（可用扩展名：csv、xls、htm、rtf、txt）").arg(QDir::toNativeSeparators(file)));
    return false;
  }
  return true;
}

int CmdOrgScale(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const int level = ctx.DM.StoreOrgScale();
  ctx.UI.ShowInfo(QStringLiteral("组织规模数据保存成功！"));
  ctx.Out(QString::number(level));
  return 0;
}

int CmdScore(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  ctx.DM.LoadPosEvalData();
  const int code = ctx.DM.CalcAllPositions(); // the question counts as answered Yes
  return code < 0 ? 1 : code;
}

int CmdExportPositions(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1; // takes --project before the file name is looked for
  const QString file = ctx.TakePositional();
  if (!CheckExportFile(ctx, file)) return 1;
  const int count = ctx.DM.LoadPosEvalData();
  TDataSetExportSource grid(&ctx.DM.FDQryPostion);
  ctx.DM.FillPosEvalExport(&grid);
  // the file named is the file written, in the format its extension names
  const QString path = QFileInfo(file).absoluteFilePath();
  QString error;
  int sheets = 1;
  if (!ExportToFile(grid, path, QFileInfo(path).completeBaseName(), &error, &sheets)) {
    ctx.Err(error);
    return 1;
  }
  Logger.InfoFmt(QStringLiteral("导出 %d 行到文件: %s"), grid.RowCount(), QDir::toNativeSeparators(path));
  ctx.Out(QStringLiteral("已导出 %1 个岗位到 %2").arg(count).arg(QDir::toNativeSeparators(path)) + ExportSheetsNote(grid.RowCount(), sheets));
  return 0;
}

int CmdExportMatrix(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1; // takes --project before the file name is looked for
  const QString file = ctx.TakePositional();
  if (!CheckExportFile(ctx, file)) return 1;
  ctx.DM.LoadPosEvalData();
  if (!ctx.DM.PLMatrixAvailable()) return 1;
  TMemoryStringGrid grid;
  ctx.DM.LoadPLMatrix(&grid);
  // the format follows the extension; a matrix too wide for .xls is refused (an exception with
  // the window's message, exit 1) and nothing is written
  const QString path = QFileInfo(file).absoluteFilePath();
  const int sheets = ctx.DM.SavePLMatrix(&grid, path);
  const int grades = qMax(grid.RowCount() - 1, 0);
  ctx.Out(QStringLiteral("已导出职位职级矩阵（%1 个职级，%2 个部门）到 %3").arg(grades).arg(grid.ColCount() - 1).arg(QDir::toNativeSeparators(path)) +
          ExportSheetsNote(grades, sheets));
  return 0;
}

int CmdImportPositions(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const QString file = ctx.TakePositional();
  if (file.isEmpty()) {
    ctx.Err(QStringLiteral("缺少岗位文件 FILE"));
    return 1;
  }
  int updated = 0, newDepts = 0;
  const int inserted = ctx.DM.ImportPositions(file, &updated, &newDepts);
  ctx.Out(QStringLiteral("岗位导入完成：新增岗位 %1 个，更新岗位 %2 个，新建部门 %3 个").arg(inserted).arg(updated).arg(newDepts));
  return 0;
}

int CmdSetOrg(TCliContext& ctx) {
  QString classText, amountText, staffsText;
  const bool hasClass = ctx.TakeOption(QStringLiteral("--class"), &classText);
  const bool hasAmount = ctx.TakeOption(QStringLiteral("--amount"), &amountText);
  const bool hasStaffs = ctx.TakeOption(QStringLiteral("--staffs"), &staffsText);
  if (!hasClass && !hasAmount && !hasStaffs) {
    ctx.Err(QStringLiteral("请至少指定 --class、--amount、--staffs 中的一项"));
    return 1;
  }
  QVariant classId, amount, staffs;
  bool ok = true;
  if (hasClass) {
    const int v = classText.trimmed().toInt(&ok);
    if (!ok || v < 0) {
      ctx.Err(QStringLiteral("机构类别无效：%1（应为类别编号）").arg(classText));
      return 1;
    }
    classId = v;
  }
  if (hasAmount) {
    const double v = amountText.trimmed().toDouble(&ok);
    if (!ok || v < 0) {
      ctx.Err(QStringLiteral("规模金额无效：%1（应为不小于 0 的数字，单位百万美元）").arg(amountText));
      return 1;
    }
    amount = v;
  }
  if (hasStaffs) {
    const int v = staffsText.trimmed().toInt(&ok);
    if (!ok || v < 0) {
      ctx.Err(QStringLiteral("员工数量无效：%1（应为不小于 0 的整数）").arg(staffsText));
      return 1;
    }
    staffs = v;
  }
  if (!ctx.RequireProject()) return 1;
  if (hasClass && classId.toInt() != 0 && ctx.DM.OrgClassChg(classText.trimmed()).isEmpty()) {
    TMemoryCombo classes;
    ctx.DM.InitPosEvalCtrl(nullptr, &classes);
    QStringList known;
    for (int i = 0; i < classes.Items.size(); ++i) known << classes.KeyItems.value(i) + " " + classes.Items[i];
    ctx.Err(QStringLiteral("机构类别不存在：%1（可选：%2）").arg(classText.trimmed(), known.join(QStringLiteral("、"))));
    return 1;
  }
  ctx.Out(QString::number(ctx.DM.SaveOrgScaleInputs(classId, amount, staffs)));
  return 0;
}

const TCliRegistrar orgScale({QStringLiteral("org-scale"), QStringLiteral("org-scale                     计算并保存机构规模，输出规模等级"), true, CmdOrgScale});
const TCliRegistrar score({QStringLiteral("score"), QStringLiteral("score                         重新计算全部岗位的总分与职级"), true, CmdScore});
const TCliRegistrar exportPositions({QStringLiteral("export-positions"),
                                     QStringLiteral("export-positions FILE         导出职位评估表（格式取自扩展名 csv/xls/htm/rtf/txt）"), true,
                                     CmdExportPositions});
const TCliRegistrar exportMatrix({QStringLiteral("export-matrix"),
                                  QStringLiteral("export-matrix FILE            导出职位职级矩阵（格式取自扩展名 csv/xls/htm/rtf/txt）"), true,
                                  CmdExportMatrix});
const TCliRegistrar importPositions({QStringLiteral("import-positions"),
                                     QStringLiteral("import-positions FILE         从 CSV 导入部门与岗位（部门编号,部门名称,岗位编号,岗位名称,11 项评分[,职级]）"),
                                     true, CmdImportPositions});
const TCliRegistrar setOrg({QStringLiteral("set-org"),
                            QStringLiteral("set-org [--class K] [--amount A] [--staffs N]  设置组织类型、规模金额(百万美元)与员工数量并保存机构规模"),
                            true, CmdSetOrg});
} // namespace
