// Position evaluation: the organisation size level, the scoring and grading of positions, the
// evaluation window's actions and the position/grade matrix.
#include "core/ControlsDetached.h"
#include "core/Exceptions.h"
#include "core/IComboItems.h"
#include "core/IDataGrid.h"
#include "core/IStringGrid.h"
#include "core/MemoryControls.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "evaluation/EvalRules.h"
#include "evaluation/PosEvalColumns.h"
#include "evaluation/PositionCsvReader.h"
#include "platform/IUiServices.h"
#include "reports/DataSetExportSource.h"
#include "reports/ExportTable.h"
#include "reports/ExportWriter.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace {
const QString kOrgSaved = QStringLiteral("组织规模数据保存成功！");
const QString kMeasureSuffix = QStringLiteral("(百万美元)");
// Used both in the proposed file name and as the sheet or page title of an exported matrix.
const QString kMatrixSheet = QStringLiteral("职位职级矩阵");
const int kXlsFilterIndex = 2; // "Microsoft Office Excel 工作簿 (*.xls)" in the save dialog's list
// The nine ratings that must all be non-zero before a position is scored; fatalness and
// environment are left out because the risk pair is optional.
const QStringList kRequiredRatings = {"impact", "contribution", "communication", "frame", "innovation",
                                      "complexity", "knowledge", "team", "breadth"};

QString Num(qint64 v) { return QString::number(v); }

// One lookup of the evaluation tables: the first row's value; false when there is no row or the
// value is empty.
bool LookupValue(TDMSys& dm, const QString& valueField, const QString& dataType, const QList<qint64>& keys, double* value) {
  // Each key becomes a condition on data_1, data_2 and so on in order, so keys {3, 2} add " And
  // data_1=3 And data_2=2"; the value field and the data type come from the caller.
  QString sql = "Select " + valueField + " From tavro_base_data Where data_type='" + TDMSys::QuotedStr(dataType) + "'";
  for (int i = 0; i < keys.size(); ++i) sql += QStringLiteral(" And data_%1=").arg(i + 1) + Num(keys[i]);
  // Runs on the shared FDQryTemp, so a caller must not be walking that query when it calls this.
  dm.RunSQL(&dm.FDQryTemp, sql, true);
  if (dm.FDQryTemp.IsEmpty()) return false;
  dm.FDQryTemp.First();
  TField f = dm.FDQryTemp.Fields(0);
  // A null or blank cell counts as no row, so the caller sees a missing value rather than 0.
  if (f.IsNull() || f.AsString().trimmed().isEmpty()) return false;
  *value = double(f.AsInteger());
  return true;
}

// The points of one factor group: the value at the ratings' lower keys and the one at their
// upper keys, averaged; false as soon as one of the two is missing.
bool GroupPoints(TDMSys& dm, const QString& valueField, const QString& dataType, const QList<double>& ratings, double* points) {
  QList<qint64> lower, upper;
  for (double r : ratings) {
    // A fractional rating is looked up at both neighbours: 2.5 gives lower key 2 and upper key 3,
    // while a whole 3 gives 3 at both, so the two lookups hit one row and the average is that
    // row's value.
    lower << TEvalRules::LowerKey(r);
    upper << TEvalRules::UpperKey(r);
  }
  double lo = 0, hi = 0;
  // Each lookup uses all the group's keys at once, so a group of three ratings needs a row
  // matching data_1, data_2 and data_3 together.
  if (!LookupValue(dm, valueField, dataType, lower, &lo)) return false;
  if (!LookupValue(dm, valueField, dataType, upper, &hi)) return false;
  *points = (lo + hi) / 2;
  return true;
}

// True while the data set holds an unposted edit or a new row.
bool Editing(const TDataSet& ds) { return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert; }

// The matrix as written to a file: the header row gives the titles and each cell its names on
// one line, "A/B" rather than one name a line as the window shows them. The formats that can
// break lines in a cell (xlsx, pdf) keep the window's one name a line.
TExportTable MatrixTable(IStringGrid* grid, bool lineBreaks) {
  QStringList titles;
  // Row 0 of the grid supplies the titles, so the table's rows start at grid row 1.
  for (int c = 0; c < grid->ColCount(); ++c) titles << grid->Cell(c, 0);
  TExportTable table(titles);
  // Column 0 holds the grade numbers and is the only column marked numeric.
  table.SetColumnNumeric(0, true);
  table.Reserve(qMax(grid->RowCount() - 1, 0));
  for (int r = 1; r < grid->RowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid->ColCount(); ++c) {
      QString text = grid->Cell(c, r);
      // Column 0 is the grade and carries no line breaks, so only department cells are joined:
      // "A/\r\nB" becomes "A/B".
      if (c > 0 && !lineBreaks) text.remove(QStringLiteral("\r\n"));
      cells << text;
    }
    table.AddRow(cells);
  }
  return table;
}
} // namespace

