// Projects, the current project and departments.
#include "core/Exceptions.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/IUiServices.h"

#include <QDateTime>

// The text ProjectKey throws and that actions needing an open project show.
QString TDMSys::NoProjectMessage() { return QStringLiteral("当前没有打开的项目，请先选择项目！"); }

// Parses the trimmed ProjectID as a 64-bit number and is true only when it parses and is above
// zero: " 12 " gives 12 and true, while "", "0" or "-3" give false.
bool TDMSys::TryProjectKey(qint64* Key) const {
  bool ok = false;
  *Key = ProjectID.trimmed().toLongLong(&ok);
  return ok && *Key > 0;
}

// Every project-scoped statement splices the id in as a bare number, so it is checked here once.
QString TDMSys::ProjectKey() const {
  qint64 key = 0;
  // The key is rebuilt from the parsed number, so an id held as " 12" is spliced as "12".
  if (!TryProjectKey(&key)) throw EDatabaseError(NoProjectMessage());
  return QString::number(key);
}

// Opens the newest visible project by creation time. It returns false, with the open project left
// as it was, when there is none.
bool TDMSys::LoadLastPrj() {
  // hide=0 also outside: a hidden project saved in the same second as the newest visible one
  // must not be the one opened; on such a tie the later row wins
  RunSQL(&FDQryTemp,
         QStringLiteral("SELECT id,project_name,pe_mode FROM tavro_projects WHERE created_at=( SELECT max(created_at) FROM tavro_projects WHERE "
                        "hide=0) AND hide=0 ORDER BY id DESC"),
         true);
  if (FDQryTemp.IsEmpty()) return false;
  FDQryTemp.First();
  ProjectID = FDQryTemp.FieldByName(QStringLiteral("id")).AsString();
  ProjectName = FDQryTemp.FieldByName(QStringLiteral("project_name")).AsString();
  IPEEnable = FDQryTemp.FieldByName(QStringLiteral("pe_mode")).AsBoolean();
  // FDQryProject is narrowed to the opened project's single row. ProjectKey throws should that
  // row's id not be a positive number.
  RunSQL(&FDQryProject, QStringLiteral("select * from tavro_projects where id=") + ProjectKey(), true);
  return true;
}

// Makes the project with this id the open one, leaving FDQryProject holding just its row. A
// non-numeric id returns false before any query. An unknown id returns false with FDQryProject
// emptied and the open project unchanged.
bool TDMSys::OpenProject(const QString& id) {
  bool ok = false;
  const qint64 key = id.trimmed().toLongLong(&ok);
  if (!ok) return false;
  RunSQL(&FDQryProject, QStringLiteral("select * from tavro_projects where id=") + QString::number(key), true);
  if (FDQryProject.IsEmpty()) return false;
  ProjectID = FDQryProject.FieldByName(QStringLiteral("id")).AsString();
  ProjectName = FDQryProject.FieldByName(QStringLiteral("project_name")).AsString();
  IPEEnable = FDQryProject.FieldByName(QStringLiteral("pe_mode")).AsBoolean();
  return true;
}

