// Salary standard: the calculation from the project's parameters, the data set every window of
// the subsystem reads, the calculation dialog's inputs and the curve chart's data.
#include "core/ControlsDetached.h"
#include "core/Exceptions.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/IUiServices.h"
#include "salary_standard/SalStdText.h"

#include <algorithm>
#include <cmath>

namespace {
const qint64 kMaxStandardAmounts = 1000000;

// The parameters of one calculation after normalisation; never written back to the project row.
struct TSalStdParams {
  qint64 StartGrade = 0;
  qint64 EndGrade = 0;
  double StartSal = 0;
  double EndSal = 0;
  qint64 Levels = 0;
  qint64 CenterLevel = 0;
  double Ratio = 0;
  qint64 CurveModel = 0;
  int RoundType = 2;
  int RoundDigits = 1;
};

// One control of the calculation dialog and the project column it stands for.
struct TCalcInputField {
  const char* Column;
  const char* Label;
  bool Integer;
  QString TDMSys::TSalStdCalcInput::*Member;
};

const TCalcInputField kCalcInputFields[] = {
    {"levels", "薪酬档位", true, &TDMSys::TSalStdCalcInput::Levels},
    {"center_level", "档位中位", true, &TDMSys::TSalStdCalcInput::CenterLevel},
    {"start_grade", "最低职级", true, &TDMSys::TSalStdCalcInput::StartGrade},
    {"end_grade", "最高职级", true, &TDMSys::TSalStdCalcInput::EndGrade},
    {"start_grade_sal", "最低职级薪酬中位值", false, &TDMSys::TSalStdCalcInput::StartGradeSal},
    {"end_grade_sal", "最高职级薪酬中位值", false, &TDMSys::TSalStdCalcInput::EndGradeSal},
    {"curve_model", "曲线模型", true, &TDMSys::TSalStdCalcInput::CurveModel},
    {"level_ratio", "薪酬比例(档位比率)", false, &TDMSys::TSalStdCalcInput::LevelRatio},
    {"round_type", "取整方式", true, &TDMSys::TSalStdCalcInput::RoundType},
    {"round_digits", "取整位数(个位开始)", true, &TDMSys::TSalStdCalcInput::RoundDigits},
};

// The dialog's texts as the values the project columns store (NULL for an empty text), or the
// message naming the first text that is not a number of its kind.
bool ParseCalcInput(const TDMSys::TSalStdCalcInput& input, QVariantList* values, QString* error) {
  values->clear();
  for (const TCalcInputField& f : kCalcInputFields) {
    const QString text = TSalStdText::Trim(input.*f.Member);
    if (text.isEmpty()) {
      values->append(QVariant());
      continue;
    }
    if (f.Integer) {
      qint64 v = 0;
      if (!TSalStdText::TryParseInt(text, &v)) {
        *error = QStringLiteral("%1的值「%2」不是有效的整数，请修改后再试！").arg(QString::fromUtf8(f.Label), text);
        return false;
      }
      values->append(QVariant(qlonglong(v)));
    } else {
      double v = 0;
      if (!TSalStdText::TryParseFloat(text, &v)) {
        *error = QStringLiteral("%1的值「%2」不是有效的数字，请修改后再试！").arg(QString::fromUtf8(f.Label), text);
        return false;
      }
      values->append(QVariant(v));
    }
  }
  return true;
}

double MidPoint(const TSalStdParams& p, qint64 grade) {
  if (p.EndGrade == p.StartGrade) return p.StartSal;
  // A × (B / A) can miss B by a rounding error, which round-up or round-down would then show
  if (grade == p.EndGrade) return p.EndSal;
  const double t = double(grade - p.StartGrade) / double(p.EndGrade - p.StartGrade);
  if (p.CurveModel == 1) return p.StartSal + t * (p.EndSal - p.StartSal);
  return p.StartSal * std::pow(p.EndSal / p.StartSal, t);
}

double RawStepAmount(const TSalStdParams& p, double mid, qint64 level) {
  return std::pow(p.Ratio, double(level - p.CenterLevel)) * mid;
}

// Mid-points lie between the two anchors under both models and the steps grow with the ratio,
// so the largest amount is the larger anchor at the top step: if that is finite, all are.
bool AmountsStayFinite(const TSalStdParams& p) {
  const double top = RawStepAmount(p, std::max(p.StartSal, p.EndSal), p.Levels);
  if (!std::isfinite(top)) return false;
  return p.CurveModel == 1 || p.EndGrade == p.StartGrade || std::isfinite(p.EndSal / p.StartSal);
}
} // namespace