// ---- positions data set and the window's lists ----

int TDMSys::LoadPosEvalData() {
  // Only positions of the current project's departments, highest grade first; the count returned
  // is the number of positions loaded.
  RunSQL(&FDQryPostion,
         "Select * From tavro_positions Where dept_id in (Select id From tavro_depts Where project_id=" + ProjectKey() +
             ") Order By sal_grade DESC",
         true);
  return FDQryPostion.RecordCount();
}

// Either pointer may be null and only the given control is refilled; FillPosEvalExport passes only
// a grid to collect the department lists.
void TDMSys::InitPosEvalCtrl(IDataGrid* Grid, IComboItems* OrgClassCombo) {
  if (Grid) {
    const int column = TPosEvalColumns::DeptColumn;
    // The department column shows dept_name but holds the id, so its lists are cleared and rebuilt
    // from this project's departments.
    Grid->ClearColumnLists(column);
    FillColumnLists("Select id,dept_name From tavro_depts Where project_id=" + ProjectKey(), Grid, column, QStringLiteral("id"),
                    QStringLiteral("dept_name"));
    Grid->SetColumnLeftAligned(column);
  }
  if (OrgClassCombo) {
    OrgClassCombo->ClearItems();
    // in the order the scripts list the classes, not the order of an index the engine may pick
    FillComboItems(OrgClassCombo, QStringLiteral("Select data_2,data_class_2 From tavro_base_data Where data_type='机构类别' and data_source='mercer' Order By id"),
                   QStringLiteral("data_2"), QStringLiteral("data_class_2"));
  }
}

// ---- organisation size ----

QString TDMSys::OrgClassChg(const QString& ClsName) {
  // A blank or unknown class name gives an empty string, so OrgTypeLabel then returns just the
  // suffix.
  if (ClsName.trimmed().isEmpty()) return QString();
  RunSQL(&FDQryTmpSec, "select data_class_1 from tavro_base_data where data_2='" + QuotedStr(ClsName.trimmed()) + "' and data_type='机构类别'", true);
  if (FDQryTmpSec.IsEmpty()) return QString();
  FDQryTmpSec.First();
  return FDQryTmpSec.FieldByName(QStringLiteral("data_class_1")).AsString();
}

QString TDMSys::OrgTypeLabel(const QString& ClsName) { return OrgClassChg(ClsName) + kMeasureSuffix; }

int TDMSys::CalcOrgScale() {
  const qint64 classKey = FDQryProject.FieldByName(QStringLiteral("org_class_id")).AsInteger();
  const double amount = FDQryProject.FieldByName(QStringLiteral("org_amt_scale")).AsFloat();
  const qint64 staffs = FDQryProject.FieldByName(QStringLiteral("org_staffs")).AsInteger();
  // Any of class, amount or staff count at 0 means the size is not filled in yet, and the level is
  // 0.
  if (classKey == 0 || amount == 0 || staffs == 0) return 0;

  // The class row's data_1 is the multiplier applied to the amount; with no such row it stays 0,
  // the converted amount is 0 and SizeLevel returns the level of the first bounded row whose bound
  // is above 0.
  RunSQL(&FDQryTemp, QStringLiteral("Select data_1 From tavro_base_data Where data_type='机构类别' And data_2=") + Num(classKey), true);
  qint64 multiplier = 0;
  if (!FDQryTemp.IsEmpty()) {
    FDQryTemp.First();
    multiplier = FDQryTemp.Fields(0).AsInteger();
  }
  // For example an amount of 12.5 at multiplier 8 converts to 100.
  const qint64 converted = TEvalRules::ConvertedAmount(amount, multiplier);

  // the size rows are read in the order the scripts stored them (ascending bounds)
  auto readBounds = [this](const QString& boundField) {
    // Both calls read the same size rows, data_3 holding the amount bounds and data_5 the staff
    // bounds; each call reruns FDQryTemp.
    RunSQL(&FDQryTemp, "Select data_1," + boundField + " From tavro_base_data Where data_type='机构规模' Order By id", true);
    QList<TEvalRules::TSizeBound> rows;
    for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next())
      rows.append({int(FDQryTemp.Fields(0).AsInteger()), FDQryTemp.Fields(1).AsInteger()});
    return rows;
  };
  // With amount bounds 50, 200 and 0 (unbounded), a converted 100 falls in the row bounded by 200,
  // while 500 passes both bounded rows and gets level 20.
  const int amountLevel = TEvalRules::SizeLevel(readBounds(QStringLiteral("data_3")), converted);
  const int staffLevel = TEvalRules::SizeLevel(readBounds(QStringLiteral("data_5")), staffs);
  FDQryTemp.Close();
  // An odd sum breaks toward the amount level: amount 8 and staff 5 give 7, amount 5 and staff 8
  // give 6.
  return TEvalRules::CombineSizeLevels(amountLevel, staffLevel);
}

