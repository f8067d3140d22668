// Salary standard grid: one row per grade and one column per step, filled from the loaded data
// set, and the checked save of the amounts typed into it.
#include "core/FormatText.h"
#include "core/IStringGrid.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/IUiServices.h"
#include "salary_standard/SalStdText.h"

#include <cmath>
#include <vector>

namespace {
// One accepted grid row: the grade and its amounts, step k at index k - 1.
struct TSalStdGridRow {
  int Grade = 0;
  std::vector<double> Salary;
};

// Walks the data set with its bound controls quiet and leaves it on the first record, also when
// the walk fails.
template <typename F> void WalkDataSet(TDataSet& ds, F&& visit) {
  ds.DisableControls();
  try {
    for (ds.First(); !ds.Eof(); ds.Next()) visit();
  } catch (...) {
    ds.First();
    ds.EnableControls();
    throw;
  }
  ds.First();
  ds.EnableControls();
}

QString Fmt(const QString& format, const QVariantList& args) { return FormatText(format, args); }
} // namespace

int TDMSys::GetSalStdLevels() {
  if (!FDQryProject.Active() || FDQryProject.IsEmpty()) return 5;
  const qint64 levels = FDQryProject.FieldByName(QStringLiteral("levels")).AsInteger();
  return levels < 1 ? 5 : int(std::min<qint64>(levels, 1000));
}

QStringList TDMSys::SalStdHeaderTitles(int Levels) {
  QStringList titles{QStringLiteral("职级")};
  const int middle = Levels % 2 == 1 ? (Levels + 1) / 2 : 0; // the mark follows the step count, not the centre step
  for (int i = 1; i <= Levels; ++i) {
    QString title = QString::number(i) + QStringLiteral("分位");
    if (Levels > 1) {
      if (i == 1) title += QStringLiteral("(最小)");
      else if (i == Levels) title += QStringLiteral("(最大)");
      else if (i == middle) title += QStringLiteral("(中位)");
    }
    titles << title;
  }
  return titles;
}

void TDMSys::BuildSalStdHeader(IStringGrid* Grid, int Levels) {
  const QStringList titles = SalStdHeaderTitles(Levels);
  Grid->SetSize(int(titles.size()), std::max(Grid->RowCount(), 2));
  Grid->SetFixed(1, 1);
  for (int c = 0; c < titles.size(); ++c) Grid->SetCell(c, 0, titles[c]);
}

bool TDMSys::FillSalStdGrid(IStringGrid* Grid, int Levels) {
  if (!FDQrySalaryStd.Active() || FDQrySalaryStd.IsEmpty()) return false; // the grid keeps its rows
  const int columns = std::max(Levels, 0) + 1;
  if (Grid->ColCount() != columns) Grid->SetSize(columns, std::max(Grid->RowCount(), 2));
  const int gradeField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_grade"));
  const int levelField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_level"));
  const int salaryField = FDQrySalaryStd.FieldIndex(QStringLiteral("salary"));
  int row = 0;
  bool anyGrade = false;
  qint64 previous = 0;
  WalkDataSet(FDQrySalaryStd, [&]() {
    const qint64 grade = FDQrySalaryStd.Fields(gradeField).AsInteger();
    if (!anyGrade || grade != previous) {
      anyGrade = true;
      previous = grade;
      ++row;
      if (Grid->RowCount() < row + 1) Grid->SetSize(columns, row + 1);
      // a refreshed row shows the database only, not what an earlier fill left there
      for (int c = 1; c < columns; ++c) Grid->SetCell(c, row, QString());
      Grid->SetCell(0, row, QString::number(grade));
    }
    const qint64 level = FDQrySalaryStd.Fields(levelField).AsInteger();
    if (level < 1 || level > Levels) return;
    const TField salary = FDQrySalaryStd.Fields(salaryField);
    Grid->SetCell(int(level), row, salary.IsNull() ? QString() : TSalStdText::FormatGridAmount(salary.AsFloat()));
  });
  Grid->SetSize(columns, row + 1);
  return true;
}

QString TDMSys::StripNumberSeparators(const QString& Text) {
  QString s = Text;
  s.remove(QChar(',')).remove(QChar(0xFF0C)).remove(QChar(' ')).remove(QChar('\t'));
  return s;
}

bool TDMSys::IsGridRowBlank(const IStringGrid* Grid, int Row, int Levels) {
  for (int c = 0; c <= Levels; ++c)
    if (!TSalStdText::Trim(Grid->Cell(c, Row)).isEmpty()) return false;
  return true;
}

