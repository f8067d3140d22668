// Fixing unmatched staff where the placement window shows them: the user picks a department and
// a position, and the rows are linked through the staff data set's own before-post rule.
#include "core/ControlsDetached.h"
#include "core/DataSet.h"
#include "core/Exceptions.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"

#include <QHash>

namespace {
const QString kChoices = QStringLiteral(
    "SELECT DT.id dept_id, DT.dept_name, PS.id pos_id, PS.pos_name\r\n"
    "FROM `tavro_depts` DT LEFT JOIN `tavro_positions` PS ON PS.dept_id=DT.id\r\n"
    "WHERE DT.project_id=:ProjectID\r\n"
    "ORDER BY DT.dept_code, DT.dept_name, DT.id, PS.pos_name, PS.id");

const QString kPositionOfProject = QStringLiteral(
    "SELECT PS.id FROM `tavro_positions` PS, `tavro_depts` DT\r\n"
    "WHERE PS.id=:PositionID AND DT.id=PS.dept_id AND DT.project_id=:ProjectID");

QString TextAt(const TDataSet& ds, int row, int field) { return field < 0 ? QString() : ds.RowValue(row, field).toString().trimmed(); }
} // namespace

std::vector<TDMSys::TDeptChoice> TDMSys::StaffPositionChoices() {
  std::vector<TDeptChoice> depts;
  TDataSet query(&FDConn, QStringLiteral("FDQryStaffLink"));
  query.SetParam(QStringLiteral("ProjectID"), ProjectKey().toLongLong());
  RunSQL(&query, kChoices, true);
  const int fDept = query.FieldIndex(QStringLiteral("dept_id"));
  const int fDeptName = query.FieldIndex(QStringLiteral("dept_name"));
  const int fPos = query.FieldIndex(QStringLiteral("pos_id"));
  const int fPosName = query.FieldIndex(QStringLiteral("pos_name"));
  for (int row = 0; row < query.RecordCount(); ++row) {
    const qint64 dept = query.RowValue(row, fDept).toLongLong();
    if (depts.empty() || depts.back().Id != dept) depts.push_back({dept, query.RowValue(row, fDeptName).toString(), {}});
    const QVariant pos = query.RowValue(row, fPos);
    if (!pos.isNull()) depts.back().Positions.push_back({pos.toLongLong(), query.RowValue(row, fPosName).toString()});
  }
  return depts;
}

QList<int> TDMSys::SameTextStaffRows(int Row, const QList<int>& Rows) {
  QList<int> same;
  if (!FDQrySalary.Active() || Row < 0 || Row >= FDQrySalary.RecordCount()) return same;
  const int fDept = FDQrySalary.FieldIndex(QStringLiteral("real_dept_name"));
  const int fPos = FDQrySalary.FieldIndex(QStringLiteral("real_position"));
  const QString dept = TextAt(FDQrySalary, Row, fDept);
  const QString pos = TextAt(FDQrySalary, Row, fPos);
  same.append(Row);
  for (int r : Rows)
    if (r != Row && r >= 0 && r < FDQrySalary.RecordCount() && !same.contains(r) && TextAt(FDQrySalary, r, fDept) == dept &&
        TextAt(FDQrySalary, r, fPos) == pos)
      same.append(r);
  return same;
}

int TDMSys::SetStaffPosition(const QList<int>& Rows, qint64 PositionId) {
  if (!FDQrySalary.Active()) return 0;
  // only a position of this project: the list the window offers, checked again here
  TDataSet check(&FDConn, QStringLiteral("FDQryStaffLink"));
  check.SetParam(QStringLiteral("PositionID"), PositionId);
  check.SetParam(QStringLiteral("ProjectID"), ProjectKey().toLongLong());
  RunSQL(&check, kPositionOfProject, true);
  if (check.IsEmpty()) throw EDatabaseError(QStringLiteral("所选岗位不属于当前项目，员工的部门和岗位没有修改。"));

  const int keep = FDQrySalary.CurrentRow();
  int changed = 0;
  TControlsDetached detached(FDQrySalary);
  TTransactionScope transaction(FDConn, QStringLiteral("staff_link"));
  try {
    for (int row : Rows) {
      if (row < 0 || row >= FDQrySalary.RecordCount()) continue;
      FDQrySalary.SetRecNo(row + 1);
      if (!FDQrySalary.FieldByName(QStringLiteral("position_id")).IsNull() &&
          FDQrySalary.FieldByName(QStringLiteral("position_id")).AsInteger() == PositionId)
        continue;
      FDQrySalary.Edit();
      FDQrySalary.FieldByName(QStringLiteral("position_id")).SetValue(PositionId);
      // the step belonged to the old position's grade: the next placement gives the new one
      FDQrySalary.FieldByName(QStringLiteral("sal_level")).SetValue(QVariant());
      FDQrySalary.FieldByName(QStringLiteral("result_salary")).SetValue(QVariant());
      FDQrySalary.Post(); // the before-post rule sets the department from the position
      ++changed;
    }
    transaction.Commit();
  } catch (...) {
    if (FDQrySalary.State() != TDataSetState::dsBrowse) FDQrySalary.Cancel();
    transaction.Rollback();
    // the rows in memory were posted before the rollback: read them back as stored
    FDQrySalary.Close();
    FDQrySalary.Open();
    throw;
  }
  if (keep >= 0 && keep < FDQrySalary.RecordCount()) FDQrySalary.SetRecNo(keep + 1);
  Logger.InfoFmt(QStringLiteral("指定员工的部门和岗位：%d 条"), changed);
  return changed;
}
