// Step placement: every matched employee of the project put on one pay step of his grade.
#include "core/ControlsDetached.h"
#include "core/Exceptions.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "placement/PlacementText.h"
#include "platform/IProgress.h"
#include "platform/IUiServices.h"

#include <cmath>
#include <vector>

namespace {
const QString kCaption = QStringLiteral("提示");

// A levels value below 1 counts as five steps, so a project with 0 gets steps 1 to 5 and one with
// 8 gets steps 1 to 8.
int ProjectLevels(TDataSet& project) {
  const qint64 levels = project.FieldByName(QStringLiteral("levels")).AsInteger();
  return levels < 1 ? 5 : int(levels);
}
} // namespace

// Rule numbers 1 to 3 are the only ones with a name; any other gives an empty text, which the
// start-of-run log line then shows beside the number.
QString TDMSys::CalcRuleName(int RuleID) {
  switch (RuleID) {
  case 1: return QStringLiteral("就近向上靠档");
  case 2: return QStringLiteral("就近靠档");
  case 3: return QStringLiteral("就近向下靠档");
  default: return QString();
  }
}

// The rule check comes first and has already told the user why when it returns 0. A failure in the
// write step is logged and shown, and gives 0 placed. Otherwise the count of placed rows is
// returned after the skipped rows are logged and reported.
int TDMSys::CalcStaffSal(IProgress* AProgress) {
  int candidates = 0;
  const int rule = CheckCalcStaffSal(&candidates);
  if (rule == 0) return 0;
  Logger.Separator();
  Logger.InfoFmt(QStringLiteral("开始计算靠档薪酬：规则=%s(%d)，候选 %d 条"), CalcRuleName(rule), rule, candidates);

  // the caller's bar and label, or the shared progress window for the length of the run
  std::unique_ptr<IProgress> window;
  // A window opened here belongs to the unique_ptr, so it stays up only until this method returns.
  IProgress* progress = AProgress;
  if (!progress) {
    window = UI()->ShowProgress();
    progress = window.get();
    progress->SetTitle(QStringLiteral("正在计算靠档薪酬... ..."));
  }
  progress->SetInfo(QStringLiteral("共 ") + QString::number(candidates) + QStringLiteral(" 条待计算"));
  progress->SetRange(0, candidates);
  progress->SetPosition(0);
  UI()->ProcessMessages();

  // The write step fills this list, and both the log loop and the report read it after the run.
  TCalcSkipRowArray skips;
  int placed = 0;
  try {
    placed = WriteStaffPlacement(rule, progress, skips);
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("计算靠档薪酬"));
    UI()->MessageBox(QStringLiteral("计算靠档薪酬时出错，已整体回滚，薪酬数据未被修改：\r\n\r\n") + ExceptionMessage(e), QStringLiteral("计算失败"),
                     TMsgIcon::Error, TMsgButtons::Ok);
    return 0;
  }
  Logger.InfoFmt(QStringLiteral("靠档计算完成：成功 %d 条，跳过 %d 条"), placed, int(skips.size()));
  for (const TCalcSkipRow& s : skips) Logger.WarnFmt(QStringLiteral("跳过（职级薪酬标准不可用）：%s(%d级)"), s.StaffName, s.Grade);
  ReportStaffPlacement(placed, skips);
  return placed;
}

