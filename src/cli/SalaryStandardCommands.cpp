// The salary standard commands: calculate, import and print the stored standard.
#include "cli/CliApp.h"
#include "cli/SheetOption.h"

#include "core/UDMSys.h"
#include "platform/IUiServices.h"
#include "salary_standard/SalStdText.h"

namespace {
// The calculation inputs the command sets, as the project window's fields.
const QList<QPair<QString, QString TDMSys::TSalStdCalcInput::*>> kPlainInputs = {
    {QStringLiteral("--start-grade"), &TDMSys::TSalStdCalcInput::StartGrade},
    {QStringLiteral("--end-grade"), &TDMSys::TSalStdCalcInput::EndGrade},
    {QStringLiteral("--start-sal"), &TDMSys::TSalStdCalcInput::StartGradeSal},
    {QStringLiteral("--end-sal"), &TDMSys::TSalStdCalcInput::EndGradeSal},
    {QStringLiteral("--levels"), &TDMSys::TSalStdCalcInput::Levels},
    {QStringLiteral("--center"), &TDMSys::TSalStdCalcInput::CenterLevel},
    {QStringLiteral("--ratio"), &TDMSys::TSalStdCalcInput::LevelRatio},
    {QStringLiteral("--round-digits"), &TDMSys::TSalStdCalcInput::RoundDigits},
};

// The word options as the codes the project columns store; the codes themselves pass as typed.
const QList<QPair<QString, QString>> kCurves = {{QStringLiteral("linear"), QStringLiteral("1")}, {QStringLiteral("exp"), QStringLiteral("2")}};
// Each word maps to the code that is stored: --round-type half stores 2, and --round-type 2 also
// stores 2.
const QList<QPair<QString, QString>> kRoundTypes = {
    {QStringLiteral("down"), QStringLiteral("1")}, {QStringLiteral("half"), QStringLiteral("2")}, {QStringLiteral("up"), QStringLiteral("3")}};

// Returns the code for a known word and otherwise the value itself, so a code typed directly
// passes unchanged: exp gives 2, and 2 gives 2.
QString CodeOf(const QList<QPair<QString, QString>>& words, const QString& value) {
  for (const auto& w : words)
    if (value == w.first) return w.second;
  return value;
}

// Lists every word and then every code, for example linear, exp, 1, 2, which makes up the accepted
// choices of a Choice option.
QStringList WordsAndCodes(const QList<QPair<QString, QString>>& words) {
  QStringList all;
  for (const auto& w : words) all << w.first;
  for (const auto& w : words) all << w.second;
  return all;
}

// Calculates the current project's salary standard from its stored inputs, with any option on the
// command line overriding its field. When no input changes, the stored calculation runs as it is;
// otherwise the edited input goes to SalaryStdCalc. The exit code is the calculation's own code,
// and a negative code becomes 1.
int CmdCalcStd(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  // Starting from the stored inputs means every option that is left out keeps its stored value.
  TDMSys::TSalStdCalcInput input = ctx.DM.ReadSalStdCalcInput();
  bool given = false;
  // Each plain option copies its text into the matching member through the member pointer; any one
  // of them that is given marks the input as changed.
  for (const auto& [option, member] : kPlainInputs)
    if (ctx.Has(option)) {
      input.*member = ctx.Value(option);
      given = true;
    }
  // --curve and --round-type count as a change only when the resulting code differs, so --curve
  // linear on a project that already stores 1 changes nothing.
  const TDMSys::TSalStdCalcInput before = input;
  if (ctx.Has(QStringLiteral("--curve"))) input.CurveModel = CodeOf(kCurves, ctx.Value(QStringLiteral("--curve")));
  if (ctx.Has(QStringLiteral("--round-type"))) input.RoundType = CodeOf(kRoundTypes, ctx.Value(QStringLiteral("--round-type")));
  given |= input.CurveModel != before.CurveModel || input.RoundType != before.RoundType;
  // a new step count moves the centre step with it, as the project window does
  qint64 levels = 0;
  // This applies only when --levels is given without --center and parses as an integer: 7 steps
  // give a centre of (7+1)/2 = 4, and 6 steps give 3 by integer division.
  if (ctx.Has(QStringLiteral("--levels")) && !ctx.Has(QStringLiteral("--center")) && TSalStdText::TryParseInt(input.Levels, &levels))
    input.CenterLevel = QString::number((levels + 1) / 2);

  if (!given) {
    // nothing to change: the project row is used exactly as stored
    const quint8 code = ctx.DM.CalcSalStd();
    // The code from the stored calculation is shown as a message and is also returned as the exit
    // code.
    ctx.DM.UI()->ShowInfo(TDMSys::SalStdCalcMessage(code));
    return code;
  }
  // A negative result becomes exit code 1; zero and positive codes are returned unchanged.
  const int code = ctx.DM.SalaryStdCalc(input);
  return code < 0 ? 1 : code;
}

// Imports a standard file into the current project. FILE is taken as the first positional
// argument, and an unknown --sheet stops the command before the import runs.
int CmdImportStd(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const QString file = ctx.TakePositional();
  QString sheet;
  if (!TSheetOption::Resolve(ctx, file, &sheet)) return 1;
  const int code = ctx.DM.SalaryStdImport(file, sheet);
  return code < 0 ? 1 : code;
}

// Prints the stored standard as CSV: one line per grade, holding the grade followed by one field
// for each step.
int CmdShowStd(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const bool header = ctx.Has(QStringLiteral("--header"));
  ctx.DM.LoadSalStdData();
  const int levels = ctx.DM.GetSalStdLevels();
  TDataSet& ds = ctx.DM.FDQrySalaryStd;
  // A missing or empty standard is reported on stderr, but the command still exits 0.
  if (!ds.Active() || ds.IsEmpty()) {
    ctx.Err(QStringLiteral("没有薪酬标准数据，请先计算薪酬标准"));
    return 0;
  }
  if (header) {
    // the same layout the import reads, so the output can be edited and imported again
    QStringList titles = TDMSys::SalStdHeaderTitles(levels);
    ctx.Out(titles.join(','));
  }
  QStringList line;
  // Consecutive rows with the same sal_grade make up one line; a grade that appears again after a
  // different one starts a new line.
  qint64 grade = 0;
  // Writes the collected line, if there is one, as the grade and then its fields; an empty list
  // means no grade has been read yet.
  auto flush = [&]() {
    if (!line.isEmpty()) ctx.Out(QString::number(grade) + ',' + line.join(','));
  };
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const qint64 g = ds.FieldByName(QStringLiteral("sal_grade")).AsInteger();
    if (line.isEmpty() || g != grade) {
      flush();
      grade = g;
      line = QStringList(QList<QString>(levels)); // one field per step; a missing step stays empty
    }
    const qint64 k = ds.FieldByName(QStringLiteral("sal_level")).AsInteger();
    const TField salary = ds.FieldByName(QStringLiteral("salary"));
    // Steps are numbered from 1: with 5 steps, sal_level 3 fills index 2. A step outside 1 to 5,
    // or a NULL salary, leaves its field empty.
    if (k >= 1 && k <= levels && !salary.IsNull()) line[int(k - 1)] = TSalStdText::FloatToStr(salary.AsFloat());
  }
  // Writes the last grade, because a flush inside the loop happens only when the grade changes.
  flush();
  // Leaves the data set on its first row after the walk.
  ds.First();
  return 0;
}

