// Salary standard grid: one row per grade and one column per step, filled from the loaded data
// set, and the checked save of the amounts typed into it.
#include "core/ControlsDetached.h"
#include "core/FormatText.h"
#include "core/IStringGrid.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/IProgress.h"
#include "platform/IUiServices.h"
#include "salary_standard/SalStdText.h"

#include <cmath>
#include <vector>

namespace {
// One accepted grid row: the grade and its amounts, step k at index k - 1.
// Walks the data set with its bound controls quiet and leaves it on the first record, also when
// the walk fails.
template <typename F> void WalkDataSet(TDataSet& ds, F&& visit) {
  TControlsDetached detached(ds);
  try {
    for (ds.First(); !ds.Eof(); ds.Next()) visit();
  } catch (...) {
    // Rewinding before the rethrow keeps the data set on its first record for the caller even when
    // visit throws.
    ds.First();
    throw;
  }
  ds.First();
}

QString Fmt(const QString& format, const QVariantList& args) { return FormatText(format, args); }
} // namespace

int TDMSys::GetSalStdLevels() {
  // Without a loaded project row the grid falls back to 5 steps; a stored count below 1 does too,
  // and counts above 1000 are capped, so 0 gives 5 and 5000 gives 1000.
  if (!FDQryProject.Active() || FDQryProject.IsEmpty()) return 5;
  const qint64 levels = FDQryProject.FieldByName(QStringLiteral("levels")).AsInteger();
  return levels < 1 ? 5 : int(std::min<qint64>(levels, 1000));
}

QStringList TDMSys::SalStdHeaderTitles(int Levels) {
  QStringList titles{QStringLiteral("职级")};
  const int middle = Levels % 2 == 1 ? (Levels + 1) / 2 : 0; // the mark follows the step count, not the centre step
  // For 5 steps the titles are 职级, 1分位(最小), 2分位, 3分位(中位), 4分位, 5分位(最大); for 4 steps middle is 0,
  // so no step is marked; a single step gets no mark at all.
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
  // Columns follow the titles, the steps plus the grade column; at least two rows stay so one data
  // row sits under the title row.
  Grid->SetSize(int(titles.size()), std::max(Grid->RowCount(), 2));
  Grid->SetFixed(1, 1);
  for (int c = 0; c < titles.size(); ++c) Grid->SetCell(c, 0, titles[c]);
}

bool TDMSys::FillSalStdGrid(IStringGrid* Grid, int Levels) {
  if (!FDQrySalaryStd.Active() || FDQrySalaryStd.IsEmpty()) return false; // the grid keeps its rows
  // A negative step count still leaves the grade column.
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
    // A new grid row starts whenever the grade differs from the previous record's, so records of
    // one grade must come together to share a row; anyGrade makes the first record open row 1 even
    // when its grade is 0.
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
    // A step outside 1..Levels is skipped, but its grade has already got its row.
    if (level < 1 || level > Levels) return;
    const TField salary = FDQrySalaryStd.Fields(salaryField);
    // A null salary leaves the cell empty, which a later save reports as an empty amount.
    Grid->SetCell(int(level), row, salary.IsNull() ? QString() : TSalStdText::FormatGridAmount(salary.AsFloat()));
  });
  // The row count becomes the number of grades plus the title row, dropping rows a longer earlier
  // fill left below.
  Grid->SetSize(columns, row + 1);
  return true;
}

QString TDMSys::StripNumberSeparators(const QString& Text) {
  QString s = Text;
  // ASCII and fullwidth commas, spaces and tabs are removed anywhere in the text, so "12,300.00"
  // and "12 300" both parse; "1 2" becomes 12 as well.
  s.remove(QChar(',')).remove(QChar(0xFF0C)).remove(QChar(' ')).remove(QChar('\t'));
  return s;
}

bool TDMSys::IsGridRowBlank(const IStringGrid* Grid, int Row, int Levels) {
  // Columns 0 to Levels: the grade column and every step column.
  for (int c = 0; c <= Levels; ++c)
    if (!TSalStdText::Trim(Grid->Cell(c, Row)).isEmpty()) return false;
  return true;
}