int TDMSys::StoreOrgScale() {
  const int level = CalcOrgScale();
  FDQryProject.Edit();
  // The level is stored and posted even when it is 0, so an incomplete size replaces an earlier
  // level.
  FDQryProject.FieldByName(QStringLiteral("org_size")).SetValue(level);
  FDQryProject.Post();
  Logger.InfoFmt(QStringLiteral("项目 %s 的机构规模: %d"), ProjectID, level);
  return level;
}

bool TDMSys::SaveOrgScale() {
  // Saves only a project row with unposted changes; otherwise it returns false and shows nothing.
  if (!Editing(FDQryProject) || !FDQryProject.Modified()) return false;
  StoreOrgScale();
  UI()->ShowInfo(kOrgSaved);
  return true;
}

int TDMSys::SaveOrgScaleInputs(const QVariant& ClassId, const QVariant& Amount, const QVariant& Staffs) {
  // An invalid QVariant leaves its field as it is, so callers pass only the inputs they have.
  if (ClassId.isValid()) FDQryProject.FieldByName(QStringLiteral("org_class_id")).SetValue(ClassId);
  if (Amount.isValid()) FDQryProject.FieldByName(QStringLiteral("org_amt_scale")).SetValue(Amount);
  if (Staffs.isValid()) FDQryProject.FieldByName(QStringLiteral("org_staffs")).SetValue(Staffs);
  // When SaveOrgScale declines (row not being edited or not modified), the level is still
  // recomputed and stored, only without the message.
  if (!SaveOrgScale()) StoreOrgScale();
  // Read back from the posted field, so the caller gets the level as stored.
  return int(FDQryProject.FieldByName(QStringLiteral("org_size")).AsInteger());
}

double TDMSys::CurrConvert(double LocalAmount, double ExRate, double CPI) {
  const double result = LocalAmount * ExRate * CPI;
  // held to two decimals, half away from zero; the nudge keeps 1.445 from reading as 1.4449999
  const double nudge = result >= 0 ? 1e-9 : -1e-9;
  return std::round(result * 100.0 + nudge) / 100.0;
}

// ---- scoring and grading ----

