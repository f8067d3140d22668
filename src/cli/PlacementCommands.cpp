// Staff placement and its report on the command line: import, match, place, export.
#include "cli/CliApp.h"
#include "cli/SheetOption.h"

#include "core/UDMSys.h"
#include "placement/StaffCsvFile.h"
#include "reports/DataSetExportSource.h"
#include "reports/ExportWriter.h"

#include <QDir>
#include <limits>

namespace {
// "position" is the wizard's "岗位优先" (0), "department" its "部门优先" (1); -1 for anything else.
int MatchModeOf(const QString& text) {
  // The comparison is exact. The Choice option has already rewritten "Position" as "position", so
  // through the command line only the two declared words arrive.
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
  // Example: "1, 2, 0, 0, 5" (parts are trimmed) gives code column 1, name column 2, no department
  // or position column, and salary column 5. "1,2,3,4" (four parts), "1,,0,0,5" (an empty part)
  // and "1,0,3,4,5" (name 0) are refused.
  const QStringList parts = text.split(',');
  if (parts.size() != 5) return false;
  int cols[5];
  for (int i = 0; i < 5; ++i) {
    bool ok = false;
    cols[i] = parts[i].trimmed().toInt(&ok);
    if (!ok || cols[i] < 0) return false;
  }
  // The name and salary columns must be at least 1; code, department and position may be 0.
  if (cols[1] < 1 || cols[4] < 1) return false;
  // The fields are written only after every check has passed, so a refused list leaves o
  // unchanged.
  o.CodeCol = cols[0];
  o.NameCol = cols[1];
  o.DeptCol = cols[2];
  o.PosCol = cols[3];
  o.SalaryCol = cols[4];
  return true;
}

// Only the well-formed lists pass the command line.
bool ColumnsWellFormed(const QString& text) {
  // The list is parsed into a throwaway as the Special option's check; CmdImportStaff parses it
  // again into its real options.
  TDMSys::TSalaryImportOptions scratch;
  return ParseColumns(text, scratch);
}

int CmdImportStaff(TCliContext& ctx) {
  TDMSys::TSalaryImportOptions o;
  // Without --class, StaffClass gets Value's empty fallback.
  o.StaffClass = ctx.Value(QStringLiteral("--class"));
  o.Append = !ctx.Has(QStringLiteral("--replace"));
  o.AutoMatch = ctx.Has(QStringLiteral("--match"));
  // MatchMode is set only when --match is given. The Choice declaration admits only the two words,
  // so MatchModeOf cannot return -1 here.
  if (o.AutoMatch) o.MatchMode = quint8(MatchModeOf(ctx.Value(QStringLiteral("--match"))));
  o.PlaceAfterImport = ctx.Has(QStringLiteral("--place"));
  if (!ctx.RequireProject()) return 1;
  o.FileName = ctx.TakePositional();
  QString sheet;
  // When Resolve returns false the command ends with 1; the sheet it fills is passed to
  // LoadCsvFile.
  if (!TSheetOption::Resolve(ctx, o.FileName, &sheet)) return 1;

  TStaffCsvFile csv;
  csv.LoadCsvFile(o.FileName, sheet); // an unreadable file leaves no rows: code 5 below
  // without options, the wizard's defaults for this file
  const TDMSys::TSalaryColumnChoices defaults = TDMSys::SalaryColumnChoices(csv.RowCount(), csv.ColCount());
  // Turns a 0-based index into a 1-based column, so index 3 gives column 4. A negative index takes
  // the fallback, for example salary column 5.
  auto column = [](int index, int fallback) { return index >= 0 ? index + 1 : fallback; };
  o.StartRow = column(defaults.StartRowIndex, 2);
  o.CodeCol = column(defaults.CodeIndex, 0);
  o.NameCol = column(defaults.NameIndex, 1);
  o.DeptCol = column(defaults.DeptIndex, 0);
  o.PosCol = column(defaults.PosIndex, 0);
  o.SalaryCol = column(defaults.SalaryIndex, 5);
  if (ctx.Has(QStringLiteral("--start-row"))) {
    const qint64 row = ctx.Integer(QStringLiteral("--start-row"), 0);
    // --start-row replaces the default; 0, negative numbers and values above the int range are
    // refused.
    if (row < 1 || row > std::numeric_limits<int>::max()) {
      ctx.Err(QStringLiteral("起始行无效：") + ctx.Value(QStringLiteral("--start-row")));
      return 1;
    }
    o.StartRow = int(row);
  }
  // --cols replaces all five columns. Its return value is not needed, because the Special check
  // already accepted the same text during the parse.
  if (ctx.Has(QStringLiteral("--cols"))) ParseColumns(ctx.Value(QStringLiteral("--cols")), o);

  // A non-zero Code becomes the exit status, with both messages on stderr.
  const TDMSys::TSalaryImportResult r = ctx.DM.RunSalaryImport(csv, o, nullptr);
  if (r.Code != 0) {
    ctx.Err(QStringLiteral("导入失败！"));
    ctx.Err(r.ErrMsg);
    return r.Code;
  }
  ctx.Out(QStringLiteral("导入成功！"));
  ctx.Out(QStringLiteral("导入数据：") + QString::number(r.Imported) + QStringLiteral(" 条"));
  // The match counts and the placement count are printed only when the result says that step ran.
  if (r.Matched) PrintCounts(ctx, r.DeptCount, r.PosCount);
  if (r.Placed) ctx.Out(QStringLiteral("薪酬计算数据：") + QString::number(r.PlacedCount) + QStringLiteral(" 条"));
  return 0;
}

int CmdMatch(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  int deptCount = 0, posCount = 0;
  // --mode is declared with Needed, so it is always present and is one of the two words.
  ctx.DM.PosDataMatch(quint8(MatchModeOf(ctx.Value(QStringLiteral("--mode")))), deptCount, posCount);
  PrintCounts(ctx, deptCount, posCount);
  return 0;
}

// As the placement window's "计算": the rule check, the question (answered Yes), the run and
// the count message. Nothing placed is a failure for a script.
int CmdPlace(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const int count = ctx.DM.RecalcStaffSal();
  // A count of 0 or less gives exit 1.
  return count > 0 ? 0 : 1;
}

// The rule window's choice: the project's placement rule by its number in the rule list.
int CmdSetRule(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  // The positional is declared Integer, so Parse has already checked its kind; the text is trimmed
  // before toInt.
  const QString text = ctx.TakePositional().trimmed();
  bool ok = false;
  const int rule = text.toInt(&ok); // a number too large for a rule is no rule either
  // A number that toInt cannot convert, or an empty name from LoadCalcRuleName, means the rule is
  // refused before anything is set.
  const QString name = ok ? ctx.DM.LoadCalcRuleName(rule) : QString();
  if (name.isEmpty()) {
    ctx.Err(QStringLiteral("没有编号为“") + text + QStringLiteral("”的套档规则"));
    return 1;
  }
  // The rule is set first, then saved.
  ctx.DM.SetCalcRule(rule);
  ctx.DM.SaveCalcRule();
  ctx.Out(QStringLiteral("套档规则：") + name);
  return 0;
}

int CmdExportReport(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const QString file = ctx.TakePositional();
  // LoadDefReport fills FDQryReport before its fields are read as columns.
  ctx.DM.LoadDefReport();
  TDataSet& report = ctx.DM.FDQryReport;
  // the report grid's columns: the query's fields under their aliases
  TDataSetExportSource source(&report);
  for (int i = 0; i < report.FieldCount(); ++i) {
    const TFieldDef& f = report.FieldDef(i);
    // Each field's name is passed as both arguments, and the third argument is true only for
    // integer and float fields.
    source.AddColumn(f.Name, f.Name, f.Type == TFieldType::ftInteger || f.Type == TFieldType::ftFloat);
  }
  // a .pdf gets the printout's pages; a refusal raises: its message, exit 1
  const int sheets = ctx.DM.ExportGridToFile(source, file, TDMSys::ReportPageTitle);
  ctx.Out(QStringLiteral("已导出 %1 条到 %2").arg(source.RowCount()).arg(QDir::toNativeSeparators(file)) + ExportSheetsNote(source.RowCount(), sheets));
  return 0;
}

// This order gives both Choice options the placeholder "position|department".
const QStringList kMatchModes = {QStringLiteral("position"), QStringLiteral("department")};

const TCliRegistrar importStaff(
    {.Name = QStringLiteral("import-staff"),
     .Usage = QStringLiteral("import-staff FILE [--start-row N] [--cols CODE,NAME,DEPT,POS,SALARY] [--class TEXT]\n"
                             "                    [--replace] [--match position|department] [--place] [--sheet NAME]  导入员工薪酬（CSV、.xlsx、.xls）"),
     .Run = CmdImportStaff,
     .ActsOnProject = true,
     .Positionals = {{.Name = QStringLiteral("FILE"), .Help = QStringLiteral("员工薪酬文件"), .Extensions = {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("xlsx"), QStringLiteral("xls")}}},
     .Options = {TCliOption::Integer(QStringLiteral("--start-row"), QStringLiteral("N"), QStringLiteral("数据的起始行，从 1 数起")),
                 TCliOption::Special(QStringLiteral("--cols"), QStringLiteral("CODE,NAME,DEPT,POS,SALARY"),
                                     QStringLiteral("各项所在的列号，编号、部门、岗位可为 0（没有这一列）"), ColumnsWellFormed,
                                     QStringLiteral("列号无效（CODE,NAME,DEPT,POS,SALARY，编号、部门、岗位可为 0）：")),
                 TCliOption::Text(QStringLiteral("--class"), QStringLiteral("TEXT"), QStringLiteral("员工类别")),
                 TCliOption::Flag(QStringLiteral("--replace"), QStringLiteral("先删除项目已有的员工薪酬（默认追加）")),
                 TCliOption::Choice(QStringLiteral("--match"), kMatchModes, QStringLiteral("导入后匹配：岗位优先或部门优先")),
                 TCliOption::Flag(QStringLiteral("--place"), QStringLiteral("匹配后按套档规则计算薪酬")),
                 TCliOption::Text(QStringLiteral("--sheet"), QStringLiteral("NAME"), QStringLiteral("工作簿中要导入的工作表（默认第一个）"))}});
// Needed makes --mode required, so "match" without it is refused before the start-up.
const TCliRegistrar match({.Name = QStringLiteral("match"),
                           .Usage = QStringLiteral("match --mode position|department      匹配部门与岗位，打印两个数量"),
                           .Run = CmdMatch,
                           .ActsOnProject = true,
                           .Options = {TCliOption::Choice(QStringLiteral("--mode"), kMatchModes, QStringLiteral("岗位优先或部门优先")).Needed()}});
const TCliRegistrar place({.Name = QStringLiteral("place"),
                           .Usage = QStringLiteral("place                                 按套档规则计算薪酬，打印数量"),
                           .Run = CmdPlace,
                           .ActsOnProject = true});
// The ID positional is declared Integer, so a non-number is refused during the parse.
const TCliRegistrar setRule({.Name = QStringLiteral("set-rule"),
                             .Usage = QStringLiteral("set-rule ID                           选择项目的套档规则（1 就近向上、2 就近、3 就近向下）"),
                             .Run = CmdSetRule,
                             .ActsOnProject = true,
                             .Positionals = {{.Name = QStringLiteral("ID"), .Help = QStringLiteral("套档规则编号"), .Kind = TCliKind::Integer}}});
const TCliRegistrar exportReport(
    {.Name = QStringLiteral("export-report"),
     .Usage = QStringLiteral("export-report FILE                    导出薪酬套档报表（csv/xls/xlsx/htm/rtf/txt/pdf）"),
     .Run = CmdExportReport,
     .ActsOnProject = true,
     .Positionals = {{.Name = QStringLiteral("FILE"),
                      .Help = QStringLiteral("导出文件"),
                      .Extensions = {QStringLiteral("csv"), QStringLiteral("xls"), QStringLiteral("htm"), QStringLiteral("rtf"), QStringLiteral("txt"),
                                     QStringLiteral("xlsx"), QStringLiteral("pdf")}}}});
} // namespace
