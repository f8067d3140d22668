// The position evaluation commands: organisation size, scoring, the exports of the positions
// and of the matrix, and the set-up helpers for scripts (positions from a file, scale inputs).
#include "cli/CliApp.h"

#include "core/MemoryControls.h"
#include "core/UDMSys.h"
#include "platform/ConsoleUiServices.h"
#include "reports/DataSetExportSource.h"
#include "reports/ExportWriter.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace {
// The positions table takes these six extensions; kPageExportTypes adds "pdf" for the matrix.
const QStringList kExportTypes = {"csv", "xls", "htm", "rtf", "txt", "xlsx"}; // in the save dialog's filter order
const QStringList kPageExportTypes = kExportTypes + QStringList{"pdf"};           // the matrix is also printed

// The suffix is compared in lower case after the last dot, so "out.XLSX" passes, while "out" and
// "out.tar.gz" (suffix "gz") are refused.
bool CheckExportFile(TCliContext& ctx, const QString& file, const QStringList& types) {
  // TakePositional gives an empty text when no positional is left, and this check reports that
  // case.
  if (file.isEmpty()) {
    ctx.Err(QStringLiteral("缺少导出文件名 FILE"));
    return false;
  }
  if (!types.contains(QFileInfo(file).suffix().toLower())) {
    ctx.Err(QStringLiteral("不支持的导出格式：%1（可用扩展名：%2）").arg(QDir::toNativeSeparators(file), types.join(QStringLiteral("、"))));
    return false;
  }
  return true;
}

// After the info message, the level returned by StoreOrgScale is printed as a bare number, which a
// script can read.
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
  // A negative code becomes exit 1, and zero or a positive code is passed through as the exit
  // status.
  const int code = ctx.DM.CalcAllPositions(); // the question counts as answered Yes
  return code < 0 ? 1 : code;
}

int CmdExportPositions(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1; // takes --project before the file name is looked for
  const QString file = ctx.TakePositional();
  if (!CheckExportFile(ctx, file, kExportTypes)) return 1;
  // The count returned by LoadPosEvalData is the number reported as positions. The load must come
  // before the fill, because the grid reads FDQryPostion.
  const int count = ctx.DM.LoadPosEvalData();
  TDataSetExportSource grid(&ctx.DM.FDQryPostion);
  ctx.DM.FillPosEvalExport(&grid);
  // the file named is the file written, in the format its extension names
  const QString path = QFileInfo(file).absoluteFilePath();
  const int sheets = ctx.DM.ExportGridToFile(grid, path); // a refusal raises: its message, exit 1
  ctx.Out(QStringLiteral("已导出 %1 个岗位到 %2").arg(count).arg(QDir::toNativeSeparators(path)) + ExportSheetsNote(grid.RowCount(), sheets));
  return 0;
}

int CmdExportMatrix(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1; // takes --project before the file name is looked for
  const QString file = ctx.TakePositional();
  if (!CheckExportFile(ctx, file, kPageExportTypes)) return 1;
  ctx.DM.LoadPosEvalData();
  // When no matrix is available the command ends with 1 and prints nothing here.
  if (!ctx.DM.PLMatrixAvailable()) return 1;
  TMemoryStringGrid grid;
  ctx.DM.LoadPLMatrix(&grid);
  // the format follows the extension; a matrix too wide for .xls is refused (an exception with
  // the window's message, exit 1) and nothing is written
  const QString path = QFileInfo(file).absoluteFilePath();
  const int sheets = ctx.DM.SavePLMatrix(&grid, path);
  // The first row and the first column are not counted: a grid of 6 rows and 4 columns reports 5
  // grades and 3 departments, and qMax keeps a grid with no rows at 0 grades.
  const int grades = qMax(grid.RowCount() - 1, 0);
  ctx.Out(QStringLiteral("已导出职位职级矩阵（%1 个职级，%2 个部门）到 %3").arg(grades).arg(grid.ColCount() - 1).arg(QDir::toNativeSeparators(path)) +
          ExportSheetsNote(grades, sheets));
  return 0;
}

// The file name goes to ImportPositions as given; updated and newDepts are filled through their
// pointers.
int CmdImportPositions(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const QString file = ctx.TakePositional();
  int updated = 0, newDepts = 0;
  const int inserted = ctx.DM.ImportPositions(file, &updated, &newDepts);
  ctx.Out(QStringLiteral("岗位导入完成：新增岗位 %1 个，更新岗位 %2 个，新建部门 %3 个").arg(inserted).arg(updated).arg(newDepts));
  return 0;
}

