// Staff placement: the import of staff salaries, matching to departments and positions, and the
// data behind the placement window and the rule dialog.
#include "core/Exceptions.h"
#include "core/IComboItems.h"
#include "core/IDataGrid.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "placement/PlacementText.h"
#include "placement/StaffCsvFile.h"
#include "platform/IProgress.h"
#include "platform/IUiServices.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const QString kCaption = QStringLiteral("提示");
const QString kSalarySelect = QStringLiteral("Select * From `tavro_salary` Where project_id=");

bool IsNameBlank(QChar c) { return c == QChar(0x20) || c == QChar(0x09) || c == QChar(0x3000); }

// A plain decimal of at most 15 digits ("4200", "-3412.50"): the digits as an integer are exact,
// and so is the power of ten, so their quotient is the correctly rounded value, the very double
// QString::toDouble gives. False, with nothing read, for every other form.
bool PlainDecimal(const QString& text, double* value) {
  static const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  const bool negative = n > 0 && p[0] == QLatin1Char('-');
  qint64 mantissa = 0;
  int digits = 0, decimals = -1;
  for (qsizetype i = negative ? 1 : 0; i < n; ++i) {
    const char16_t c = p[i].unicode();
    if (c >= '0' && c <= '9') {
      if (++digits > 15) return false;
      mantissa = mantissa * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0 && digits > 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (digits == 0 || decimals == 0) return false;
  double v = double(mantissa);
  if (decimals > 0) v /= kPow10[decimals];
  *value = negative ? -v : v;
  return true;
}

// The salary's fixed number format: "." as decimal separator, no digit grouping, whatever the
// user's locale says. QString::toDouble reads the C format and rejects group separators; the
// common plain form is read directly (a hundred thousand rows make the difference count).
bool ParseSalary(const QString& text, double* value) {
  if (PlainDecimal(text, value)) return true;
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

void Step(IProgress* progress) {
  if (progress) progress->StepIt();
}

void Info(IProgress* progress, const QString& text) {
  if (progress) progress->SetInfo(text);
}
} // namespace

// ---- import ----

QString TDMSys::NormalizeStaffName(const QString& AName) {
  const QString trimmed = TStaffCsvFile::TrimControls(AName);
  // most names hold no blank at all: nothing to collapse
  if (std::none_of(trimmed.cbegin(), trimmed.cend(), IsNameBlank)) return trimmed;
  QString result;
  result.reserve(trimmed.size());
  bool inRun = false;
  for (const QChar c : trimmed) {
    if (IsNameBlank(c)) {
      if (!inRun) result += QChar(0x20);
      inRun = true;
    } else {
      result += c;
      inRun = false;
    }
  }
  return TStaffCsvFile::TrimControls(result);
}

int TDMSys::ImportListNumber(const QString& Text, int Default) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  return ok ? n : Default;
}

TDMSys::TSalaryColumnChoices TDMSys::SalaryColumnChoices(int RowCount, int ColumnCount) {
  TSalaryColumnChoices c;
  if (ColumnCount > 0) {
    for (int i = 1; i <= ColumnCount; ++i) c.ColumnItems << QString::number(i);
    // defaults: code 1, name 1, department 3, position 4, salary 5; beyond the list: none
    auto pick = [ColumnCount](int column) { return column <= ColumnCount ? column - 1 : -1; };
    c.CodeIndex = pick(1);
    c.NameIndex = pick(1);
    c.DeptIndex = pick(3);
    c.PosIndex = pick(4);
    c.SalaryIndex = pick(5);
  }
  if (RowCount > 0) {
    for (int i = 1; i <= RowCount; ++i) c.RowItems << QString::number(i);
    c.StartRowIndex = RowCount >= 2 ? 1 : 0;
  }
  return c;
}

QStringList TDMSys::SalaryImportConfirmation(const TSalaryImportOptions& Options) {
  auto yesNo = [](bool b) { return b ? QStringLiteral("：是") : QStringLiteral("：否"); };
  auto column = [](const QString& caption, int col) { return caption + QStringLiteral("：第") + QString::number(col) + QStringLiteral("列"); };
  QStringList lines;
  lines << QStringLiteral("文件路径：") + Options.FileName;
  lines << column(QStringLiteral("员工编号"), Options.CodeCol);
  lines << column(QStringLiteral("员工姓名"), Options.NameCol);
  lines << column(QStringLiteral("所属部门"), Options.DeptCol);
  lines << column(QStringLiteral("当前岗位"), Options.PosCol);
  lines << column(QStringLiteral("套档薪酬"), Options.SalaryCol);
  lines << QStringLiteral("数据起始") + QStringLiteral("行：第") + QString::number(Options.StartRow) + QStringLiteral("行");
  lines << QStringLiteral("员工分类") + QStringLiteral("：") + Options.StaffClass;
  lines << TPlacementText::AppendCaption() + yesNo(Options.Append);
  lines << TPlacementText::AutoMatchCaption() + yesNo(Options.AutoMatch);
  if (Options.AutoMatch) lines << QStringLiteral("自动匹配方式") + QStringLiteral("：") + TPlacementText::MatchModeText(Options.MatchMode);
  lines << TPlacementText::PlaceAfterImportCaption() + yesNo(Options.PlaceAfterImport);
  return lines;
}

QString TDMSys::SalaryImportMessage(quint8 Code, int ErrRow, const QString& FieldText) {
  const QString row = QString::number(ErrRow);
  switch (Code) {
  case 0: return QString();
  case 1: return QStringLiteral("第 ") + row + QStringLiteral(" 行员工没有姓名，请核对文件！");
  case 2:
    return QStringLiteral("第 ") + row + QStringLiteral(" 行套档薪酬填写有误：") + QStringLiteral("必须是大于 0 的数字（当前值「") + FieldText +
           QStringLiteral("」）！");
  case 3: return QStringLiteral("第 ") + row + QStringLiteral(" 行套档薪酬为 0，属于数据错误，请核对后重新导入！");
  case 4: return QStringLiteral("第 ") + row + QStringLiteral(" 行套档薪酬为负数，属于数据错误，请核对后重新导入！");
  case 5: {
    // the reason the file could not be read, when there is one, follows the usual advice
    const QString text = QStringLiteral("文件读取失败，请确认文件是 CSV 格式且未被其他程序占用！");
    return FieldText.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + FieldText;
  }
  case 6: return QStringLiteral("写入员工薪酬数据时出错，已整体回滚，原有数据未被修改：\r\n\r\n") + FieldText;
  default: return QStringLiteral("导入失败（错误代码 %1）").arg(Code);
  }
}

void TDMSys::DeleteSalData() {
  RunSQL(&FDQryTemp, QStringLiteral("Delete From tavro_salary Where project_id=") + ProjectKey(), false);
}

void TDMSys::InsertSalData(const QString& scode, const QString& sname, const QString& sclass, const QString& rdeptname, const QString& rpos,
                           double comsal) {
  // built in one buffer: a hundred thousand rows make the temporaries of a chain of + count
  static const QString head =
      QStringLiteral("Insert Into tavro_salary(project_id,staff_code,staff_name,staff_class,real_dept_name,real_position,compute_salary) values(");
  const QString texts[] = {scode, sname, sclass, rdeptname, rpos};
  QString sql;
  sql.reserve(head.size() + 64 + scode.size() + sname.size() + sclass.size() + rdeptname.size() + rpos.size());
  sql += head;
  sql += ProjectKey();
  for (const QString& text : texts) {
    sql += QLatin1String(",'");
    sql += QuotedStr(text);
    sql += QLatin1Char('\'');
  }
  sql += QLatin1Char(',');
  sql += TPlacementText::GeneralFloat(comsal);
  sql += QLatin1Char(')');
  RunSQL(&FDQryTemp, sql, false);
}

quint8 TDMSys::ImportRows(const TStaffCsvFile& Csv, const TSalaryImportOptions& Options, IProgress* Progress, TSalaryImportResult& Result) {
  Result.ErrRow = 0;
  Result.ErrCol = 0;
  Result.Imported = 0;
  auto fail = [&](quint8 code, int row, int col) {
    Result.Code = code;
    Result.ErrRow = row;
    Result.ErrCol = col;
    Result.ErrMsg = SalaryImportMessage(code, row, code == 2 ? Csv.GetCsvField(row, col) : code == 5 ? Csv.LoadError() : QString());
    return code;
  };
  if (!Csv.Loaded() || Csv.RowCount() == 0) return fail(5, 0, 0);
  const int startRow = qMax(1, Options.StartRow);
  const int rowCount = Csv.RowCount();
  if (rowCount < startRow) return fail(5, 0, 0);
  const int nameCol = Options.NameCol, salaryCol = Options.SalaryCol;
  const int count = rowCount - startRow + 1;
  if (Progress) {
    Progress->SetRange(0, 2 * count);
    Progress->SetPosition(0);
  }

  // every row is checked before anything is deleted or written; the names and amounts the
  // check works out are the ones written, so each row is read and converted once
  QStringList names;
  std::vector<double> salaries;
  names.reserve(count);
  salaries.reserve(size_t(count));
  for (int r = startRow; r <= rowCount; ++r) {
    if (Progress && ProgressTextDue(r - startRow + 1, count))
      Progress->SetInfo(QStringLiteral("正在检查数据 - 第 ") + QString::number(r) + QStringLiteral(" 行"));
    UI()->ProcessMessages();
    names << NormalizeStaffName(Csv.GetCsvField(r, nameCol));
    if (names.last().isEmpty()) return fail(1, r, nameCol);
    double salary = 0;
    if (!ParseSalary(Csv.GetCsvField(r, salaryCol), &salary)) return fail(2, r, salaryCol);
    if (salary == 0) return fail(3, r, salaryCol);
    if (salary < 0) return fail(4, r, salaryCol);
    salaries.push_back(salary);
    Step(Progress);
  }

  // the delete and the inserts stand or fall together: a failure never leaves the project
  // with its old rows gone and the new ones half written
  const bool nested = FDConn.InTransaction();
  try {
    TTransactionScope transaction(FDConn, QStringLiteral("import_staff_rows"), QStringLiteral("导入员工薪酬：回滚"));
    if (!Options.Append) DeleteSalData();
    for (int r = startRow; r <= rowCount; ++r) {
      if (Progress && ProgressTextDue(r - startRow + 1, count))
        Progress->SetInfo(QStringLiteral("正在导入数据 - 第 ") + QString::number(r) + QStringLiteral(" 行"));
      UI()->ProcessMessages();
      const int i = r - startRow;
      InsertSalData(Csv.GetCsvField(r, Options.CodeCol), names[i], Options.StaffClass, Csv.GetCsvField(r, Options.DeptCol),
                    Csv.GetCsvField(r, Options.PosCol), salaries[size_t(i)]);
      Step(Progress);
    }
    transaction.Commit();
  } catch (const std::exception& e) {
    if (nested) throw; // the outer transaction's owner decides
    Logger.LogException(&e, QStringLiteral("导入员工薪酬"));
    Info(Progress, QString());
    Result.Code = 6;
    Result.ErrMsg = SalaryImportMessage(6, 0, ExceptionMessage(e));
    return 6;
  }
  Info(Progress, QStringLiteral("导入完成"));
  Result.Code = 0;
  Result.ErrMsg.clear();
  Result.Imported = count;
  return 0;
}

TDMSys::TSalaryImportResult TDMSys::RunSalaryImport(const TStaffCsvFile& Csv, const TSalaryImportOptions& Options, IProgress* Progress) {
  TSalaryImportResult result;
  Logger.InfoFmt(QStringLiteral("导入员工薪酬：%s"), Options.FileName);
  // the import, the matching and the placement are stored together: a run cut off half way (the
  // program killed, the machine off) leaves the rows exactly as they were before it
  std::unique_ptr<TTransactionScope> transaction;
  auto lost = [&](const QString& reason) {
    // nothing of the run is stored: it is reported as the import's failure
    if (transaction) transaction->Rollback();
    result = TSalaryImportResult();
    result.Code = 6;
    result.ErrMsg = SalaryImportMessage(6, 0, reason);
    Logger.Warn(QStringLiteral("导入员工薪酬失败：") + result.ErrMsg);
    return result;
  };
  try {
    transaction = std::make_unique<TTransactionScope>(FDConn, QStringLiteral("salary_import"), QStringLiteral("导入员工薪酬：回滚"));
    if (ImportRows(Csv, Options, Progress, result) != 0) {
      transaction->Rollback(); // nothing was written; the check refused the file
      Logger.Warn(QStringLiteral("导入员工薪酬失败：") + result.ErrMsg);
      return result;
    }
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("导入员工薪酬"));
    return lost(ExceptionMessage(e));
  }
  Logger.InfoFmt(QStringLiteral("导入员工薪酬完成：%d 条"), result.Imported);
  if (Options.AutoMatch) {
    // the import stands whatever matching does; its failure is reported, not the import's
    try {
      result.Matched = PosDataMatch(Options.MatchMode, result.DeptCount, result.PosCount);
    } catch (const std::exception& e) {
      Logger.LogException(&e, QStringLiteral("自动匹配"));
      if (!FDConn.InTransaction()) return lost(ExceptionMessage(e)); // the engine gave up the whole run
      result.Matched = false;
      UI()->MessageBox(QStringLiteral("自动匹配时出错：\r\n\r\n") + ExceptionMessage(e), kCaption, TMsgIcon::Error, TMsgButtons::Ok);
    }
    const int imported = result.Imported;
    if (result.Matched && (result.DeptCount < imported || result.PosCount < imported))
      UI()->MessageBox(QStringLiteral("导入已完成，但存在未能自动匹配的数据：\r\n\r\n部门匹配 ") + QString::number(result.DeptCount) +
                           QStringLiteral(" 条，岗位匹配 ") + QString::number(result.PosCount) + QStringLiteral(" 条，共导入 ") +
                           QString::number(imported) + QStringLiteral(" 条。") + "\r\n" + "\r\n" +
                           QStringLiteral("未匹配的行无法计算套档薪酬，请检查部门名、岗位名是否与项目设置一致。"),
                       QStringLiteral("存在未匹配数据"), TMsgIcon::Warning, TMsgButtons::Ok);
  }
  if (Options.PlaceAfterImport) {
    result.PlacedCount = CalcStaffSal(Progress);
    result.Placed = true;
    if (!FDConn.InTransaction()) return lost(QStringLiteral("计算靠档薪酬时数据库中止了整个事务"));
  }
  try {
    transaction->Commit();
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("导入员工薪酬：提交"));
    return lost(ExceptionMessage(e));
  }
  return result;
}