int TDMSys::SaveSalStdGrid(IStringGrid* Grid, int Levels, const std::function<void()>& AfterSave) {
  if (!FDQrySalaryStd.Active()) {
    UI()->ShowWarning(QStringLiteral("薪酬标准数据未加载，请重新打开窗体！"));
    return -1;
  }
  if (Levels < 1) {
    UI()->ShowWarning(QStringLiteral("项目的薪酬档位数无效，请先在职位评估中设置！"));
    return -1;
  }
  if (Grid->RowCount() < 2) {
    UI()->ShowWarning(QStringLiteral("表格没有可保存的数据！"));
    return -1;
  }
  bool idOk = false;
  const qint64 projectKey = ProjectID.trimmed().toLongLong(&idOk);
  if (!idOk || projectKey <= 0) {
    UI()->ShowWarning(QStringLiteral("当前项目无效，请重新选择项目！"));
    return -1;
  }
  qint64 startGrade = 0, endGrade = 0;
  if (FDQryProject.Active() && !FDQryProject.IsEmpty()) {
    startGrade = FDQryProject.FieldByName(QStringLiteral("start_grade")).AsInteger();
    endGrade = FDQryProject.FieldByName(QStringLiteral("end_grade")).AsInteger();
  }

  auto progress = UI()->ShowProgress();
  progress->SetTitle(QStringLiteral("正在保存薪酬标准... ..."));
  progress->SetInfo(QStringLiteral("正在校验表格数据... ..."));
  progress->SetRange(0, Grid->RowCount() - 1);
  progress->SetPosition(0);

  std::vector<TSalStdGridRow> rows;
  QString error;
  const int gradeField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_grade"));
  const int levelField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_level"));
  const int salaryField = FDQrySalaryStd.FieldIndex(QStringLiteral("salary"));
  // the cell (grade, step) of the accepted rows a record stands for; -1 outside them
  auto cellOf = [&](qint64 grade, qint64 level) -> qint64 {
    if (rows.empty()) return -1;
    const qint64 offset = grade - rows.front().Grade;
    if (offset < 0 || offset >= qint64(rows.size()) || level < 1 || level > Levels) return -1;
    return offset * Levels + (level - 1);
  };

  try {
    for (int r = 1; r < Grid->RowCount() && error.isEmpty(); ++r) {
      if (IsGridRowBlank(Grid, r, Levels)) continue;
      const QString gradeText = TSalStdText::Trim(Grid->Cell(0, r));
      qint64 grade = 0;
      if (gradeText.isEmpty()) {
        error = Fmt(QStringLiteral("第 %d 行的职级为空，请填写后再保存！"), {r});
        break;
      }
      if (!TSalStdText::TryParseInt(gradeText, &grade) || grade != qint64(int(grade))) {
        error = Fmt(QStringLiteral("第 %d 行的职级「%s」不是有效整数，请修改后再保存！"), {r, gradeText});
        break;
      }
      if (grade < 1) {
        error = Fmt(QStringLiteral("第 %d 行的职级「%d」必须大于 0，请修改后再保存！"), {r, grade});
        break;
      }
      if (!rows.empty() && grade != rows.back().Grade + 1) {
        error = Fmt(QStringLiteral("第 %d 行的职级应为 %d（必须逐级连续），当前是 %d，请修改后再保存！"), {r, rows.back().Grade + 1, grade});
        break;
      }
      if (rows.empty() && startGrade > 0 && grade != startGrade) {
        error = Fmt(QStringLiteral("第 %d 行的职级应为 %d（与项目职级区间起点一致），当前是 %d，请修改后再保存！"), {r, startGrade, grade});
        break;
      }
      TSalStdGridRow row;
      row.Grade = int(grade);
      double previous = 0;
      for (int i = 1; i <= Levels && error.isEmpty(); ++i) {
        const QString cellText = TSalStdText::Trim(Grid->Cell(i, r));
        const QString cleaned = StripNumberSeparators(cellText);
        double value = 0;
        if (cleaned.isEmpty())
          error = Fmt(QStringLiteral("第 %d 行第 %d 档金额为空，请填写后再保存！"), {r, i});
        else if (!TSalStdText::TryParseFloat(cleaned, &value))
          error = Fmt(QStringLiteral("第 %d 行第 %d 档金额「%s」不是有效数字，请修改后再保存！"), {r, i, cellText});
        else if (!(value > 0))
          error = Fmt(QStringLiteral("第 %d 行第 %d 档金额「%s」必须大于 0，请修改后再保存！"), {r, i, cellText});
        else if (i > 1 && value < previous)
          error = Fmt(QStringLiteral("第 %d 行第 %d 档金额「%s」小于第 %d 档的「%s」，金额不能随档位下降，请检查是否填错列！"),
                      {r, i, cellText, i - 1, TSalStdText::FloatToStr(previous)});
        previous = value;
        row.Salary.push_back(value);
      }
      if (!error.isEmpty()) break;
      rows.push_back(std::move(row));
      progress->StepIt();
      UI()->ProcessMessages();
    }

    const qint64 expected = endGrade - startGrade + 1;
    if (error.isEmpty() && startGrade > 0 && endGrade >= startGrade && qint64(rows.size()) != expected)
      error = Fmt(QStringLiteral("表格有 %d 行职级数据，与项目职级区间 %d~%d 应有的 %d 行不一致，请先在职位评估中确认职级区间！"),
                  {qint64(rows.size()), startGrade, endGrade, expected});
    if (error.isEmpty() && rows.empty()) error = QStringLiteral("表格没有可保存的数据！");
    if (error.isEmpty()) {
      // every cell to save needs its record: saving only updates, it never inserts
      std::vector<bool> present(rows.size() * size_t(Levels), false);
      WalkDataSet(FDQrySalaryStd, [&]() {
        const qint64 cell = cellOf(FDQrySalaryStd.Fields(gradeField).AsInteger(), FDQrySalaryStd.Fields(levelField).AsInteger());
        if (cell >= 0) present[size_t(cell)] = true;
      });
      int missing = 0;
      QString example;
      for (size_t c = 0; c < present.size(); ++c) {
        if (present[c]) continue;
        if (missing++ == 0)
          example = Fmt(QStringLiteral("%d 级第 %d 档"), {rows[c / size_t(Levels)].Grade, int(c % size_t(Levels)) + 1});
      }
      if (missing > 0)
        error = Fmt(QStringLiteral("数据库缺少 %d 条薪酬标准记录（例如 %s），请先在「套档计算」里重新生成薪酬标准，再回到本窗体保存！"),
                    {missing, example});
    }
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("校验薪酬标准表格"));
    error = QStringLiteral("校验表格数据时出错，请查看日志！");
  }
  if (!error.isEmpty()) {
    UI()->ShowWarning(error);
    return -1;
  }

  progress->SetTitle(QStringLiteral("正在保存薪酬标准... ..."));
  progress->SetInfo(QStringLiteral("正在写入第 ") + QString::number(rows.front().Grade) + QStringLiteral(" 级... ..."));
  const int maximum = int(rows.size()) * Levels;
  progress->SetRange(0, maximum);
  progress->SetPosition(0);
  UI()->ProcessMessages();

  int updated = 0;
  bool owns = false;
  try {
    if (!FDConn.InTransaction()) {
      FDConn.StartTransaction();
      owns = true;
    }
    WalkDataSet(FDQrySalaryStd, [&]() {
      const qint64 cell = cellOf(FDQrySalaryStd.Fields(gradeField).AsInteger(), FDQrySalaryStd.Fields(levelField).AsInteger());
      if (cell >= 0) {
        const double amount = rows[size_t(cell / Levels)].Salary[size_t(cell % Levels)];
        TField salary = FDQrySalaryStd.Fields(salaryField);
        // what the grid shows is rounded to cents: a re-parsed display value is no change
        if (salary.IsNull() || std::fabs(salary.AsFloat() - amount) >= 0.005) {
          FDQrySalaryStd.Edit();
          salary.SetAsFloat(amount);
          FDQrySalaryStd.Post();
          ++updated;
        }
      }
      if (progress->Position() < maximum) progress->StepIt();
      UI()->ProcessMessages();
    });
    if (owns) FDConn.Commit();
  } catch (const std::exception& e) {
    if (FDQrySalaryStd.State() == TDataSetState::dsEdit) FDQrySalaryStd.Cancel();
    if (owns && FDConn.InTransaction()) {
      try {
        FDConn.Rollback();
      } catch (const std::exception& rollbackError) {
        Logger.LogException(&rollbackError, QStringLiteral("保存薪酬标准"));
      }
    }
    Logger.LogException(&e, QStringLiteral("保存薪酬标准"));
    // the rows posted before the failure were rolled back: reread them, or a second save would
    // take those amounts as already stored; the grid keeps what the user typed
    try {
      LoadSalStdData();
    } catch (const std::exception& reloadError) {
      Logger.LogException(&reloadError, QStringLiteral("保存薪酬标准"));
    }
    progress->SetInfo(QStringLiteral("保存失败，数据已回滚。"));
    UI()->ShowError(QStringLiteral("薪酬标准保存失败，数据已回滚，请查看日志！"));
    return -1;
  }

  progress->SetInfo(QStringLiteral("保存完成，共更新 ") + QString::number(updated) + QStringLiteral(" 条记录。"));
  progress.reset();
  if (AfterSave) {
    AfterSave();
  } else {
    LoadSalStdData();
    FillSalStdGrid(Grid, Levels);
  }
  if (updated > 0)
    UI()->ShowInfo(QStringLiteral("薪酬标准保存成功！共更新 ") + QString::number(updated) + QStringLiteral(" 条记录。"));
  else
    UI()->ShowInfo(QStringLiteral("表格没有改动，未更新任何记录。"));
  return updated;
}
