// The salary standard commands: calculate, import and print the stored standard.
#include "cli/CliApp.h"

#include "core/UDMSys.h"
#include "platform/IUiServices.h"
#include "salary_standard/SalStdText.h"

namespace {
// Arguments left over are most likely mistyped options; running on without them would compute
// something the user did not ask for.
bool RejectLeftovers(TCliContext& ctx) {
  if (ctx.Args.isEmpty()) return false;
  ctx.Err(QStringLiteral("无法识别的参数: ") + ctx.Args.join(' '));
  return true;
}

// Maps a word option onto the code the project column stores; numbers are passed on as typed.
bool TakeChoice(TCliContext& ctx, const QString& option, const QList<QPair<QString, QString>>& words, QString* target) {
  QString value;
  if (!ctx.TakeOption(option, &value)) return true;
  for (const auto& w : words)
    if (value.compare(w.first, Qt::CaseInsensitive) == 0 || value == w.second) {
      *target = w.second;
      return true;
    }
  QStringList allowed;
  for (const auto& w : words) allowed << w.first;
  ctx.Err(QStringLiteral("%1 的值无效: %2（可用 %3）").arg(option, value, allowed.join(QStringLiteral("、"))));
  return false;
}

int CmdCalcStd(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  TDMSys::TSalStdCalcInput input = ctx.DM.ReadSalStdCalcInput();
  bool given = false;
  const QList<QPair<QString, QString TDMSys::TSalStdCalcInput::*>> plain = {
      {QStringLiteral("--start-grade"), &TDMSys::TSalStdCalcInput::StartGrade},
      {QStringLiteral("--end-grade"), &TDMSys::TSalStdCalcInput::EndGrade},
      {QStringLiteral("--start-sal"), &TDMSys::TSalStdCalcInput::StartGradeSal},
      {QStringLiteral("--end-sal"), &TDMSys::TSalStdCalcInput::EndGradeSal},
      {QStringLiteral("--levels"), &TDMSys::TSalStdCalcInput::Levels},
      {QStringLiteral("--center"), &TDMSys::TSalStdCalcInput::CenterLevel},
      {QStringLiteral("--ratio"), &TDMSys::TSalStdCalcInput::LevelRatio},
      {QStringLiteral("--round-digits"), &TDMSys::TSalStdCalcInput::RoundDigits},
  };
  bool levelsGiven = false, centerGiven = false;
  for (const auto& [option, member] : plain) {
    QString value;
    if (!ctx.TakeOption(option, &value)) continue;
    input.*member = value;
    given = true;
    levelsGiven |= option == QLatin1String("--levels");
    centerGiven |= option == QLatin1String("--center");
  }
  const TDMSys::TSalStdCalcInput before = input;
  if (!TakeChoice(ctx, QStringLiteral("--curve"), {{QStringLiteral("linear"), QStringLiteral("1")}, {QStringLiteral("exp"), QStringLiteral("2")}},
                  &input.CurveModel) ||
      !TakeChoice(ctx, QStringLiteral("--round-type"),
                  {{QStringLiteral("down"), QStringLiteral("1")}, {QStringLiteral("half"), QStringLiteral("2")}, {QStringLiteral("up"), QStringLiteral("3")}},
                  &input.RoundType))
    return 1;
  given |= input.CurveModel != before.CurveModel || input.RoundType != before.RoundType;
  if (RejectLeftovers(ctx)) return 1;
  // a new step count moves the centre step with it, as the project window does
  qint64 levels = 0;
  if (levelsGiven && !centerGiven && TSalStdText::TryParseInt(input.Levels, &levels)) input.CenterLevel = QString::number((levels + 1) / 2);

  if (!given) {
    // nothing to change: the project row is used exactly as stored
    const quint8 code = ctx.DM.CalcSalStd();
    ctx.DM.UI()->ShowInfo(TDMSys::SalStdCalcMessage(code));
    return code;
  }
  const int code = ctx.DM.SalaryStdCalc(input);
  return code < 0 ? 1 : code;
}

int CmdImportStd(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const QString file = ctx.TakePositional();
  if (file.isEmpty()) {
    ctx.Err(QStringLiteral("缺少要导入的文件 FILE"));
    return 1;
  }
  if (RejectLeftovers(ctx)) return 1;
  const int code = ctx.DM.SalaryStdImport(file);
  return code < 0 ? 1 : code;
}

int CmdShowStd(TCliContext& ctx) {
  if (!ctx.RequireProject()) return 1;
  const bool header = ctx.TakeFlag(QStringLiteral("--header"));
  if (RejectLeftovers(ctx)) return 1;
  ctx.DM.LoadSalStdData();
  const int levels = ctx.DM.GetSalStdLevels();
  TDataSet& ds = ctx.DM.FDQrySalaryStd;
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
  qint64 grade = 0;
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
    if (k >= 1 && k <= levels && !salary.IsNull()) line[int(k - 1)] = TSalStdText::FloatToStr(salary.AsFloat());
  }
  flush();
  ds.First();
  return 0;
}

const TCliRegistrar calcStd({QStringLiteral("calc-std"),
                             QStringLiteral("calc-std [--start-grade N] [--end-grade N] [--start-sal X] [--end-sal X] [--levels N] [--center N]\n"
                                            "           [--ratio Q] [--curve linear|exp] [--round-type down|half|up] [--round-digits N]\n"
                                            "                                按项目参数计算薪酬标准；给出的参数先写入项目，只给 --levels 时中位档取 (N+1)/2"),
                             true, CmdCalcStd});
const TCliRegistrar importStd({QStringLiteral("import-std"), QStringLiteral("import-std FILE               导入薪酬标准 CSV 文件"), true, CmdImportStd});
const TCliRegistrar showStd({QStringLiteral("show-std"), QStringLiteral("show-std [--header]           打印薪酬标准，每个职级一行 CSV"), true, CmdShowStd});
} // namespace