// ---- matching ----

bool TDMSys::PosDataMatch(quint8 MatchMode, int& DeptCount, int& PosCount) {
  DeptCount = 0;
  PosCount = 0;
  if (MatchMode > 1) return false;
  const QString id = ProjectKey();
  auto changes = [this]() {
    RunSQL(&FDQryTemp, QStringLiteral("Select changes() As intN"), true);
    return int(FDQryTemp.FieldByName(QStringLiteral("intN")).AsInteger());
  };
  // the two updates stand together: positions matched without their departments are never stored
  TTransactionScope transaction(FDConn, QStringLiteral("staff_match"));
  if (MatchMode == 0) {
    // the lowest id among the project's positions of that name; searched by name, then the
    // department checked by key, so the cost grows with the staff rows only
    RunSQL(&FDQryTemp,
           QStringLiteral("Update `tavro_salary` Set position_id = m.pid From (Select p.pos_name As pname, Min(p.id) As pid From `tavro_positions` p"
                          " Inner Join `tavro_depts` d On d.id = p.dept_id Where d.project_id=") +
               id + " Group By p.pos_name) m Where `tavro_salary`.project_id=" + id + " And m.pname = `tavro_salary`.real_position",
           false);
    PosCount = changes();
    RunSQL(&FDQryTemp,
           QStringLiteral("Update `tavro_salary` Set dept_id = (Select p.dept_id From `tavro_positions` p  Where p.id = `tavro_salary`.position_id) "
                          "Where project_id=") +
               id + "   And position_id Is Not Null" + "   And Exists (Select 1 From `tavro_positions` p" +
               "                Where p.id = `tavro_salary`.position_id)",
           false);
    DeptCount = changes();
  } else {
    RunSQL(&FDQryTemp,
           QStringLiteral("Update `tavro_salary` Set dept_id = (Select d.id From `tavro_depts` d  Where d.dept_name = `tavro_salary`.real_dept_name    "
                          "And d.project_id=") +
               id + ")" + " Where project_id=" + id + "   And Exists (Select 1 From `tavro_depts` d" +
               "                Where d.dept_name = `tavro_salary`.real_dept_name" + "                  And d.project_id=" + id + ")",
           false);
    DeptCount = changes();
    RunSQL(&FDQryTemp,
           QStringLiteral("Update `tavro_salary` Set position_id = (Select p.id From `tavro_positions` p  Where p.pos_name = `tavro_salary`.real_position    "
                          "And p.dept_id = `tavro_salary`.dept_id) Where project_id=") +
               id + "   And dept_id Is Not Null" + "   And Exists (Select 1 From `tavro_positions` p" +
               "                Where p.pos_name = `tavro_salary`.real_position" + "                  And p.dept_id = `tavro_salary`.dept_id)",
           false);
    PosCount = changes();
  }
  transaction.Commit();
  Logger.InfoFmt(QStringLiteral("自动匹配（%s）：部门 %d 条，岗位 %d 条"), TPlacementText::MatchModeText(MatchMode), DeptCount, PosCount);
  return true;
}