quint8 TDMSys::CalcOnePos_IPE(const QVariant& FieldValue, const QString& FieldName) {
  // With a field name, the typed value is set into the row before scoring, so the score uses it
  // before it is posted; a recalculation passes no name and scores the row as it stands.
  if (!FieldName.isEmpty()) {
    FDQryPostion.Edit();
    FDQryPostion.FieldByName(FieldName).SetValue(FieldValue);
  }
  const qint64 orgSize = FDQryProject.FieldByName(QStringLiteral("org_size")).AsInteger();
  // Return codes: 0 scored or not yet rated, 1 no organisation size, 2 a points lookup found no
  // row; CalcOnePosMessage turns 1 and 2 into the window's messages.
  if (orgSize == 0) return 1;
  for (const QString& name : kRequiredRatings)
    if (FDQryPostion.FieldByName(name).AsInteger() == 0) return 0; // not rated yet: nothing to score
  auto rating = [this](const char* name) { return FDQryPostion.FieldByName(QString::fromLatin1(name)).AsFloat(); };

  // impact: the conversion of the two ratings (a missing row counts 0), then the points of the
  // converted score at the organisation's size
  const double impact = rating("impact"), contribution = rating("contribution");
  double sLo = 0, sHi = 0;
  // The conversion table is keyed by the impact and contribution keys together, each fractional
  // rating again looked up at both neighbours.
  if (!LookupValue(*this, QStringLiteral("data_3"), QStringLiteral("影响分数转换"), {TEvalRules::LowerKey(impact), TEvalRules::LowerKey(contribution)}, &sLo))
    sLo = 0;
  if (!LookupValue(*this, QStringLiteral("data_3"), QStringLiteral("影响分数转换"), {TEvalRules::UpperKey(impact), TEvalRules::UpperKey(contribution)}, &sHi))
    sHi = 0;
  // m is the converted impact score and may itself be a half: conversions 3 and 4 give m = 3.5,
  // looked up at keys 3 and 4 together with the organisation size.
  const double m = (sLo + sHi) / 2;
  double pLo = 0, pHi = 0;
  // Unlike the conversion, a missing points row stops the scoring with code 2.
  if (!LookupValue(*this, QStringLiteral("data_3"), QStringLiteral("影响"), {TEvalRules::LowerKey(m), orgSize}, &pLo)) return 2;
  if (!LookupValue(*this, QStringLiteral("data_3"), QStringLiteral("影响"), {TEvalRules::UpperKey(m), orgSize}, &pHi)) return 2;
  const double impactPoints = (pLo + pHi) / 2;

  double communication = 0, innovation = 0, knowledge = 0, risk = 0;
  if (!GroupPoints(*this, QStringLiteral("data_3"), QStringLiteral("沟通"), {rating("communication"), rating("frame")}, &communication)) return 2;
  if (!GroupPoints(*this, QStringLiteral("data_3"), QStringLiteral("创新"), {rating("innovation"), rating("complexity")}, &innovation)) return 2;
  // The knowledge group's three keys fill data_1 to data_3, so its points are read from data_4.
  if (!GroupPoints(*this, QStringLiteral("data_4"), QStringLiteral("知识"), {rating("knowledge"), rating("team"), rating("breadth")}, &knowledge))
    return 2;
  // the risk pair is optional: it counts only when both of its ratings are given
  if (FDQryPostion.FieldByName(QStringLiteral("fatalness")).AsInteger() != 0 &&
      FDQryPostion.FieldByName(QStringLiteral("environment")).AsInteger() != 0) {
    if (!GroupPoints(*this, QStringLiteral("data_3"), QStringLiteral("危险"), {rating("fatalness"), rating("environment")}, &risk)) return 2;
  }

  const double sum = impactPoints + communication + innovation + knowledge + risk;
  // The sum is cut toward zero before grading: 412.75 scores 412.
  const qint64 total = qint64(std::trunc(sum));
  FDQryPostion.Edit();
  FDQryPostion.FieldByName(QStringLiteral("total")).SetValue(total);

  // The rows come in ascending data_1, a score threshold, and the first threshold at or above the
  // total gives the grade: with rows 400 to 10 and 420 to 11, a total of 412 gets 11.
  RunSQL(&FDQryTemp, QStringLiteral("Select data_1,data_2 From tavro_base_data Where data_type='分数职级转换' Order By data_1"), true);
  // A total above every threshold keeps GradeBeyondTable.
  qint64 grade = TEvalRules::GradeBeyondTable;
  for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next())
    if (FDQryTemp.Fields(0).AsInteger() >= total) {
      grade = FDQryTemp.Fields(1).AsInteger();
      break;
    }
  FDQryPostion.FieldByName(QStringLiteral("sal_grade")).SetValue(grade);
  // The total, the grade and any rating set at the top are posted together in this one Post.
  FDQryPostion.Post();
  return 0;
}