double TDMSys::RoundSalary(int RoundType, int Digits, double Amount) {
  // past 10^307 the unit itself would overflow; no salary gets near that
  const int d = std::clamp(Digits, 1, 308);
  const double u = std::pow(10.0, d - 1);
  const double q = Amount / u;
  switch (RoundType) {
  case 1:
    return std::floor(q) * u;
  case 3:
    return std::ceil(q) * u; // no tolerance: 24200.000000000004 goes up to the next unit
  default:
    return std::trunc(q + 0.5) * u; // rounds half up, as the salary tables expect
  }
}

void TDMSys::LoadSalStdData() {
  qint64 key = 0;
  if (!TryProjectKey(&key)) {
    FDQrySalaryStd.Close(); // no project: every reader sees an unloaded standard
    return;
  }
  RunSQL(&FDQrySalaryStd,
         QStringLiteral("Select * From tavro_salarystd Where project_id=") + QString::number(key) + QStringLiteral(" Order By sal_grade,sal_level"),
         true);
}

quint8 TDMSys::CalcSalStd() {
  if (!FDQryProject.Active()) return 1;
  if (ProjectID.isEmpty()) return 1;
  qint64 key = 0;
  if (!TryProjectKey(&key)) return 1;
  if (FDQryProject.State() == TDataSetState::dsInsert) return 1;
  if (FDQryProject.State() == TDataSetState::dsEdit) FDQryProject.Post(); // pending edits are what the user sees
  if (FDQryProject.IsEmpty()) return 1;

  TSalStdParams p;
  p.StartGrade = FDQryProject.FieldByName(QStringLiteral("start_grade")).AsInteger();
  p.EndGrade = FDQryProject.FieldByName(QStringLiteral("end_grade")).AsInteger();
  p.StartSal = FDQryProject.FieldByName(QStringLiteral("start_grade_sal")).AsFloat();
  p.EndSal = FDQryProject.FieldByName(QStringLiteral("end_grade_sal")).AsFloat();
  p.Levels = FDQryProject.FieldByName(QStringLiteral("levels")).AsInteger();
  p.CenterLevel = FDQryProject.FieldByName(QStringLiteral("center_level")).AsInteger();
  p.Ratio = FDQryProject.FieldByName(QStringLiteral("level_ratio")).AsFloat();
  p.CurveModel = FDQryProject.FieldByName(QStringLiteral("curve_model")).AsInteger();
  const TField roundType = FDQryProject.FieldByName(QStringLiteral("round_type"));
  const TField roundDigits = FDQryProject.FieldByName(QStringLiteral("round_digits"));
  p.RoundType = roundType.IsNull() ? 2 : int(std::clamp<qint64>(roundType.AsInteger(), -1, 4));
  p.RoundDigits = roundDigits.IsNull() ? 1 : int(std::clamp<qint64>(roundDigits.AsInteger(), 0, 1000));

  if (p.StartGrade < 1 || p.EndGrade < p.StartGrade) return 1;
  if (p.Levels < 1) p.Levels = 5;
  if (p.CenterLevel < 1 || p.CenterLevel > p.Levels) p.CenterLevel = (p.Levels + 1) / 2;
  if (!(p.Ratio > 1)) p.Ratio = 1.1;
  if (p.CurveModel != 1 && p.CurveModel != 2) p.CurveModel = 2;
  if (!(p.StartSal > 0) || !(p.EndSal > 0)) return 2;
  // a table of more than a million amounts is no salary standard but a mistyped grade or step
  // count; it would run for hours and fill the disk, so it is refused before anything is written
  const qint64 grades = p.EndGrade - p.StartGrade + 1;
  if (p.Levels > kMaxStandardAmounts || grades > kMaxStandardAmounts / p.Levels) return 2;
  // anchors or a ratio so large that amounts overflow cannot be written as numbers
  if (!AmountsStayFinite(p)) return 2;

  auto progress = UI()->ShowProgress();
  progress->SetTitle(QStringLiteral("正在计算薪酬标准... ..."));
  progress->SetInfo(QStringLiteral("正在处理第 ") + QString::number(p.StartGrade) + QStringLiteral(" 级... ..."));
  progress->SetRange(int(p.StartGrade), int(p.EndGrade));
  progress->SetPosition(int(p.StartGrade));
  UI()->ProcessMessages();

  const QString pid = QString::number(key);
  try {
    // inside a caller's transaction a savepoint, so a failure still takes back the delete
    TTransactionScope transaction(FDConn, QStringLiteral("calc_sal_std"));
    RunSQL(&FDQryTemp, QStringLiteral("Delete From tavro_salarystd Where project_id=") + pid, false);
    for (qint64 g = p.StartGrade; g <= p.EndGrade; ++g) {
      const double mid = MidPoint(p, g);
      for (qint64 k = 1; k <= p.Levels; ++k) {
        const double amount = RoundSalary(p.RoundType, p.RoundDigits, RawStepAmount(p, mid, k));
        if (!std::isfinite(amount)) throw Exception(QStringLiteral("第 %1 级第 %2 档金额无法计算").arg(g).arg(k));
        RunSQL(&FDQryTemp,
               QStringLiteral("Insert Into tavro_salarystd(project_id,sal_grade,sal_level,salary) Values(") + pid + ',' +
                   QString::number(g) + ',' + QString::number(k) + ',' + QString::number(amount, 'f', 0) + ')',
               false);
      }
      progress->SetInfo(QStringLiteral("正在处理第 ") + QString::number(g) + QStringLiteral(" 级... ..."));
      progress->StepIt();
      UI()->ProcessMessages();
    }
    transaction.Commit();
  } catch (const std::exception& e) {
    // the scope has taken the statements back by the time the failure is logged
    Logger.LogException(&e, QStringLiteral("计算薪酬标准"));
    return 3;
  }
  progress.reset();
  LoadSalStdData();
  return 0;
}