// Dispatches list actions by code: 1 appends a visible row, 2 edits the current row, 3 and 4 stamp
// created_at or modified_at and post, 5 lists visible projects and 6 lists all, 7 opens the
// current row, and 8 deletes it with its data. Only 7 and 8 return false, and only when the list
// has no row.
bool TDMSys::PrjOperation(quint8 Action) {
  switch (Action) {
  case 1:
    // A row can only be appended to an open data set, so the visible list is loaded first.
    if (!FDQryProject.Active()) PrjOperation(5);
    FDQryProject.Append();
    FDQryProject.FieldByName(QStringLiteral("hide")).SetAsBoolean(false);
    return true;
  case 2:
    FDQryProject.Edit();
    return true;
  case 3:
    FDQryProject.FieldByName(QStringLiteral("created_at")).SetAsDateTime(QDateTime::currentDateTime());
    FDQryProject.Post();
    return true;
  case 4: {
    FDQryProject.FieldByName(QStringLiteral("modified_at")).SetAsDateTime(QDateTime::currentDateTime());
    FDQryProject.Post();
    // the open project's name and mode follow its edited row
    if (!ProjectID.isEmpty() && FDQryProject.FieldByName(QStringLiteral("id")).AsString() == ProjectID) {
      ProjectName = FDQryProject.FieldByName(QStringLiteral("project_name")).AsString();
      IPEEnable = FDQryProject.FieldByName(QStringLiteral("pe_mode")).AsBoolean();
    }
    return true;
  }
  case 5:
    RunSQL(&FDQryProject, QStringLiteral("Select * From tavro_projects Where Hide=0"), true);
    return true;
  case 6:
    RunSQL(&FDQryProject, QStringLiteral("Select * From tavro_projects"), true);
    return true;
  case 7:
    if (!FDQryProject.Active() || FDQryProject.IsEmpty()) return false;
    ProjectID = FDQryProject.FieldByName(QStringLiteral("id")).AsString();
    ProjectName = FDQryProject.FieldByName(QStringLiteral("project_name")).AsString();
    IPEEnable = FDQryProject.FieldByName(QStringLiteral("pe_mode")).AsBoolean();
    return true;
  case 8: {
    if (!FDQryProject.Active() || FDQryProject.IsEmpty()) return false;
    // Declining still returns true, so the caller does not report that there is nothing to delete.
    if (!FUI->AskYesNo(QStringLiteral("是否删除项目及项目下的所有数据？"))) return true;
    if (FDQryProject.State() == TDataSetState::dsInsert) {
      FDQryProject.Cancel(); // a row never saved has no data to delete
      return true;
    }
    const QString id = QString::number(FDQryProject.FieldByName(QStringLiteral("id")).AsInteger());
    // the project and its data go together or not at all
    {
      TTransactionScope transaction(FDConn, QStringLiteral("delete_project"));
      // Positions go first because their statement finds their departments through tavro_depts,
      // which the next statement empties for this project.
      RunSQL(&FDQryTemp, QStringLiteral("Delete From tavro_positions Where dept_id in (Select ID From tavro_depts Where project_id=") + id + ")", false);
      RunSQL(&FDQryTemp, QStringLiteral("Delete From tavro_depts Where project_id=") + id, false);
      RunSQL(&FDQryTemp, QStringLiteral("Delete From tavro_salary Where project_id=") + id, false);
      RunSQL(&FDQryTemp, QStringLiteral("Delete From tavro_salarystd Where project_id=") + id, false);
      FDQryProject.Delete();
      // Commit is reached only when every delete, including the row's own, succeeded.
      transaction.Commit();
    }
    Logger.InfoFmt(QStringLiteral("删除项目: %s"), id);
    // the other windows must not go on working on a project that is gone
    if (ProjectID == id) {
      ProjectID.clear();
      ProjectName.clear();
      IPEEnable = false;
    }
    return true;
  }
  default:
    return true;
  }
}

// Counts all projects, hidden ones included, and those created from the first day of the current
// local month up to, but not including, the first day of the next.
void TDMSys::GetProjectStatic(int& TotelProject, int& MonthlyProject) {
  RunSQL(&FDQryTemp,
         QStringLiteral("Select (Select Count(*) From tavro_projects) As TotalCnt, (Select Count(*) From tavro_projects Where created_at >= "
                        "date('now','localtime','start of month') And created_at < date('now','localtime','start of month','+1 month')) As MonthCnt"),
         true);
  TotelProject = int(FDQryTemp.FieldByName(QStringLiteral("TotalCnt")).AsInteger());
  MonthlyProject = int(FDQryTemp.FieldByName(QStringLiteral("MonthCnt")).AsInteger());
}

// Reloads the industry classifications. When the project data set has a current row with a
// classification, it moves to that classification.
void TDMSys::LoadIndusCls() {
  FDQryIndusCls.Close();
  RunSQL(&FDQryIndusCls, QStringLiteral("Select * From tavro_indus_cls"), true);
  // an existing project shows its own standard's industries
  if (FDQryProject.Active() && FDQryProject.CurrentRow() >= 0) {
    const TField cls = FDQryProject.FieldByName(QStringLiteral("indus_cls_id"));
    if (!cls.IsNull()) FDQryIndusCls.Locate(QStringLiteral("id"), cls.AsInteger());
  }
}

void TDMSys::FDQryIndusClsAfterScroll(TDataSet& DataSet) {
  FDQryIndustries.Close();
  // With no current classification row, the parameter is an empty QVariant rather than an old id.
  const QVariant cls = DataSet.CurrentRow() >= 0 ? QVariant(DataSet.FieldByName(QStringLiteral("id")).AsInteger()) : QVariant();
  FDQryIndustries.SetParam(QStringLiteral("cls_id"), cls);
  RunSQL(&FDQryIndustries, QStringLiteral("Select * From tavro_industries Where indus_cls_id=:cls_id"), true);
}