quint8 TDMSys::CalcAllPos_IPE(int& UpdateCount, int& FailedCount) {
  // Returns 1 when there are no positions, 2 when the organisation size is 0, 0 after a run;
  // UpdateCount and FailedCount are added to, not reset, so the caller starts them at 0.
  if (!FDQryPostion.Active() || FDQryPostion.IsEmpty()) return 1;
  if (FDQryProject.FieldByName(QStringLiteral("org_size")).AsInteger() == 0) return 2;

  // every row is posted as it is scored; one transaction keeps the whole run one write
  TTransactionScope transaction(FDConn, QStringLiteral("calc_all_pos"));
  try {
    {
      // The progress window lives in this inner block and closes before the grade range is read.
      std::unique_ptr<IProgress> progress = UI()->ShowProgress();
      progress->SetTitle(QStringLiteral("正在重新计算所有职级... ..."));
      progress->SetInfo(QStringLiteral("计算第 1 条，已成功 0 条！"));
      UI()->ProcessMessages();
      const int count = FDQryPostion.RecordCount();
      progress->SetRange(0, count);
      progress->SetPosition(0);
      TControlsDetached detached(FDQryPostion);
      FDQryPostion.First();
      for (int i = 1; i <= count; ++i) {
        // A row that is not fully rated also returns 0 and is counted as updated; codes 1 and 2
        // count as failed.
        if (CalcOnePos_IPE(QVariant(), QString()) != 0)
          ++FailedCount;
        else
          ++UpdateCount;
        progress->SetInfo(QStringLiteral("计算第 %1 条，已成功 %2条！").arg(i).arg(UpdateCount));
        progress->StepIt();
        UI()->ProcessMessages();
        FDQryPostion.Next();
      }
      FDQryPostion.First();
    }

    // The lowest and highest grade over the project's positions become the project's grade range;
    // with no positions both are null and the range is left as it was.
    RunSQL(&FDQryTemp,
           "Select Min(P.sal_grade) MinGrade,Max(P.sal_grade) MaxGrade From tavro_positions P,tavro_depts D Where P.dept_id=D.id And D.project_id=" +
               ProjectKey(),
           true);
    FDQryTemp.First();
    if (!FDQryTemp.FieldByName(QStringLiteral("MinGrade")).IsNull()) {
      const qint64 minGrade = FDQryTemp.FieldByName(QStringLiteral("MinGrade")).AsInteger();
      const qint64 maxGrade = FDQryTemp.FieldByName(QStringLiteral("MaxGrade")).AsInteger();
      FDQryProject.Edit();
      FDQryProject.FieldByName(QStringLiteral("start_grade")).SetValue(minGrade);
      FDQryProject.FieldByName(QStringLiteral("end_grade")).SetValue(maxGrade);
      FDQryProject.Post();
    }
    // Committed only after the range is posted, so the scores and the range are written together
    // or not at all.
    transaction.Commit();
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("重新计算职级"));
    transaction.Rollback();
    // the rows in memory carry scores the rollback took back: show what the database holds
    if (FDQryPostion.State() != TDataSetState::dsInactive) FDQryPostion.Cancel();
    // A failure while reloading is only logged, so the exception rethrown is the one from the run.
    try {
      LoadPosEvalData();
    } catch (const std::exception& reload) {
      Logger.LogException(&reload, QStringLiteral("重新计算职级失败后重新读取岗位"));
    }
    // UpdateCount and FailedCount keep the counts reached before the failure.
    throw;
  }
  Logger.InfoFmt(QStringLiteral("重新计算职级: 成功 %d 条，失败 %d 条"), UpdateCount, FailedCount);
  return 0;
}

QString TDMSys::CalcOnePosMessage(quint8 Code) {
  switch (Code) {
  case 1: return QStringLiteral("请先初始化机构规模！");
  case 2: return QStringLiteral("输入的数字不符合职位评估规则，无法计算职位等级！");
  default: return QString();
  }
}

QString TDMSys::CalcAllPosMessage(quint8 Code, int UpdateCount, int FailedCount) {
  switch (Code) {
  case 0:
    // The total shown is UpdateCount plus FailedCount.
    return QStringLiteral("岗位职级一共计算 %1 条，其中成功 %2 条，失败 %3 条！").arg(UpdateCount + FailedCount).arg(UpdateCount).arg(FailedCount);
  case 1: return QStringLiteral("没有岗位可以用于计算！");
  case 2: return QStringLiteral("请完善组织规模信息！");
  default: return QString();
  }
}

// ---- the evaluation window's actions ----

quint8 TDMSys::PosRatingEntered(const QString& FieldName, const QString& Text) {
  if (Text.trimmed().isEmpty()) return 0; // a cleared cell is stored empty, nothing is scored
  const quint8 code = CalcOnePos_IPE(Text.trimmed(), FieldName);
  const QString message = CalcOnePosMessage(code);
  // Codes 1 and 2 show their message; 0 shows nothing.
  if (!message.isEmpty()) UI()->ShowInfo(message);
  // the grid goes on to store the typed value into the row, which must be in editing for it
  if (FDQryPostion.State() == TDataSetState::dsBrowse) FDQryPostion.Edit();
  return code;
}

bool TDMSys::DelPosting() {
  if (!FDQryPostion.Active() || FDQryPostion.IsEmpty()) {
    UI()->ShowInfo(QStringLiteral("没有职位可以删除！"));
    return false;
  }
  const QString name = FDQryPostion.FieldByName(QStringLiteral("pos_name")).AsString();
  // Declining leaves the row; Delete removes the data set's current row.
  if (!UI()->AskYesNo(QStringLiteral("是否删除“") + name + QStringLiteral("”岗位？"))) return false;
  FDQryPostion.Delete();
  return true;
}

int TDMSys::CalcAllPositions() {
  // Returns -1 when the user declines, otherwise the code of CalcAllPos_IPE, whose counters start
  // at 0 here as it requires.
  if (!UI()->AskYesNo(QStringLiteral("重新计算职级将覆盖现有职级，是否继续？"))) return -1;
  int updated = 0, failed = 0;
  const quint8 code = CalcAllPos_IPE(updated, failed);
  UI()->ShowInfo(CalcAllPosMessage(code, updated, failed));
  return code;
}