void TDMSys::FDQrySalaryBeforePost(TDataSet& DataSet) {
  const QString text = DataSet.FieldByName(QStringLiteral("position_id")).AsString().trimmed();
  if (text.isEmpty()) return;
  bool ok = false;
  const qint64 positionId = text.toLongLong(&ok);
  if (!ok) return;
  RunSQL(&FDQryTemp, QStringLiteral("Select dept_id From `tavro_positions` Where id=") + QString::number(positionId), true);
  // a position that no longer exists gives no department; the row keeps the one it has
  if (FDQryTemp.IsEmpty()) return;
  DataSet.FieldByName(QStringLiteral("dept_id")).SetValue(FDQryTemp.FieldByName(QStringLiteral("dept_id")).AsInteger());
}

// ---- the placement window and the rule dialog ----

void TDMSys::LoadSalImp(IDataGrid* Sender) {
  const QString id = ProjectKey();
  RunSQL(&FDQrySalary, kSalarySelect + id, true);
  if (!Sender) return;
  const int positionColumn = 5;
  Sender->ClearColumnLists(positionColumn);
  FillColumnLists(QStringLiteral("SELECT position.id, depts.dept_name || '—' || position.pos_name Name FROM `tavro_depts` depts,`tavro_positions` position "
                                 "WHERE depts.ID=position.dept_id And depts.project_id = ") +
                      id + " ORDER BY Name",
                  Sender, positionColumn, QStringLiteral("ID"), QStringLiteral("Name"));
  Sender->SetColumnLeftAligned(positionColumn);
}