// Gives the middle step of an odd level count: 1 gives 1, 3 gives 2, 5 gives 3, and 7 gives 4
// ((7+1)/2.0 = 4.0).
int TDMSys::CenterLevelOf(int levels) { return qRound((levels + 1) / 2.0); }

// Keeps center_level in step with levels while the project row is edited or inserted. Outside
// those states, or with levels empty or below 1, nothing changes.
void TDMSys::PrjLevelsChange() {
  const TDataSetState st = FDQryProject.State();
  if (st != TDataSetState::dsEdit && st != TDataSetState::dsInsert) return;
  const TField levels = FDQryProject.FieldByName(QStringLiteral("levels"));
  if (levels.IsNull() || levels.AsInteger() < 1) return;
  FDQryProject.FieldByName(QStringLiteral("center_level")).SetAsInteger(CenterLevelOf(int(levels.AsInteger())));
}

// Inserts and saves a visible project and returns its new id. Only 1, 3, 5 or 7 levels are
// accepted. A failure after the append cancels the row before the exception goes on, so no
// half-filled row remains.
qint64 TDMSys::CreateProject(const QString& name, int levels, bool peMode) {
  if (name.trimmed().isEmpty()) throw EConvertError(QStringLiteral("项目名称不能为空，请输入项目名称！"));
  if (levels != 1 && levels != 3 && levels != 5 && levels != 7) throw EConvertError(QStringLiteral("薪酬挡位只能是 1、3、5 或 7！"));
  PrjOperation(1);
  try {
    FDQryProject.FieldByName(QStringLiteral("project_name")).SetAsString(name);
    FDQryProject.FieldByName(QStringLiteral("version")).SetAsInteger(1);
    FDQryProject.FieldByName(QStringLiteral("PE_mode")).SetAsBoolean(peMode);
    FDQryProject.FieldByName(QStringLiteral("levels")).SetAsInteger(levels);
    PrjLevelsChange();
    PrjOperation(3);
  } catch (...) {
    FDQryProject.Cancel();
    throw;
  }
  return FDQryProject.FieldByName(QStringLiteral("id")).AsInteger();
}

// Loads the open project's departments, sorted by code and then name. It throws when no project is
// open.
void TDMSys::LoadDeptList() {
  RunSQL(&FDQryDept, QStringLiteral("Select * From tavro_depts Where project_id=") + ProjectKey() + QStringLiteral(" Order By dept_code,dept_name"),
         true);
}

// Every department row posted from the grid is tied to the open project here. With none open,
// ProjectKey throws.
void TDMSys::FDQryDeptBeforePost(TDataSet& DataSet) { DataSet.FieldByName(QStringLiteral("project_id")).SetAsString(ProjectKey()); }

// Deletes the current department after confirmation and returns a message for the caller to show,
// or an empty string when there is nothing to report. A department still named by positions is
// kept, and the message lists their names joined by "、".
QString TDMSys::DeleteDept() {
  if (!FDQryDept.Active() || FDQryDept.IsEmpty()) return QString();
  // a row never saved has no id to look up: dropping it is all there is to do
  if (FDQryDept.State() == TDataSetState::dsInsert) {
    FDQryDept.Cancel();
    return QString();
  }
  const TField id = FDQryDept.FieldByName(QStringLiteral("id"));
  if (id.IsNull()) return QString();
  const QString key = QString::number(id.AsInteger());
  // in the order the positions were entered, not the order an index on the name would give
  RunSQL(&FDQryTemp, QStringLiteral("Select * From tavro_positions Where dept_id=") + key + QStringLiteral(" Order By id"), true);
  if (!FDQryTemp.IsEmpty()) {
    QStringList names;
    for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next()) names << FDQryTemp.FieldByName(QStringLiteral("pos_name")).AsString();
    return QStringLiteral("删除的部门与下列岗位有关联：") + names.join(QStringLiteral("、")) + QStringLiteral("。请修改后再试！");
  }
  if (FUI->AskYesNo(QStringLiteral("是否删除选中的部门？"))) FDQryDept.Delete();
  return QString();
}