bool TDMSys::PLMatrixAvailable() {
  if (FDQryPostion.Active() && !FDQryPostion.IsEmpty()) return true;
  UI()->ShowInfo(QStringLiteral("没有岗位可以用于生成职位矩阵！"));
  return false;
}

bool TDMSys::RefreshPosEval(IDataGrid* Grid, IComboItems* OrgClassCombo) {
  // Refuses while a row is being edited or inserted, before LoadPosEvalData reruns the query.
  if (Editing(FDQryPostion)) {
    UI()->ShowInfo(QStringLiteral("请在刷新前保存数据！"));
    return false;
  }
  LoadPosEvalData();
  InitPosEvalCtrl(Grid, OrgClassCombo);
  return true;
}

void TDMSys::FillPosEvalExport(TDataSetExportSource* Source) {
  const QList<TPosEvalColumns::TColumn>& columns = TPosEvalColumns::Columns();
  // An in-memory grid with one slot per column collects the department lists InitPosEvalCtrl
  // builds, so the export can show department names for ids.
  TMemoryDataGrid lists(int(columns.size()));
  InitPosEvalCtrl(&lists, nullptr);
  Source->ClearColumns();
  for (int i = 0; i < columns.size(); ++i) {
    const TPosEvalColumns::TColumn& c = columns[i];
    if (c.ScoredOnly && !IPEEnable) continue; // hand-graded projects hide the ratings and the total
    // Ratings, total and grade are exported as numbers, the other columns as text.
    const bool numeric = c.ScoredOnly || c.FieldName == QLatin1String("sal_grade");
    TDataSetExportSource::TDisplay display;
    // Only the department column maps its stored id to the name through the key and pick lists.
    if (i == TPosEvalColumns::DeptColumn) display = TDataSetExportSource::KeyList(lists.KeyLists[i], lists.PickLists[i]);
    Source->AddColumn(c.FieldName, TPosEvalColumns::OwnTitle(c), numeric, display);
  }
}

// ---- the position/grade matrix ----

bool TDMSys::LoadPLMatrix(IStringGrid* Grid) {
  const QString project = ProjectKey();
  // a fresh grid: one header row and one empty department column
  Grid->SetSize(0, 0);
  // Sizes are given as columns then rows, cells as column then row; the first column holds the
  // grades and the first row the department names.
  Grid->SetSize(2, 1);
  Grid->SetFixed(1, 1);
  Grid->SetCell(0, 0, QStringLiteral("职位"));

  std::unique_ptr<IProgress> progress = UI()->ShowProgress();
  progress->SetTitle(QStringLiteral("生成职级职位矩阵... ..."));
  UI()->ProcessMessages();

  // Departments are ordered by code then name; deptIds keeps the same order, column d showing
  // deptIds[d - 1].
  RunSQL(&FDQryTemp, "Select id,dept_name From tavro_depts Where project_id=" + project + " Order By dept_code,dept_name", true);
  QList<qint64> deptIds;
  QStringList deptNames;
  for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next()) {
    deptIds << FDQryTemp.FieldByName(QStringLiteral("id")).AsInteger();
    deptNames << FDQryTemp.FieldByName(QStringLiteral("dept_name")).AsString();
  }
  if (!deptIds.isEmpty()) {
    Grid->SetSize(int(deptIds.size()) + 1, Grid->RowCount());
    for (int d = 0; d < deptNames.size(); ++d) Grid->SetCell(d + 1, 0, deptNames[d]);
  }

  auto gradeBound = [&](const QString& function, const QString& alias) {
    RunSQL(&FDQryTemp,
           "SELECT " + function + "(A.sal_grade) " + alias + " FROM tavro_positions A,tavro_depts B WHERE A.dept_id=B.ID And B.project_id=" + project,
           true);
    FDQryTemp.First();
    return FDQryTemp.IsEmpty() ? qint64(0) : FDQryTemp.Fields(0).AsInteger();
  };
  const qint64 minGrade = gradeBound(QStringLiteral("Min"), QStringLiteral("MinGrade"));
  const qint64 maxGrade = gradeBound(QStringLiteral("Max"), QStringLiteral("MaxGrade"));
  // A grade of 0 at either end leaves the matrix with only its header row and department names.
  const bool graded = minGrade != 0 && maxGrade != 0;
  if (graded) {
    // One row per grade from highest to lowest plus the header: grades 5 to 12 give 9 rows, row 1
    // showing 12 and row 8 showing 5.
    Grid->SetSize(Grid->ColCount(), int(maxGrade - minGrade) + 2);
    for (int r = 1; r < Grid->RowCount(); ++r) Grid->SetCell(0, r, Num(maxGrade - (r - 1)));
  }

  const int rows = Grid->RowCount(), cols = Grid->ColCount();
  // One step for each cell outside the header row and the grade column.
  progress->SetRange(0, (rows - 1) * (cols - 1));
  progress->SetPosition(0);
  if (graded) {
    for (int r = 1; r < rows; ++r) {
      const qint64 grade = maxGrade - (r - 1);
      for (int d = 1; d < cols; ++d) {
        // the department is found by its id: a name may hold a quote, and two departments may share one
        if (d - 1 < deptIds.size()) {
          // One query per department and grade, so 10 departments over 8 grades run 80 queries.
          RunSQL(&FDQryTemp, "Select pos_name From tavro_positions Where sal_grade=" + Num(grade) + " And dept_id=" + Num(deptIds[d - 1]), true);
          QString cell;
          for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next()) {
            const QString name = FDQryTemp.Fields(0).AsString();
            // Several positions at one grade share a cell, with "/" and a line break between
            // names.
            cell = cell.isEmpty() ? name : cell + QStringLiteral("/\r\n") + name;
          }
          if (!cell.isEmpty()) Grid->SetCell(d, r, cell);
        }
        progress->StepIt();
        progress->SetInfo(QStringLiteral("正在处理第 %1 行，第 %2 列数据！").arg(r).arg(d));
        UI()->ProcessMessages();
      }
    }
  }
  // The progress window closes here; the method returns true on every path that reaches its end.
  progress.reset();
  FDQryTemp.Close();
  return true;
}

