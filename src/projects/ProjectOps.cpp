// Projects, the current project and departments.
#include "core/UDMSys.h"

bool TDMSys::LoadLastPrj() {
  RunSQL(&FDQryTemp,
         QStringLiteral("SELECT id,project_name,pe_mode FROM tavro_projects WHERE created_at=( SELECT max(created_at) FROM tavro_projects WHERE hide=0)"),
         true);
  if (FDQryTemp.IsEmpty()) return false;
  FDQryTemp.First();
  ProjectID = FDQryTemp.FieldByName(QStringLiteral("id")).AsString();
  ProjectName = FDQryTemp.FieldByName(QStringLiteral("project_name")).AsString();
  IPEEnable = FDQryTemp.FieldByName(QStringLiteral("pe_mode")).AsBoolean();
  RunSQL(&FDQryProject, QStringLiteral("select * from tavro_projects where id=") + ProjectID, true);
  return true;
}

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