QString TDMSys::SalStdCalcMessage(int Code) {
  switch (Code) {
  case 0:
    return QStringLiteral("薪酬标准计算完成！");
  case 1:
    return QStringLiteral("没有可用的职级区间，请先在职位评估中计算职级！");
  case 2:
    return QStringLiteral("计算参数不完整或不合法，请检查起止薪酬、档位、比率和取整设置！");
  case 3:
    return QStringLiteral("薪酬标准写入失败，请查看日志！");
  default:
    return QStringLiteral("薪酬标准计算失败！");
  }
}

TDMSys::TSalStdCalcInput TDMSys::ReadSalStdCalcInput() {
  TSalStdCalcInput input;
  if (!FDQryProject.Active() || FDQryProject.IsEmpty()) return input;
  for (const TCalcInputField& f : kCalcInputFields) input.*f.Member = FDQryProject.FieldByName(QString::fromUtf8(f.Column)).AsString();
  return input;
}

namespace {
// Writes the parsed inputs into the current project row and posts it; on failure the edit is
// cancelled so no half-written row stays pending.
void WriteCalcInput(TDataSet& project, const QVariantList& values) {
  try {
    project.Edit();
    for (int i = 0; i < values.size(); ++i) project.FieldByName(QString::fromUtf8(kCalcInputFields[i].Column)).SetValue(values[i]);
    project.Post();
  } catch (...) {
    if (project.State() == TDataSetState::dsEdit) project.Cancel();
    throw;
  }
}
} // namespace