QString TDMSys::PLMatrixFileName(const QString& ProjectName, const QDate& Today) {
  // The project name, the sheet title and today's date as six digits (two-digit year, month, day),
  // with an upper-case .XLS extension.
  return ProjectName + kMatrixSheet + Today.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".XLS");
}

bool TDMSys::ExportPL(IStringGrid* Grid) {
  // The proposal is a workbook, so the dialog opens on the workbook type: opened on another type it
  // would turn the proposed extension into that type's.
  int filterIndex = kXlsFilterIndex;
  // filterIndex goes in as the type to open on and comes back as the type the user chose.
  const QString chosen = UI()->SaveFileName(QStringLiteral("另存为"), SavePagesDialogFilter, PLMatrixFileName(ProjectName, QDate::currentDate()), &filterIndex);
  if (chosen.isEmpty()) return false;
  // the file is what its name says: the chosen type's extension is added when the name lacks it,
  // and the format follows that extension ("矩阵.csv" under the workbook type becomes "矩阵.csv.xls")
  const QString fileName = ExportFileName(chosen, filterIndex);
  if (fileName.isEmpty()) return false;
  // The chosen type is remembered in SaveFilterIndex only once a file name is settled.
  SaveFilterIndex = filterIndex;
  // The row count without the header, used by the note when the matrix spreads over several
  // sheets.
  const int rows = qMax(Grid->RowCount() - 1, 0);
  const int sheets = SavePLMatrix(Grid, fileName);
  // A single-sheet export shows no message.
  if (sheets > 1) UI()->ShowInfo(QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(fileName)) + ExportSheetsNote(rows, sheets) + QStringLiteral("。"));
  return true;
}

int TDMSys::SavePLMatrix(IStringGrid* Grid, const QString& FileName) {
  // a matrix wider than a workbook's 256 columns is refused as .xls with the writer's reason, and
  // nothing is written: the file is replaced only when complete
  const QString extension = QFileInfo(FileName).suffix().toLower();
  // The format follows the extension with case ignored, so "M.XLSX" keeps the line breaks.
  const TExportTable table = MatrixTable(Grid, extension == QStringLiteral("xlsx") || extension == QStringLiteral("pdf"));
  QString error;
  int sheets = 1;
  // A pdf gives back no error or sheet count here and is reported as one sheet.
  if (extension == QStringLiteral("pdf"))
    ExportPagesToFile(table, FileName, kMatrixSheet); // the printout's pages, titled as the sheet
  else if (!ExportToFile(table, FileName, kMatrixSheet, &error, &sheets))
    throw EInOutError(error);
  Logger.InfoFmt(QStringLiteral("导出职位职级矩阵: %s"), QDir::toNativeSeparators(FileName));
  return sheets;
}

// ---- positions from a file (tavro-cli) ----

