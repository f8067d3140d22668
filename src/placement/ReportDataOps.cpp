// The data of the placement report: one line per employee with a department and a position.
#include "core/UDMSys.h"

namespace {
// Fixed text with the project bound as a parameter; the column titles are its aliases.
const QString kDefReportSQL = QStringLiteral(
    "SELECT SY.staff_code 员工编号, SY.staff_name 员工姓名,\r\n"
    "       SY.staff_class 员工类型,DT.dept_name 部门名称,\r\n"
    "       PS.pos_name 岗位名称,PS.sal_grade 职级,SY.sal_level 档位,\r\n"
    "       SY.compute_salary 原薪资,SY.result_salary 套档薪资\r\n"
    "FROM `tavro_salary` SY,`tavro_depts` DT,`tavro_positions` PS\r\n"
    "WHERE SY.dept_id=DT.id AND SY.position_id=PS.id AND SY.project_id=\r\n"
    "       :ProjectID\r\n"
    "ORDER BY SY.staff_code");
} // namespace

void TDMSys::LoadDefReport() {
  FDQryReport.Close();
  // the project is set anew each time, so another project's report never shows
  FDQryReport.SetParam(QStringLiteral("ProjectID"), ProjectID);
  RunSQL(&FDQryReport, kDefReportSQL, true);
}
