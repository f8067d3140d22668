// Staff placement and its report on the command line: import, match, place, export.
#include "cli/CliApp.h"

#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "placement/StaffCsvFile.h"
#include "reports/DataSetExportSource.h"
#include "reports/ExportWriter.h"

#include <QDir>
#include <QFileInfo>

namespace {
// "position" is the wizard's "岗位优先" (0), "department" its "部门优先" (1); -1 for anything else.
int MatchModeOf(const QString& text) {
  if (text == QLatin1String("position")) return 0;
  if (text == QLatin1String("department")) return 1;
  return -1;
}

void PrintCounts(TCliContext& ctx, int deptCount, int posCount) {
  ctx.Out(QStringLiteral("匹配部门数据：") + QString::number(deptCount) + QStringLiteral(" 条"));
  ctx.Out(QStringLiteral("匹配岗位数据：") + QString::number(posCount) + QStringLiteral(" 条"));
}

// Reads "CODE,NAME,DEPT,POS,SALARY"; 0 leaves code, department or position without a column.
bool ParseColumns(const QString& text, TDMSys::TSalaryImportOptions& o) {
  const QStringList parts = text.split(',');
  if (parts.size() != 5) return false;
  int cols[5];
  for (int i = 0; i < 5; ++i) {
    bool ok = false;
    cols[i] = parts[i].trimmed().toInt(&ok);
    if (!ok || cols[i] < 0) return false;
  }
  if (cols[1] < 1 || cols[4] < 1) return false;
  o.CodeCol = cols[0];
  o.NameCol = cols[1];
  o.DeptCol = cols[2];
  o.PosCol = cols[3];
  o.SalaryCol = cols[4];
  return true;
}

// Whatever the command did not take is a mistake of the caller, not something to ignore.
bool NoArgumentsLeft(TCliContext& ctx) {
  if (ctx.Args.isEmpty()) return true;
  ctx.Err(QStringLiteral("无法识别的参数：") + ctx.Args.join(' '));
  return false;
}

int CmdImportStaff(TCliContext& ctx) {
  TDMSys::TSalaryImportOptions o;
  QString startRow, cols, matchMode;
  const bool hasStart = ctx.TakeOption(QStringLiteral("--start-row"), &startRow);
  const bool hasCols = ctx.TakeOption(QStringLiteral("--cols"), &cols);
  ctx.TakeOption(QStringLiteral("--class"), &o.StaffClass);
  o.Append = !ctx.TakeFlag(QStringLiteral("--replace"));
  o.AutoMatch = ctx.TakeOption(QStringLiteral("--match"), &matchMode);
  o.PlaceAfterImport = ctx.TakeFlag(QStringLiteral("--place"));
  if (!ctx.RequireProject()) return 1;
  o.FileName = ctx.TakePositional();
  if (o.FileName.isEmpty()) {
    ctx.Err(QStringLiteral("缺少员工薪酬文件 FILE"));
    return 1;
  }
  if (!NoArgumentsLeft(ctx)) return 1;
  if (o.AutoMatch) {
    const int mode = MatchModeOf(matchMode);
    if (mode < 0) {
      ctx.Err(QStringLiteral("匹配方式无效（position 或 department）：") + matchMode);
      return 1;
    }
    o.MatchMode = quint8(mode);
  }

  TStaffCsvFile csv;
  csv.LoadCsvFile(o.FileName); // an unreadable file leaves no rows: code 5 below
  // without options, the wizard's defaults for this file
  const TDMSys::TSalaryColumnChoices defaults = TDMSys::SalaryColumnChoices(csv.RowCount(), csv.ColCount());
  auto column = [](int index, int fallback) { return index >= 0 ? index + 1 : fallback; };
  o.StartRow = column(defaults.StartRowIndex, 2);
  o.CodeCol = column(defaults.CodeIndex, 0);
  o.NameCol = column(defaults.NameIndex, 1);
  o.DeptCol = column(defaults.DeptIndex, 0);
  o.PosCol = column(defaults.PosIndex, 0);
  o.SalaryCol = column(defaults.SalaryIndex, 5);
  if (hasStart) {
    bool ok = false;
    o.StartRow = startRow.trimmed().toInt(&ok);
    if (!ok || o.StartRow < 1) {
      ctx.Err(QStringLiteral("起始行无效：") + startRow);
      return 1;
    }
  }
  if (hasCols && !ParseColumns(cols, o)) {
    ctx.Err(QStringLiteral("列号无效（CODE,NAME,DEPT,POS,SALARY，编号、部门、岗位可为 0）：") + cols);
    return 1;
  }

  const TDMSys::TSalaryImportResult r = ctx.DM.RunSalaryImport(csv, o, nullptr);
  if (r.Code != 0) {
    ctx.Err(QStringLiteral("导入失败！"));
    ctx.Err(r.ErrMsg);
    return r.Code;
  }
  ctx.Out(QStringLiteral("导入成功！"));
  ctx.Out(QStringLiteral("导入数据：") + QString::number(r.Imported) + QStringLiteral(" 条"));
  if (r.Matched) PrintCounts(ctx, r.DeptCount, r.PosCount);
  if (r.Placed) ctx.Out(QStringLiteral("薪酬计算数据：") + QString::number(r.PlacedCount) + QStringLiteral(" 条"));
  return 0;
}

int CmdMatch(TCliContext& ctx) {
  QString modeText;
  ctx.TakeOption(QStringLiteral("--mode"), &modeText);
  const int mode = MatchModeOf(modeText);
  if (mode < 0) {
    ctx.Err(QStringLiteral("匹配方式无效（--mode position 或 department）：") + modeText);
    return 1;
  }
  if (!ctx.RequireProject() || !NoArgumentsLeft(ctx)) return 1;
  int deptCount = 0, posCount = 0;
  ctx.DM.PosDataMatch(quint8(mode), deptCount, posCount);
  PrintCounts(ctx, deptCount, posCount);
  return 0;
}

// As the placement window's "计算": the rule check, the question (answered Yes), the run and
// the count message. Nothing placed is a failure for a script.
int CmdPlace(TCliContext& ctx) {
  if (!ctx.RequireProject() || !NoArgumentsLeft(ctx)) return 1;
  const int count = ctx.DM.RecalcStaffSal();
  return count > 0 ? 0 : 1;
}

// The rule window's choice: the project's placement rule by its number in the rule list.
int CmdSetRule(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const QString text = ctx.TakePositional();
  if (!NoArgumentsLeft(ctx)) return 1;
  bool ok = false;
  const int rule = text.trimmed().toInt(&ok);
  const QString name = ok ? ctx.DM.LoadCalcRuleName(rule) : QString();
  if (name.isEmpty()) {
    ctx.Err(QStringLiteral("没有编号为“") + text + QStringLiteral("”的套档规则"));
    return 1;
  }
  ctx.DM.SetCalcRule(rule);
  ctx.DM.SaveCalcRule();
  ctx.Out(QStringLiteral("套档规则：") + name);
  return 0;
}

int CmdExportReport(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const QString file = ctx.TakePositional();
  if (file.isEmpty()) {
    ctx.Err(QStringLiteral("缺少导出文件 FILE"));
    return 1;
  }
  if (!NoArgumentsLeft(ctx)) return 1;
  ctx.DM.LoadDefReport();
  TDataSet& report = ctx.DM.FDQryReport;
  // the report grid's columns: the query's fields under their aliases
  TDataSetExportSource source(&report);
  for (int i = 0; i < report.FieldCount(); ++i) {
    const TFieldDef& f = report.FieldDef(i);
    source.AddColumn(f.Name, f.Name, f.Type == TFieldType::ftInteger || f.Type == TFieldType::ftFloat);
  }
  QString error;
  int sheets = 1;
  if (!ExportToFile(source, file, QFileInfo(file).completeBaseName(), &error, &sheets)) {
    ctx.Err(error);
    return 1;
  }
  Logger.InfoFmt(QStringLiteral("导出 %d 行到文件: %s"), source.RowCount(), QDir::toNativeSeparators(file));
  ctx.Out(QStringLiteral("已导出 %1 条到 %2").arg(source.RowCount()).arg(QDir::toNativeSeparators(file)) + ExportSheetsNote(source.RowCount(), sheets));
  return 0;
}

const TCliRegistrar importStaff({QStringLiteral("import-staff"),
                                 QStringLiteral("import-staff FILE [--start-row N] [--cols CODE,NAME,DEPT,POS,SALARY] [--class TEXT]\n"
                                                "                    [--replace] [--match position|department] [--place]  导入员工薪酬"),
                                 true, CmdImportStaff});
const TCliRegistrar match({QStringLiteral("match"), QStringLiteral("match --mode position|department      匹配部门与岗位，打印两个数量"), true, CmdMatch});
const TCliRegistrar place({QStringLiteral("place"), QStringLiteral("place                                 按套档规则计算薪酬，打印数量"), true, CmdPlace});
const TCliRegistrar setRule({QStringLiteral("set-rule"), QStringLiteral("set-rule ID                           选择项目的套档规则（1 就近向上、2 就近、3 就近向下）"), true,
                             CmdSetRule});
const TCliRegistrar exportReport({QStringLiteral("export-report"), QStringLiteral("export-report FILE                    导出薪酬套档报表（csv/xls/htm/rtf/txt）"), true,
                                  CmdExportReport});
} // namespace
