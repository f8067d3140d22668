// The project commands: create a project, list the projects.
#include "cli/CliApp.h"

#include "core/UDMSys.h"

namespace {
int CmdProjectNew(TCliContext& ctx) {
  QString name;
  if (!ctx.TakeOption(QStringLiteral("--name"), &name) || name.trimmed().isEmpty()) {
    ctx.Err(QStringLiteral("项目名称不能为空，请输入项目名称！"));
    return 1;
  }
  QString levelsText = QStringLiteral("5");
  ctx.TakeOption(QStringLiteral("--levels"), &levelsText);
  bool ok = false;
  const int levels = levelsText.trimmed().toInt(&ok);
  if (!ok || (levels != 1 && levels != 3 && levels != 5 && levels != 7)) {
    ctx.Err(QStringLiteral("薪酬挡位只能是 1、3、5 或 7！"));
    return 1;
  }
  const bool manual = ctx.TakeFlag(QStringLiteral("--manual"));
  ctx.Out(QString::number(ctx.DM.CreateProject(name, levels, !manual)));
  return 0;
}

// One line per project: id, name, version, evaluation mode, steps, hidden, created.
int CmdProjectList(TCliContext& ctx) {
  const bool all = ctx.TakeFlag(QStringLiteral("--all"));
  ctx.DM.PrjOperation(all ? 6 : 5);
  TDataSet& q = ctx.DM.FDQryProject;
  for (q.First(); !q.Eof(); q.Next())
    ctx.Out(QStringList{q.FieldByName(QStringLiteral("id")).AsString(), q.FieldByName(QStringLiteral("project_name")).AsString(),
                        q.FieldByName(QStringLiteral("version")).AsInteger() == 2 ? QStringLiteral("正式版") : QStringLiteral("方案版"),
                        q.FieldByName(QStringLiteral("pe_mode")).AsBoolean() ? QStringLiteral("使用国际职位评估") : QStringLiteral("手工录入职位等级"),
                        q.FieldByName(QStringLiteral("levels")).AsString(),
                        q.FieldByName(QStringLiteral("hide")).AsBoolean() ? QStringLiteral("隐藏") : QString(),
                        q.FieldByName(QStringLiteral("created_at")).AsString()}
                .join('\t'));
  return 0;
}

const TCliRegistrar projectNew({QStringLiteral("project-new"),
                                QStringLiteral("project-new --name NAME [--levels N] [--manual]   新建项目（挡位 1/3/5/7，默认 5），打印项目编号"), true,
                                CmdProjectNew});
const TCliRegistrar projectList({QStringLiteral("project-list"), QStringLiteral("project-list [--all]           列出项目（--all 含隐藏项目）"), true,
                                 CmdProjectList});
} // namespace