int TDMSys::CheckCalcStaffSal(int* Candidates) {
  *Candidates = 0;
  // A project still being inserted has no saved key for the salary rows to point at, so the run is
  // refused. A pending edit is posted instead, so the run works on the stored project.
  if (FDQryProject.State() == TDataSetState::dsInsert) {
    UI()->MessageBox(QStringLiteral("项目还没有保存，无法计算靠档薪酬。"), kCaption, TMsgIcon::Information, TMsgButtons::Ok);
    return 0;
  }
  if (FDQryProject.State() == TDataSetState::dsEdit) FDQryProject.Post();
  const int rule = CurrentCalcRule();
  if (rule < 1 || rule > 3) {
    UI()->MessageBox(QStringLiteral("还没有选择套档规则。\r\n\r\n请先在「计算规则」里选一种靠档方式。"), kCaption, TMsgIcon::Warning, TMsgButtons::Ok);
    return 0;
  }
  // The candidates are rows with a matched position and a compute_salary. Rows whose grade is
  // below 1 are counted here too, although the loader drops them later.
  RunSQL(&FDQryTemp,
         QStringLiteral("Select Count(*) As intN From `tavro_salary` S Inner Join `tavro_positions` P On P.id = S.position_id Where S.project_id=") +
             ProjectKey() + "   And S.compute_salary Is Not Null",
         true);
  *Candidates = int(FDQryTemp.FieldByName(QStringLiteral("intN")).AsInteger());
  if (*Candidates == 0) {
    UI()->MessageBox(QStringLiteral("没有可计算的行。\r\n\r\n计算需要同时满足：已导入员工薪酬、已匹配岗位、入档薪酬有值。"), kCaption, TMsgIcon::Information,
                     TMsgButtons::Ok);
    return 0;
  }
  return rule;
}

// The old placements are cleared, the rows loaded and placed, then the transaction is committed.
// An exception from any step skips Commit, so the clearing is not kept on its own.
int TDMSys::WriteStaffPlacement(int Rule, IProgress* AProgress, TCalcSkipRowArray& Skips) {
  // inside a caller's transaction the run is a savepoint, so a failure still takes back only its own part
  TTransactionScope transaction(FDConn, QStringLiteral("calc_staff_sal"), QStringLiteral("计算靠档薪酬：回滚"));
  // every matched row loses its earlier placement, also rows that will not be placed again
  RunSQL(&FDQryTemp,
         QStringLiteral("Update `tavro_salary` Set sal_level=NULL,result_salary=NULL Where project_id=") + ProjectKey() + "   And position_id Is Not Null",
         false);
  TCalcStaffRowArray rows;
  LoadCalcStaffRows(rows);
  const int placed = PlaceStaffRows(rows, Rule, AProgress, Skips);
  transaction.Commit();
  return placed;
}

void TDMSys::ReportStaffPlacement(int Placed, const TCalcSkipRowArray& Skips) {
  if (Skips.empty()) return;
  if (Placed >= 1)
    UI()->MessageBox(BuildSkipReport(Placed, Skips), QStringLiteral("部分员工被跳过"), TMsgIcon::Warning, TMsgButtons::Ok);
  else
    UI()->MessageBox(BuildSkipReport(Placed, Skips), QStringLiteral("全部跳过"), TMsgIcon::Error, TMsgButtons::Ok);
}

// This query replaces whatever the staff data set held before. Rows come in id order, so the
// placement statements run in that order.
int TDMSys::LoadCalcStaffRows(TCalcStaffRowArray& Rows) {
  Rows.clear();
  RunSQL(&FDQrySalary,
         QStringLiteral("Select S.id As intId,S.staff_name As strName,       S.compute_salary As dblCompute,P.sal_grade As intGrade  From `tavro_salary` S "
                        "Inner Join `tavro_positions` P On P.id = S.position_id Where S.project_id=") +
             ProjectKey() + "   And S.position_id Is Not Null" + "   And S.compute_salary Is Not Null" + " Order By S.id",
         true);
  Rows.reserve(size_t(FDQrySalary.RecordCount()));
  const int fId = FDQrySalary.FieldIndex(QStringLiteral("intId"));
  const int fName = FDQrySalary.FieldIndex(QStringLiteral("strName"));
  const int fCompute = FDQrySalary.FieldIndex(QStringLiteral("dblCompute"));
  const int fGrade = FDQrySalary.FieldIndex(QStringLiteral("intGrade"));
  // the grid bound to the staff data set is brought up to date once when the walk is over, not
  // moved along a hundred thousand rows
  TControlsDetached detached(FDQrySalary);
  for (FDQrySalary.First(); !FDQrySalary.Eof(); FDQrySalary.Next()) {
    TField grade = FDQrySalary.Fields(fGrade);
    // a position without a grade of at least 1 gives nothing to place on, and no skip either
    if (grade.IsNull() || grade.AsInteger() < 1) continue;
    TCalcStaffRow row;
    row.Id = int(FDQrySalary.Fields(fId).AsInteger());
    row.Grade = int(grade.AsInteger());
    row.StaffName = FDQrySalary.Fields(fName).AsString();
    row.Compute = FDQrySalary.Fields(fCompute).AsFloat();
    Rows.push_back(row);
  }
  return int(Rows.size());
}