int TDMSys::ImportPositions(const QString& FileName, int* Updated, int* NewDepts) {
  const QString project = ProjectKey();
  QList<TPositionCsvReader::TRow> rows;
  QString error;
  // A file the reader cannot parse stops the import before the database is read or written.
  if (!TPositionCsvReader::Parse(ReadTextFileAuto(FileName), &rows, &error)) throw Exception(error);

  // The 0x1f separator keeps ("A", "BC") and ("AB", "C") apart as keys.
  auto deptKey = [](const QString& code, const QString& name) { return code + QChar(0x1f) + name; };
  QHash<QString, qint64> depts;
  RunSQL(&FDQryTemp, "Select id,dept_code,dept_name From tavro_depts Where project_id=" + project + " Order By id", true);
  for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next()) {
    const QString key = deptKey(FDQryTemp.Fields(1).AsString(), FDQryTemp.Fields(2).AsString());
    // Departments sharing a code and name keep the lowest id, the first in id order.
    if (!depts.contains(key)) depts.insert(key, FDQryTemp.Fields(0).AsInteger());
  }
  QHash<QString, qint64> positions; // by department and position code
  RunSQL(&FDQryTemp,
         "Select P.id,P.dept_id,P.pos_code From tavro_positions P,tavro_depts D Where P.dept_id=D.id And D.project_id=" + project + " Order By P.id",
         true);
  for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next()) {
    const QString code = FDQryTemp.Fields(2).AsString();
    const QString key = FDQryTemp.Fields(1).AsString() + QChar(0x1f) + code;
    // A position without a code is never keyed, so every file row without a code is inserted as
    // new.
    if (!code.isEmpty() && !positions.contains(key)) positions.insert(key, FDQryTemp.Fields(0).AsInteger());
  }
  FDQryTemp.Close();

  const QString ratingColumns = QStringLiteral("impact, contribution, communication, frame, innovation, complexity, knowledge, team, breadth, fatalness, environment");
  // Fifteen placeholders: code, name, department, the eleven ratings in the order of
  // ratingColumns, then grade, so row.Ratings must supply those eleven in that order.
  const QString insertSql = "INSERT INTO tavro_positions (pos_code, pos_name, dept_id, " + ratingColumns + ", sal_grade) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  const QString updateSql = QStringLiteral(
      "UPDATE tavro_positions SET pos_name = ?, impact = ?, contribution = ?, communication = ?, frame = ?, innovation = ?, complexity = ?, "
      "knowledge = ?, team = ?, breadth = ?, fatalness = ?, environment = ?, sal_grade = COALESCE(?, sal_grade) WHERE id = ?");
  int inserted = 0, updated = 0, newDepts = 0;
  TTransactionScope transaction(FDConn, QStringLiteral("import_positions"));
  try {
    for (const TPositionCsvReader::TRow& row : rows) {
      const QString dk = deptKey(row.DeptCode, row.DeptName);
      auto dept = depts.constFind(dk);
      qint64 deptId;
      if (dept == depts.constEnd()) {
        // A department missing from the project is created once and added to the map, so later
        // rows of the same department reuse its id.
        FDConn.ExecSQL(QStringLiteral("INSERT INTO tavro_depts (project_id, dept_code, dept_name) VALUES (?, ?, ?)"),
                       {project.toLongLong(), row.DeptCode, row.DeptName});
        deptId = FDConn.LastInsertRowId();
        depts.insert(dk, deptId);
        ++newDepts;
      } else {
        deptId = dept.value();
      }
      const QString pk = Num(deptId) + QChar(0x1f) + row.PosCode;
      auto existing = row.PosCode.isEmpty() ? positions.constEnd() : positions.constFind(pk);
      if (existing != positions.constEnd()) {
        QVariantList values{row.PosName};
        values << row.Ratings << row.Grade << existing.value();
        FDConn.ExecSQL(updateSql, values);
        ++updated;
      } else {
        QVariantList values{row.PosCode, row.PosName, deptId};
        values << row.Ratings << row.Grade;
        FDConn.ExecSQL(insertSql, values);
        // The new position is keyed too, so a later file row with the same department and code
        // updates it instead of adding a second.
        if (!row.PosCode.isEmpty()) positions.insert(pk, FDConn.LastInsertRowId());
        ++inserted;
      }
    }
    transaction.Commit();
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("导入岗位"));
    // Any failure undoes every department and position this import wrote, and no counts are
    // reported.
    transaction.Rollback();
    throw;
  }
  Logger.InfoFmt(QStringLiteral("导入岗位 %s: 新增 %d，更新 %d，新建部门 %d"), QDir::toNativeSeparators(FileName), inserted, updated, newDepts);
  if (Updated) *Updated = updated;
  if (NewDepts) *NewDepts = newDepts;
  // Returns the number of positions inserted; the update and new-department counts go out only
  // through the pointers given.
  return inserted;
}