void TDMSys::RefreshStaffSal(quint8 FilterIndex) {
  static const char* const kWhere[] = {"", "position_id Is Not Null And ", "position_id Is Null And ", "result_salary Is Null And "};
  if (FilterIndex > 3) return;
  RunSQL(&FDQrySalary,
         QStringLiteral("Select * From `tavro_salary` Where ") + QString::fromLatin1(kWhere[FilterIndex]) + "project_id=" +
             ProjectKey(),
         true);
}

int TDMSys::EmpMatchClear() {
  // one statement for the whole project, as the question promises, whatever filter the grid shows
  const QString id = ProjectKey();
  RunSQL(&FDQryTemp, QStringLiteral("Delete From `tavro_salary` Where project_id=") + id, false);
  const int deleted = FDQryTemp.RowsAffected();
  Logger.InfoFmt(QStringLiteral("清空员工薪酬套档数据：%d 条"), deleted);
  RunSQL(&FDQrySalary, kSalarySelect + id, true);
  return deleted;
}

void TDMSys::LoadCalcRuleList(IComboItems* Sender) {
  if (Sender) Sender->ClearItems();
  FillComboItems(Sender, QStringLiteral("select * From `tavro_calc_rule` Order By id"), QStringLiteral("id"), QStringLiteral("calc_name"));
}