// Only steps 1 to Levels of the grade are read, in step order. Fewer rows than Levels are
// accepted, so a grade with only 3 stored steps gives 3 amounts.
TDMSys::TDoubleArray TDMSys::LoadGradeAmounts(int Grade, int Levels) {
  const int levels = Levels < 1 ? 5 : Levels;
  RunSQL(&FDQryTmpSec,
         QStringLiteral("Select salary From `tavro_salarystd` Where project_id=") + ProjectKey() +
             "   And sal_grade=" + QString::number(Grade) + "   And sal_level >= 1" + "   And sal_level <= " + QString::number(levels) +
             " Order By sal_level",
         true);
  TDoubleArray amounts;
  for (FDQryTmpSec.First(); !FDQryTmpSec.Eof(); FDQryTmpSec.Next()) {
    TField salary = FDQryTmpSec.FieldByName(QStringLiteral("salary"));
    // a missing amount or one that does not rise makes the whole grade unusable
    if (salary.IsNull()) return {};
    const double amount = salary.AsFloat();
    // For example, 3000, 3200, 3200 gives an empty array, and every employee of that grade is then
    // skipped.
    if (!amounts.empty() && !(amount > amounts.back())) return {};
    amounts.push_back(amount);
  }
  return amounts;
}

// Amounts hold steps 1 to n in rising order, and the result is a step number from 1 to n. It is 0
// only when there are no amounts or the rule is unknown. In the examples below the amounts are
// 3000, 3200 and 3400.
int TDMSys::PickStepLevel(const TDoubleArray& Amounts, int Rule, double X) {
  const int n = int(Amounts.size());
  if (n == 0) return 0;
  switch (Rule) {
  // Rule 1 takes the first step at or above X, or the top step when X is higher than all of them.
  // X=3100 gives 2, and X=3500 gives 3.
  case 1:
    for (int k = 1; k <= n; ++k)
      if (X <= Amounts[size_t(k - 1)]) return k;
    return n;
  // Rule 2 takes the nearest step. X=3100 is 100 from both 3000 and 3200, so it gives step 1.
  case 2: {
    int k = 1;
    double d = std::fabs(Amounts[0] - X);
    for (int j = 2; j <= n; ++j) {
      const double dj = std::fabs(Amounts[size_t(j - 1)] - X);
      if (dj < d) { // equal distances keep the lower step
        k = j;
        d = dj;
      }
    }
    return k;
  }
  // Rule 3 takes the highest step at or below X, or step 1 when X is below all of them. X=3450
  // gives 3, and X=2900 gives 1.
  case 3: {
    int k = 0;
    for (int j = 1; j <= n; ++j)
      if (Amounts[size_t(j - 1)] <= X) k = j;
    return k == 0 ? 1 : k;
  }
  default:
    return 0;
  }
}