int TDMSys::SaveSalStdGrid(IStringGrid* Grid, int Levels, const std::function<void()>& AfterSave) {
  // Each of these checks warns and returns -1 before any progress window opens; -1 means nothing
  // was written, while 0 or more is the count of updated records.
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
  qint64 projectKey = 0;
  if (!TryProjectKey(&projectKey)) {
    UI()->ShowWarning(NoProjectMessage());
    return -1;
  }

  auto progress = UI()->ShowProgress();
  progress->SetTitle(QStringLiteral("正在保存薪酬标准... ..."));
  progress->SetInfo(QStringLiteral("正在校验表格数据... ..."));
  // The checking phase steps once per accepted grid row, so its range is the data rows below the
  // title row.
  progress->SetRange(0, Grid->RowCount() - 1);
  progress->SetPosition(0);

  std::vector<TSalStdGridRow> rows;
  QString error;
  try {
    // ReadSalStdGrid returns its first problem as a message; an exception while reading is logged
    // and turned into a general message instead.
    error = ReadSalStdGrid(Grid, Levels, progress.get(), rows);
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("校验薪酬标准表格"));
    error = QStringLiteral("校验表格数据时出错，请查看日志！");
  }
  if (!error.isEmpty()) {
    UI()->ShowWarning(error);
    return -1;
  }

  progress->SetTitle(QStringLiteral("正在保存薪酬标准... ..."));
  // rows cannot be empty here: ReadSalStdGrid returns an error when it accepts no row, so front()
  // is valid.
  progress->SetInfo(QStringLiteral("正在写入第 ") + QString::number(rows.front().Grade) + QStringLiteral(" 级... ..."));
  progress->SetRange(0, int(rows.size()) * Levels);
  progress->SetPosition(0);
  UI()->ProcessMessages();

  int updated = 0;
  try {
    updated = WriteSalStdGrid(rows, Levels, progress.get());
  } catch (const std::exception& e) {
    // A failed Post can leave the data set in edit mode; cancelling drops the unposted edit before
    // the data is reread.
    if (FDQrySalaryStd.State() == TDataSetState::dsEdit) FDQrySalaryStd.Cancel();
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
  // A caller's AfterSave replaces the default refresh; without one the data is reread and the grid
  // refilled, so the cells show the stored amounts rounded to cents.
  if (AfterSave) {
    AfterSave();
  } else {
    LoadSalStdData();
    FillSalStdGrid(Grid, Levels);
  }
  // 0 updated means every amount matched its stored value within half a cent.
  if (updated > 0)
    UI()->ShowInfo(QStringLiteral("薪酬标准保存成功！共更新 ") + QString::number(updated) + QStringLiteral(" 条记录。"));
  else
    UI()->ShowInfo(QStringLiteral("表格没有改动，未更新任何记录。"));
  return updated;
}

QString TDMSys::ReadSalStdGrid(const IStringGrid* Grid, int Levels, IProgress* Progress, std::vector<TSalStdGridRow>& Rows) {
  Rows.clear();
  qint64 startGrade = 0, endGrade = 0;
  // Without an active project row both bounds stay 0, which turns off the start-grade and
  // row-count checks below.
  if (FDQryProject.Active() && !FDQryProject.IsEmpty()) {
    startGrade = FDQryProject.FieldByName(QStringLiteral("start_grade")).AsInteger();
    endGrade = FDQryProject.FieldByName(QStringLiteral("end_grade")).AsInteger();
  }
  for (int r = 1; r < Grid->RowCount(); ++r) {
    // Fully blank rows are skipped wherever they are, so a gap between two grades does not break
    // the consecutive check.
    if (IsGridRowBlank(Grid, r, Levels)) continue;
    const QString gradeText = TSalStdText::Trim(Grid->Cell(0, r));
    qint64 grade = 0;
    if (gradeText.isEmpty()) return Fmt(QStringLiteral("第 %d 行的职级为空，请填写后再保存！"), {r});
    // The round trip through int rejects grades outside the int range, since the accepted row
    // keeps an int.
    if (!TSalStdText::TryParseInt(gradeText, &grade) || grade != qint64(int(grade)))
      return Fmt(QStringLiteral("第 %d 行的职级「%s」不是有效整数，请修改后再保存！"), {r, gradeText});
    if (grade < 1) return Fmt(QStringLiteral("第 %d 行的职级「%d」必须大于 0，请修改后再保存！"), {r, grade});
    // With grades 3 and 4 accepted, the next nonblank row must hold grade 5.
    if (!Rows.empty() && grade != Rows.back().Grade + 1)
      return Fmt(QStringLiteral("第 %d 行的职级应为 %d（必须逐级连续），当前是 %d，请修改后再保存！"), {r, Rows.back().Grade + 1, grade});
    // Only the first accepted row is tied to the project's start grade; the rest follow through
    // the consecutive check.
    if (Rows.empty() && startGrade > 0 && grade != startGrade)
      return Fmt(QStringLiteral("第 %d 行的职级应为 %d（与项目职级区间起点一致），当前是 %d，请修改后再保存！"), {r, startGrade, grade});
    TSalStdGridRow row;
    row.Grade = int(grade);
    double previous = 0;
    for (int i = 1; i <= Levels; ++i) {
      const QString cellText = TSalStdText::Trim(Grid->Cell(i, r));
      // Separators are stripped for parsing, while the messages quote the trimmed text as the user
      // typed it.
      const QString cleaned = StripNumberSeparators(cellText);
      double value = 0;
      if (cleaned.isEmpty()) return Fmt(QStringLiteral("第 %d 行第 %d 档金额为空，请填写后再保存！"), {r, i});
      if (!TSalStdText::TryParseFloat(cleaned, &value))
        return Fmt(QStringLiteral("第 %d 行第 %d 档金额「%s」不是有效数字，请修改后再保存！"), {r, i, cellText});
      // Rejects zero and negative amounts.
      if (!(value > 0)) return Fmt(QStringLiteral("第 %d 行第 %d 档金额「%s」必须大于 0，请修改后再保存！"), {r, i, cellText});
      // Equal neighbours pass; only a drop fails, e.g. 5000 in step 3 after 6000 in step 2 is
      // reported with step 2's amount written by FloatToStr.
      if (i > 1 && value < previous)
        return Fmt(QStringLiteral("第 %d 行第 %d 档金额「%s」小于第 %d 档的「%s」，金额不能随档位下降，请检查是否填错列！"),
                   {r, i, cellText, i - 1, TSalStdText::FloatToStr(previous)});
      previous = value;
      row.Salary.push_back(value);
    }
    Rows.push_back(std::move(row));
    if (Progress) Progress->StepIt();
    UI()->ProcessMessages();
  }

  // The count check runs only for a valid range: a range of 3 to 7 expects 5 rows.
  const qint64 expected = endGrade - startGrade + 1;
  if (startGrade > 0 && endGrade >= startGrade && qint64(Rows.size()) != expected)
    return Fmt(QStringLiteral("表格有 %d 行职级数据，与项目职级区间 %d~%d 应有的 %d 行不一致，请先在职位评估中确认职级区间！"),
               {qint64(Rows.size()), startGrade, endGrade, expected});
  if (Rows.empty()) return QStringLiteral("表格没有可保存的数据！");
  // every cell to save needs its record: saving only updates, it never inserts
  const int gradeField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_grade"));
  const int levelField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_level"));
  // One flag per grid cell, in the order SalStdGridCell gives: grade offset times Levels plus step
  // minus one.
  std::vector<bool> present(Rows.size() * size_t(Levels), false);
  WalkDataSet(FDQrySalaryStd, [&]() {
    const qint64 cell = SalStdGridCell(Rows, Levels, FDQrySalaryStd.Fields(gradeField).AsInteger(), FDQrySalaryStd.Fields(levelField).AsInteger());
    if (cell >= 0) present[size_t(cell)] = true;
  });
  int missing = 0;
  QString example;
  for (size_t c = 0; c < present.size(); ++c) {
    if (present[c]) continue;
    // Only the first missing cell is named, its grade and step recovered from the flat index: with
    // 5 steps, index 7 is the second row's step 3.
    if (missing++ == 0) example = Fmt(QStringLiteral("%d 级第 %d 档"), {Rows[c / size_t(Levels)].Grade, int(c % size_t(Levels)) + 1});
  }
  if (missing > 0)
    return Fmt(QStringLiteral("数据库缺少 %d 条薪酬标准记录（例如 %s），请先在「套档计算」里重新生成薪酬标准，再回到本窗体保存！"), {missing, example});
  return QString();
}