QString TDMSys::LoadCalcRuleDescp(int RuleID) {
  RunSQL(&FDQryTemp, QStringLiteral("Select calc_description From `tavro_calc_rule` Where id=") + QString::number(RuleID), true);
  if (FDQryTemp.IsEmpty()) return QString();
  return FDQryTemp.FieldByName(QStringLiteral("calc_description")).AsString();
}

QString TDMSys::LoadCalcRuleName(int RuleID) {
  RunSQL(&FDQryTemp, QStringLiteral("Select calc_name From `tavro_calc_rule` Where id=") + QString::number(RuleID), true);
  if (FDQryTemp.IsEmpty()) return QString();
  return FDQryTemp.FieldByName(QStringLiteral("calc_name")).AsString();
}

bool TDMSys::CheckCalcRuleChosen() {
  if (FDQryProject.Active() && !FDQryProject.IsEmpty() && !FDQryProject.FieldByName(QStringLiteral("compute_model")).IsNull()) return true;
  UI()->MessageBox(QStringLiteral("套档规则没有选择，请选择后保存！"), kCaption, TMsgIcon::Information, TMsgButtons::Ok);
  return false;
}

int TDMSys::RecalcStaffSal(const std::function<void()>& AfterCalc) {
  if (!CheckCalcRuleChosen()) return -1;
  if (UI()->MessageBox(QStringLiteral("重新计算将清除以前的数据，是否继续？"), kCaption, TMsgIcon::Information, TMsgButtons::YesNo) != TMsgResult::Yes)
    return -1;
  const int count = CalcStaffSal(nullptr);
  // the window shows the new placements behind the count, not the rows the run walked
  if (AfterCalc) AfterCalc();
  UI()->MessageBox(QStringLiteral("共有 ") + QString::number(count) + QStringLiteral(" 条薪酬数据被计算！"), kCaption, TMsgIcon::Information,
                   TMsgButtons::Ok);
  return count;
}

