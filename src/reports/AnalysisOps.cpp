// The consultant's analysis of the current project: ranges from the salary standard and the
// matched staff rows, each read in one statement.
#include "core/DataSet.h"
#include "core/UDMSys.h"
#include "reports/SalaryAnalysis.h"

#include <unordered_map>

namespace {
const QString kProjectSteps = QStringLiteral("SELECT levels, center_level FROM `tavro_projects` WHERE id=:ProjectID");

const QString kStandardAmounts = QStringLiteral(
    "SELECT sal_grade, sal_level, salary FROM `tavro_salarystd`\r\n"
    "WHERE project_id=:ProjectID AND sal_grade IS NOT NULL\r\n"
    "ORDER BY sal_grade, sal_level, id");

// every staff row matched to a position; departments and positions are looked up by key, so a
// row whose department or position has gone still counts, without their names
const QString kMatchedStaff = QStringLiteral(
    "SELECT SY.staff_code, SY.staff_name, SY.dept_id, DT.dept_code, DT.dept_name,\r\n"
    "       PS.pos_name, PS.sal_grade, SY.compute_salary, SY.result_salary\r\n"
    "FROM `tavro_salary` SY\r\n"
    "LEFT JOIN `tavro_positions` PS ON PS.id=SY.position_id\r\n"
    "LEFT JOIN `tavro_depts` DT ON DT.id=SY.dept_id\r\n"
    "WHERE SY.project_id=:ProjectID AND SY.position_id IS NOT NULL\r\n");
// the report's order: by staff code as text
const QString kReportOrder = QStringLiteral("ORDER BY SY.staff_code, SY.id");

TSalaryAnalysis::TAmount AmountOf(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return std::nullopt;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? TSalaryAnalysis::TAmount(d) : std::nullopt;
}
} // namespace

void TDMSys::LoadSalaryAnalysis(TSalaryAnalysis& Analysis, bool StaffDetails) {
  Analysis.Clear();
  const qint64 project = ProjectKey().toLongLong(); // raises when no project is open
  TDataSet query(&FDConn, QStringLiteral("FDQryAnalysis"));
  query.SetParam(QStringLiteral("ProjectID"), project);

  // L steps (5 when the project has none, as the placement assumes) and the centre step C
  RunSQL(&query, kProjectSteps, true);
  int levels = 0, centre = 0;
  if (!query.IsEmpty()) {
    levels = int(query.FieldByName(QStringLiteral("levels")).AsInteger());
    centre = int(query.FieldByName(QStringLiteral("center_level")).AsInteger());
  }
  if (levels < 1) levels = 5;
  if (centre < 1 || centre > levels) centre = (levels + 1) / 2;

  RunSQL(&query, kStandardAmounts, true);
  std::vector<TSalaryAnalysis::TRange> ranges;
  {
    const int fGrade = query.FieldIndex(QStringLiteral("sal_grade"));
    const int fLevel = query.FieldIndex(QStringLiteral("sal_level"));
    const int fSalary = query.FieldIndex(QStringLiteral("salary"));
    for (int row = 0; row < query.RecordCount(); ++row) {
      const int grade = query.RowValue(row, fGrade).toInt();
      if (ranges.empty() || ranges.back().Grade != grade) ranges.push_back({grade, {}, {}, {}});
      TSalaryAnalysis::TRange& r = ranges.back();
      const QVariant level = query.RowValue(row, fLevel);
      if (level.isNull()) continue;
      const int step = level.toInt();
      const TSalaryAnalysis::TAmount amount = AmountOf(query.RowValue(row, fSalary));
      // the first stored amount of a step counts, as the grid shows it
      if (step == 1 && !r.Min) r.Min = amount;
      if (step == centre && !r.Mid) r.Mid = amount;
      if (step == levels && !r.Max) r.Max = amount;
    }
  }
  Analysis.SetRanges(std::move(ranges));

  RunSQL(&query, StaffDetails ? kMatchedStaff + kReportOrder : kMatchedStaff, true);
  const int rows = query.RecordCount();
  Analysis.ReserveStaff(size_t(rows));
  const int fCode = query.FieldIndex(QStringLiteral("staff_code"));
  const int fName = query.FieldIndex(QStringLiteral("staff_name"));
  const int fDeptId = query.FieldIndex(QStringLiteral("dept_id"));
  const int fDeptCode = query.FieldIndex(QStringLiteral("dept_code"));
  const int fDeptName = query.FieldIndex(QStringLiteral("dept_name"));
  const int fPos = query.FieldIndex(QStringLiteral("pos_name"));
  const int fGrade = query.FieldIndex(QStringLiteral("sal_grade"));
  const int fOriginal = query.FieldIndex(QStringLiteral("compute_salary"));
  const int fResult = query.FieldIndex(QStringLiteral("result_salary"));
  for (int row = 0; row < rows; ++row) {
    TSalaryAnalysis::TStaff s;
    if (StaffDetails) {
      s.Code = TField::ToText(query.RowValue(row, fCode), TFieldType::ftString);
      s.Name = query.RowValue(row, fName).toString();
      s.Position = query.RowValue(row, fPos).toString();
    }
    const QVariant dept = query.RowValue(row, fDeptId);
    if (!dept.isNull())
      s.Department = Analysis.DepartmentIndex(dept.toLongLong(), query.RowValue(row, fDeptCode).toString(), query.RowValue(row, fDeptName).toString());
    const QVariant grade = query.RowValue(row, fGrade);
    if (!grade.isNull()) s.Grade = grade.toInt();
    s.Original = AmountOf(query.RowValue(row, fOriginal));
    s.Result = AmountOf(query.RowValue(row, fResult));
    Analysis.AddStaff(std::move(s));
  }
  query.Close();
}