bool TDMSys::SaveSalStdCalcInput(const TSalStdCalcInput& Input) {
  QVariantList values;
  QString error;
  if (!ParseCalcInput(Input, &values, &error)) {
    UI()->ShowWarning(error);
    return false;
  }
  if (!FDQryProject.Active() || FDQryProject.IsEmpty()) return false;
  WriteCalcInput(FDQryProject, values);
  return true;
}

int TDMSys::SalaryStdCalc(const TSalStdCalcInput& Input) {
  QVariantList values;
  QString error;
  if (!ParseCalcInput(Input, &values, &error)) {
    UI()->ShowWarning(error);
    return -1;
  }
  if (!UI()->AskYesNo(QStringLiteral("计算薪酬标准将重新生成所有职级档位金额，原有金额会被覆盖，是否继续？"))) return -1;
  // the parameters and the standard computed from them are stored together: a run cut off half
  // way never leaves new parameters beside the old standard
  quint8 code;
  {
    TTransactionScope transaction(FDConn, QStringLiteral("sal_std_calc"));
    // confirmed: only now do the typed values become the project's parameters
    if (FDQryProject.Active() && !FDQryProject.IsEmpty() && !ProjectID.isEmpty() && FDQryProject.State() != TDataSetState::dsInsert)
      WriteCalcInput(FDQryProject, values);
    code = CalcSalStd(); // a failed calculation took back its own part; the parameters stay saved
    // after a full disk the engine has ended the transaction itself: nothing to store, code 3 says so
    if (code == 3 && !transaction.Nested() && !FDConn.InTransaction()) {
      transaction.Rollback();
    } else {
      try {
        transaction.Commit();
      } catch (...) {
        transaction.Rollback();
        LoadSalStdData(); // the grid shows what the database holds
        throw;
      }
    }
  }
  UI()->ShowInfo(SalStdCalcMessage(code));
  return code;
}

QList<TDMSys::TSalStdGradeBand> TDMSys::SalStdCurveBands() {
  QList<TSalStdGradeBand> bands;
  if (!FDQrySalaryStd.Active() || FDQrySalaryStd.IsEmpty()) return bands;
  qint64 levels = 0, center = 0;
  if (FDQryProject.Active() && !FDQryProject.IsEmpty()) {
    levels = FDQryProject.FieldByName(QStringLiteral("levels")).AsInteger();
    center = FDQryProject.FieldByName(QStringLiteral("center_level")).AsInteger();
  }
  if (levels < 1) levels = 5;
  if (center < 1 || center > levels) center = (levels + 1) / 2;

  const int gradeField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_grade"));
  const int levelField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_level"));
  const int salaryField = FDQrySalaryStd.FieldIndex(QStringLiteral("salary"));
  bool open = false, centreSeen = false;
  TSalStdGradeBand band;
  auto emitBand = [&]() {
    if (!centreSeen) band.Mid = (band.Min + band.Max) / 2;
    bands.append(band);
  };
  TControlsDetached detached(FDQrySalaryStd);
  try {
    for (FDQrySalaryStd.First(); !FDQrySalaryStd.Eof(); FDQrySalaryStd.Next()) {
      const int grade = int(FDQrySalaryStd.Fields(gradeField).AsInteger());
      const qint64 level = FDQrySalaryStd.Fields(levelField).AsInteger();
      const double amount = FDQrySalaryStd.Fields(salaryField).AsFloat(); // NULL counts as 0
      if (open && grade == band.Grade) {
        band.Min = std::min(band.Min, amount);
        band.Max = std::max(band.Max, amount);
      } else {
        if (open) emitBand();
        open = true;
        centreSeen = false;
        band = {grade, amount, amount, amount};
      }
      if (level == center) {
        band.Mid = amount;
        centreSeen = true;
      }
    }
    if (open) emitBand();
  } catch (...) {
    FDQrySalaryStd.First();
    throw;
  }
  FDQrySalaryStd.First();
  return bands;
}