const TCliRegistrar calcStd({.Name = QStringLiteral("calc-std"),
                             .Usage = QStringLiteral("calc-std [--start-grade N] [--end-grade N] [--start-sal X] [--end-sal X] [--levels N] [--center N]\n"
                                                     "           [--ratio Q] [--curve linear|exp] [--round-type down|half|up] [--round-digits N]\n"
                                                     "                                按项目参数计算薪酬标准；给出的参数先写入项目，只给 --levels 时中位档取 (N+1)/2"),
                             .Run = CmdCalcStd,
                             .ActsOnProject = true,
                             .Options = {TCliOption::Integer(QStringLiteral("--start-grade"), QStringLiteral("N"), QStringLiteral("最低职级")),
                                         TCliOption::Integer(QStringLiteral("--end-grade"), QStringLiteral("N"), QStringLiteral("最高职级")),
                                         TCliOption::Number(QStringLiteral("--start-sal"), QStringLiteral("X"), QStringLiteral("最低职级薪酬中位值")),
                                         TCliOption::Number(QStringLiteral("--end-sal"), QStringLiteral("X"), QStringLiteral("最高职级薪酬中位值")),
                                         TCliOption::Integer(QStringLiteral("--levels"), QStringLiteral("N"), QStringLiteral("薪酬档位")),
                                         TCliOption::Integer(QStringLiteral("--center"), QStringLiteral("N"), QStringLiteral("档位中位")),
                                         TCliOption::Number(QStringLiteral("--ratio"), QStringLiteral("Q"), QStringLiteral("薪酬比例(档位比率)")),
                                         TCliOption::Choice(QStringLiteral("--curve"), WordsAndCodes(kCurves), QStringLiteral("曲线模型：linear 直线，exp 指数")),
                                         TCliOption::Choice(QStringLiteral("--round-type"), WordsAndCodes(kRoundTypes),
                                                            QStringLiteral("取整方式：down 向下，half 四舍五入，up 向上")),
                                         TCliOption::Integer(QStringLiteral("--round-digits"), QStringLiteral("N"), QStringLiteral("取整位数(个位开始)"))}});
const TCliRegistrar importStd({.Name = QStringLiteral("import-std"),
                               .Usage = QStringLiteral("import-std FILE [--sheet NAME] 导入薪酬标准文件（CSV、.xlsx、.xls）"),
                               .Run = CmdImportStd,
                               .ActsOnProject = true,
                               .Positionals = {{.Name = QStringLiteral("FILE"),
                                                .Help = QStringLiteral("要导入的文件"),
                                                .Extensions = {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("xls")}}},
                               .Options = {TCliOption::Text(QStringLiteral("--sheet"), QStringLiteral("NAME"), QStringLiteral("工作簿中要导入的工作表（默认第一个）"))}});
const TCliRegistrar showStd({.Name = QStringLiteral("show-std"),
                             .Usage = QStringLiteral("show-std [--header]           打印薪酬标准，每个职级一行 CSV"),
                             .Run = CmdShowStd,
                             .ActsOnProject = true,
                             .Options = {TCliOption::Flag(QStringLiteral("--header"), QStringLiteral("先打印一行列标题（导入时读的格式）"))}});
} // namespace
