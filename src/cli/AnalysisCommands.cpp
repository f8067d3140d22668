// The consultant's analysis on the command line: per employee, per group, per grade.
#include "cli/CliApp.h"

#include "core/UDMSys.h"
#include "reports/AnalysisStaffSource.h"
#include "reports/AnalysisStructureSource.h"
#include "reports/AnalysisSummarySource.h"
#include "reports/ExportWriter.h"
#include "reports/SalaryAnalysis.h"

#include <QDir>

namespace {
// Writes the table to the file the command names and says so, as export-report does.
int WriteTable(TCliContext& ctx, const IExportSource& source, const QString& file) {
  const int sheets = ctx.DM.ExportGridToFile(source, file); // a refusal raises: its message, exit 1
  // The message gives the row count of the source and adds a note made from the row count and the
  // number of sheets written.
  ctx.Out(QStringLiteral("已导出 %1 条到 %2").arg(source.RowCount()).arg(QDir::toNativeSeparators(file)) + ExportSheetsNote(source.RowCount(), sheets));
  return 0;
}

int CmdAnalysisStaff(TCliContext& ctx) {
  // RequireProject opens the named or latest project that LoadSalaryAnalysis then reads. When it
  // fails, it has already printed why, and the command exits 1.
  if (!ctx.RequireProject()) return 1;
  const QString file = ctx.TakePositional();
  TSalaryAnalysis analysis;
  // True here, unlike the grouped and structure tables, because this table lists individual
  // people.
  ctx.DM.LoadSalaryAnalysis(analysis, true);
  return WriteTable(ctx, TAnalysisStaffSource(analysis), file);
}

int CmdAnalysis(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const QString file = ctx.TakePositional();
  // "grade" gives grouping by grade; any other value, and no --by at all, gives grouping by
  // department.
  const TSalaryAnalysis::TGroupBy by =
      ctx.Value(QStringLiteral("--by")) == QLatin1String("grade") ? TSalaryAnalysis::TGroupBy::Grade : TSalaryAnalysis::TGroupBy::Department;
  TSalaryAnalysis analysis;
  ctx.DM.LoadSalaryAnalysis(analysis, false); // the groups need no names of people
  return WriteTable(ctx, TAnalysisSummarySource(analysis, by), file);
}

int CmdStructure(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const QString file = ctx.TakePositional();
  TSalaryAnalysis analysis;
  ctx.DM.LoadSalaryAnalysis(analysis, false);
  return WriteTable(ctx, TAnalysisStructureSource(analysis), file);
}

TCliPositional ExportFile() {
  // The one FILE positional shared by all three commands; CommandHelp prints its extensions after
  // its help text.
  return {.Name = QStringLiteral("FILE"),
          .Help = QStringLiteral("导出文件"),
          .Extensions = {QStringLiteral("csv"), QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("htm"), QStringLiteral("rtf"), QStringLiteral("txt")}};
}

// Each Usage must begin with Name, because UsageOf inserts " [--project ID]" at Name.size(); runs
// of padding spaces in it are shortened to three there.
const TCliRegistrar analysisStaff({.Name = QStringLiteral("analysis-staff"),
                                   .Usage = QStringLiteral("analysis-staff FILE                   导出员工薪酬分析：带宽、比较比率、渗透率、调整额"),
                                   .Run = CmdAnalysisStaff,
                                   .ActsOnProject = true,
                                   .Positionals = {ExportFile()}});
const TCliRegistrar analysis({.Name = QStringLiteral("analysis"),
                              .Usage = QStringLiteral("analysis FILE [--by department|grade] 导出按部门或职级的薪酬分析汇总（含合计行）"),
                              .Run = CmdAnalysis,
                              .ActsOnProject = true,
                              .Positionals = {ExportFile()},
                              .Options = {TCliOption::Choice(QStringLiteral("--by"), {QStringLiteral("department"), QStringLiteral("grade")},
                                                             QStringLiteral("汇总方式：按部门（默认）或按职级"))}});
const TCliRegistrar structure({.Name = QStringLiteral("structure"),
                               .Usage = QStringLiteral("structure FILE                        导出薪酬结构：各职级带宽、带宽宽度、中位值级差、重叠度"),
                               .Run = CmdStructure,
                               .ActsOnProject = true,
                               .Positionals = {ExportFile()}});
} // namespace