// Each grade's amounts are loaded once and found again by a linear search of the cache.
// amountTexts[g] always belongs to cache[g], because both are pushed together. A grade with no
// usable amounts sends each of its rows to Skips.
int TDMSys::PlaceStaffRows(const TCalcStaffRowArray& Rows, int Rule, IProgress* AProgress, TCalcSkipRowArray& Skips) {
  const int levels = ProjectLevels(FDQryProject);
  Skips.clear();
  TCalcGradeCacheArray cache;
  // beside the cache, each grade's amounts as the statement writes them, formatted once per run
  std::vector<QStringList> amountTexts;
  int placed = 0;
  const int total = int(Rows.size());
  const QString totalText = QString::number(total);
  static const QString head = QStringLiteral("Update `tavro_salary` Set sal_level=");
  for (int i = 0; i < total; ++i) {
    const TCalcStaffRow& row = Rows[size_t(i)];
    size_t g = 0;
    while (g < cache.size() && cache[g].Grade != row.Grade) ++g;
    if (g == cache.size()) {
      cache.push_back({row.Grade, LoadGradeAmounts(row.Grade, levels)});
      QStringList texts;
      for (double amount : cache.back().Amounts) texts << TPlacementText::Fixed2(amount);
      amountTexts.push_back(texts);
    }
    const TCalcGradeCache& grade = cache[g];
    const int step = grade.Amounts.empty() ? 0 : PickStepLevel(grade.Amounts, Rule, row.Compute);
    if (step != 0) {
      QString sql;
      sql.reserve(head.size() + 64);
      sql += head;
      sql += QString::number(step);
      sql += QLatin1String(",result_salary=");
      // The step runs from 1 to the number of amounts, so step - 1 always indexes that grade's
      // formatted texts.
      sql += amountTexts[g][step - 1];
      sql += QLatin1String(" Where id=");
      sql += QString::number(row.Id);
      RunSQL(&FDQryTemp, sql, false);
      ++placed;
    } else {
      Skips.push_back({row.Grade, row.StaffName});
    }
    // The bar moves on every row, while the count text is rewritten only when ProgressTextDue
    // allows it.
    if (AProgress) {
      AProgress->SetPosition(i + 1);
      if (ProgressTextDue(i + 1, total))
        AProgress->SetInfo(QStringLiteral("已处理 ") + QString::number(i + 1) + QStringLiteral(" / ") + totalText + QStringLiteral(" 条"));
    }
    // Messages are handled after every row, so the window keeps repainting during a long run.
    UI()->ProcessMessages();
  }
  return placed;
}

// Placed decides whether the text opens with a partial-success line or an all-skipped line.
QString TDMSys::BuildSkipReport(int Placed, const TCalcSkipRowArray& Skips) {
  const int skipped = int(Skips.size());
  QString text = Placed >= 1 ? QStringLiteral("计算完成：成功 %1 条，跳过 %2 条。").arg(Placed).arg(skipped)
                             : QStringLiteral("没有一条计算成功，共 %1 条被跳过。").arg(skipped);
  text += QStringLiteral("\r\n\r\n跳过原因：这些员工所在职级的薪酬标准缺失，或金额没有随档位递增。\r\n\r\n按职级汇总：");
  // groups in the order their grade first occurs, names in skip order
  QList<int> grades;
  QList<QStringList> names;
  for (const TCalcSkipRow& s : Skips) {
    qsizetype g = grades.indexOf(s.Grade);
    if (g < 0) {
      grades << s.Grade;
      names << QStringList();
      g = grades.size() - 1;
    }
    names[g] << s.StaffName;
  }
  for (qsizetype g = 0; g < grades.size(); ++g) {
    const QStringList& group = names[g];
    // Only the first five names of a grade are listed. Seven skipped names give five names and
    // then "等 7 人", which counts the whole group.
    text += QStringLiteral("\r\n  ") + QString::number(grades[g]) + QStringLiteral("级：") + group.mid(0, 5).join(QStringLiteral("、"));
    if (group.size() > 5) text += QStringLiteral(" 等 %1 人").arg(group.size());
  }
  text += QStringLiteral("\r\n\r\n请补齐上述职级的薪酬标准后重新计算。");
  return text;
}