bool TDMSys::ClearStaffSal() {
  if (UI()->MessageBox(QStringLiteral("是否删除所有员工薪酬套档数据？"), kCaption, TMsgIcon::Information, TMsgButtons::YesNo) != TMsgResult::Yes)
    return false;
  EmpMatchClear();
  return true;
}

int TDMSys::CurrentCalcRule() {
  if (!FDQryProject.Active() || FDQryProject.IsEmpty()) return 0;
  bool ok = false;
  const int rule = FDQryProject.FieldByName(QStringLiteral("compute_model")).AsString().trimmed().toInt(&ok);
  return ok ? rule : 0;
}

void TDMSys::SetCalcRule(int RuleID) {
  FDQryProject.FieldByName(QStringLiteral("compute_model")).SetValue(RuleID);
}

void TDMSys::SaveCalcRule() {
  if (FDQryProject.State() == TDataSetState::dsEdit) FDQryProject.Post();
}

void TDMSys::CancelCalcRule() {
  // a rule chosen and then cancelled must not be stored by the next post of the project row
  if (FDQryProject.State() == TDataSetState::dsEdit) FDQryProject.Cancel();
}

namespace {
const QString kColumnChoiceSection = QStringLiteral("SalaryImportColumns");
QString ColumnChoiceKey(qint64 project) { return QStringLiteral("Project") + QString::number(project); }
} // namespace

bool TDMSys::LoadSalaryColumnChoice(int ColumnCount, TSalaryImportOptions& Options) const {
  qint64 project = 0;
  if (!TryProjectKey(&project)) return false;
  // "code,name,department,position,salary,start row"; 0 leaves a column out
  const QStringList parts = TIniFile(FIniFile).ReadString(kColumnChoiceSection, ColumnChoiceKey(project), QString()).split(QLatin1Char(','));
  if (parts.size() != 6) return false;
  int v[6];
  for (int i = 0; i < 6; ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok || v[i] < 0 || (i < 5 && v[i] > ColumnCount)) return false;
  }
  if (v[1] < 1 || v[4] < 1 || v[5] < 1) return false;
  Options.CodeCol = v[0];
  Options.NameCol = v[1];
  Options.DeptCol = v[2];
  Options.PosCol = v[3];
  Options.SalaryCol = v[4];
  Options.StartRow = v[5];
  return true;
}

void TDMSys::SaveSalaryColumnChoice(const TSalaryImportOptions& Options) {
  qint64 project = 0;
  if (!TryProjectKey(&project)) return;
  const QList<int> v = {Options.CodeCol, Options.NameCol, Options.DeptCol, Options.PosCol, Options.SalaryCol, Options.StartRow};
  QStringList parts;
  for (int n : v) parts << QString::number(n);
  SaveIniValue(kColumnChoiceSection, ColumnChoiceKey(project), parts.join(QLatin1Char(',')));
}