// The kinds of the three values were checked with the command line; what is left are their ranges
// and whether the organisation class exists.
int CmdSetOrg(TCliContext& ctx) {
  // An option that is absent leaves its QVariant invalid, so it is passed on as no value instead
  // of a number.
  const QString kClass = QStringLiteral("--class"), kAmount = QStringLiteral("--amount"), kStaffs = QStringLiteral("--staffs");
  QVariant classId, amount, staffs;
  if (ctx.Has(kClass)) {
    // The fallback of -1 fails the range test. A value above the int range, such as 3000000000, is
    // refused before it is narrowed to int.
    const qint64 v = ctx.Integer(kClass, -1);
    if (v < 0 || v > std::numeric_limits<int>::max()) {
      ctx.Err(QStringLiteral("机构类别无效：%1（应为类别编号）").arg(ctx.Value(kClass)));
      return 1;
    }
    classId = int(v);
  }
  if (ctx.Has(kAmount)) {
    // Any negative amount is refused, and 0 is accepted.
    const double v = ctx.Number(kAmount, -1);
    if (v < 0) {
      ctx.Err(QStringLiteral("规模金额无效：%1（应为不小于 0 的数字，单位百万美元）").arg(ctx.Value(kAmount)));
      return 1;
    }
    amount = v;
  }
  if (ctx.Has(kStaffs)) {
    const qint64 v = ctx.Integer(kStaffs, -1);
    if (v < 0 || v > std::numeric_limits<int>::max()) {
      ctx.Err(QStringLiteral("员工数量无效：%1（应为不小于 0 的整数）").arg(ctx.Value(kStaffs)));
      return 1;
    }
    staffs = int(v);
  }
  // All ranges are checked before the project is opened, so a bad value exits 1 with nothing
  // opened.
  if (!ctx.RequireProject()) return 1;
  // Class 0 skips the existence check. Any other number for which OrgClassChg returns an empty
  // text is refused, and the message lists the known classes.
  if (classId.isValid() && classId.toInt() != 0 && ctx.DM.OrgClassChg(classId.toString()).isEmpty()) {
    TMemoryCombo classes;
    ctx.DM.InitPosEvalCtrl(nullptr, &classes);
    QStringList known;
    // Each entry is "key name" from the combo filled by InitPosEvalCtrl; a missing key gives an
    // empty text through value().
    for (int i = 0; i < classes.Items.size(); ++i) known << classes.KeyItems.value(i) + " " + classes.Items[i];
    ctx.Err(QStringLiteral("机构类别不存在：%1（可选：%2）").arg(classId.toString(), known.join(QStringLiteral("、"))));
    return 1;
  }
  // The result of SaveOrgScaleInputs is printed as a number on stdout.
  ctx.Out(QString::number(ctx.DM.SaveOrgScaleInputs(classId, amount, staffs)));
  return 0;
}

// The file types the export commands tell apart by the extension.
TCliPositional ExportFile(const QStringList& types) { return {.Name = QStringLiteral("FILE"), .Help = QStringLiteral("导出文件名"), .Extensions = types}; }

// With ActsOnProject, org-scale takes --project; it declares no positionals and no other options.
const TCliRegistrar orgScale({.Name = QStringLiteral("org-scale"),
                              .Usage = QStringLiteral("org-scale                     计算并保存机构规模，输出规模等级"),
                              .Run = CmdOrgScale,
                              .ActsOnProject = true});
const TCliRegistrar score({.Name = QStringLiteral("score"),
                           .Usage = QStringLiteral("score                         重新计算全部岗位的总分与职级"),
                           .Run = CmdScore,
                           .ActsOnProject = true});
const TCliRegistrar exportPositions({.Name = QStringLiteral("export-positions"),
                                     .Usage = QStringLiteral("export-positions FILE         导出职位评估表（格式取自扩展名 csv/xls/xlsx/htm/rtf/txt）"),
                                     .Run = CmdExportPositions,
                                     .ActsOnProject = true,
                                     .Positionals = {ExportFile(kExportTypes)}});
const TCliRegistrar exportMatrix({.Name = QStringLiteral("export-matrix"),
                                  .Usage = QStringLiteral("export-matrix FILE            导出职位职级矩阵（格式取自扩展名 csv/xls/xlsx/htm/rtf/txt/pdf）"),
                                  .Run = CmdExportMatrix,
                                  .ActsOnProject = true,
                                  .Positionals = {ExportFile(kPageExportTypes)}});
const TCliRegistrar importPositions(
    {.Name = QStringLiteral("import-positions"),
     .Usage = QStringLiteral("import-positions FILE         从 CSV 导入部门与岗位（部门编号,部门名称,岗位编号,岗位名称,11 项评分[,职级]）"),
     .Run = CmdImportPositions,
     .ActsOnProject = true,
     .Positionals = {{.Name = QStringLiteral("FILE"), .Help = QStringLiteral("岗位文件"), .Extensions = {QStringLiteral("csv"), QStringLiteral("txt")}}}});
const TCliRegistrar setOrg({.Name = QStringLiteral("set-org"),
                            .Usage = QStringLiteral("set-org [--class K] [--amount A] [--staffs N]  设置组织类型、规模金额(百万美元)与员工数量并保存机构规模"),
                            .Run = CmdSetOrg,
                            .ActsOnProject = true,
                            .Options = {TCliOption::Integer(QStringLiteral("--class"), QStringLiteral("K"), QStringLiteral("机构类别编号")),
                                        TCliOption::Number(QStringLiteral("--amount"), QStringLiteral("A"), QStringLiteral("规模金额（百万美元）")),
                                        TCliOption::Integer(QStringLiteral("--staffs"), QStringLiteral("N"), QStringLiteral("员工数量"))},
                            .Check = [](const TCliArgs& args) {
                              // The message is empty when at least one of the three options is
                              // given, so a bare "set-org" is refused with this message.
                              return args.Has(QStringLiteral("--class")) || args.Has(QStringLiteral("--amount")) || args.Has(QStringLiteral("--staffs"))
                                         ? QString()
                                         : QStringLiteral("请至少指定 --class、--amount、--staffs 中的一项");
                            }});
} // namespace