int TDMSys::WriteSalStdGrid(const std::vector<TSalStdGridRow>& Rows, int Levels, IProgress* Progress) {
  const int gradeField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_grade"));
  const int levelField = FDQrySalaryStd.FieldIndex(QStringLiteral("sal_level"));
  const int salaryField = FDQrySalaryStd.FieldIndex(QStringLiteral("salary"));
  // maximum caps StepIt at the range the caller set, since the walk visits every record of the
  // data set, which may be more than the grid cells.
  const int maximum = int(Rows.size()) * Levels;
  int updated = 0;
  TTransactionScope transaction(FDConn, QStringLiteral("save_sal_std_grid"), QStringLiteral("保存薪酬标准"));
  WalkDataSet(FDQrySalaryStd, [&]() {
    const qint64 cell = SalStdGridCell(Rows, Levels, FDQrySalaryStd.Fields(gradeField).AsInteger(), FDQrySalaryStd.Fields(levelField).AsInteger());
    if (cell >= 0) {
      // cell / Levels picks the row and cell % Levels the step: cell 7 with 5 steps is row 1, step
      // index 2.
      const double amount = Rows[size_t(cell / Levels)].Salary[size_t(cell % Levels)];
      TField salary = FDQrySalaryStd.Fields(salaryField);
      // what the grid shows is rounded to cents: a re-parsed display value is no change
      if (salary.IsNull() || std::fabs(salary.AsFloat() - amount) >= 0.005) {
        FDQrySalaryStd.Edit();
        salary.SetAsFloat(amount);
        FDQrySalaryStd.Post();
        ++updated;
      }
    }
    if (Progress && Progress->Position() < maximum) Progress->StepIt();
    UI()->ProcessMessages();
  });
  // Commit is reached only when the whole walk finishes; an exception leaves the scope
  // uncommitted.
  transaction.Commit();
  return updated;
}

qint64 TDMSys::SalStdGridCell(const std::vector<TSalStdGridRow>& Rows, int Levels, qint64 Grade, qint64 Level) {
  if (Rows.empty()) return -1;
  const qint64 offset = Grade - Rows.front().Grade;
  // Grades outside the accepted rows or steps outside 1..Levels map to -1 and are ignored by the
  // check and the write; with first grade 3 and 5 steps, grade 4 step 2 gives 1*5+1 = 6.
  if (offset < 0 || offset >= qint64(Rows.size()) || Level < 1 || Level > Levels) return -1;
  return offset * Levels + (Level - 1);
}
