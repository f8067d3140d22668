// The project commands: create a project, list the projects.
#include "cli/CliApp.h"

#include "core/UDMSys.h"
#include "platform/ConsoleUiServices.h"

namespace {
int CmdProjectNew(TCliContext& ctx) {
  const QString name = ctx.Value(QStringLiteral("--name"));
  // With --sample, --name may be left out, since the Check below allows it, but a name that is
  // given and blank is still refused: --sample --name "  " exits 1.
  if (ctx.Has(QStringLiteral("--sample"))) {
    // the sample's own name and step count unless given; a failure raises with its reason (exit 1)
    if (ctx.Has(QStringLiteral("--name")) && name.trimmed().isEmpty()) {
      ctx.Err(QStringLiteral("项目名称不能为空，请输入项目名称！"));
      return 1;
    }
    // A value of 0 stands for no --levels and is passed on as it is; only a value that is actually
    // given is checked against 1, 3, 5 and 7.
    const qint64 levels = ctx.Integer(QStringLiteral("--levels"), 0);
    if (ctx.Has(QStringLiteral("--levels")) && levels != 1 && levels != 3 && levels != 5 && levels != 7) {
      ctx.Err(QStringLiteral("薪酬挡位只能是 1、3、5 或 7！"));
      return 1;
    }
    const qint64 id = ctx.DM.CreateSampleProject(name, int(levels));
    // The name shown is read from the project query, not from --name, which may be empty on this
    // path.
    ctx.UI.ShowInfo(QStringLiteral("示例项目已创建：%1").arg(ctx.DM.FDQryProject.FieldByName(QStringLiteral("project_name")).AsString()));
    ctx.Out(QString::number(id));
    return 0;
  }
  // Without --sample the Check has already required --name, so this only catches a value that is
  // blank or all spaces.
  if (name.trimmed().isEmpty()) {
    ctx.Err(QStringLiteral("项目名称不能为空，请输入项目名称！"));
    return 1;
  }
  // Without --sample the count defaults to 5; a value such as 4 is refused with exit code 1.
  const qint64 levels = ctx.Integer(QStringLiteral("--levels"), 5);
  if (levels != 1 && levels != 3 && levels != 5 && levels != 7) {
    ctx.Err(QStringLiteral("薪酬挡位只能是 1、3、5 或 7！"));
    return 1;
  }
  // The third argument is true unless --manual is given; the new project's id goes to stdout so
  // that a script can capture it.
  ctx.Out(QString::number(ctx.DM.CreateProject(name, int(levels), !ctx.Has(QStringLiteral("--manual")))));
  return 0;
}

// One line per project: id, name, version, evaluation mode, steps, hidden, created.
int CmdProjectList(TCliContext& ctx) {
  // --all selects operation 6 and its absence operation 5; the option's help says --all also lists
  // hidden projects.
  ctx.DM.PrjOperation(ctx.Has(QStringLiteral("--all")) ? 6 : 5);
  TDataSet& q = ctx.DM.FDQryProject;
  // Each row becomes one tab-separated line: version 2 prints one label and any other value the
  // other, and a project that is not hidden gets an empty field.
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

const TCliRegistrar projectNew({.Name = QStringLiteral("project-new"),
                                .Usage = QStringLiteral("project-new --name NAME [--levels N] [--manual] | --sample [--name NAME] [--levels N]   "
                                                        "新建项目（挡位 1/3/5/7，默认 5）或完整的示例项目，打印项目编号"),
                                .Run = CmdProjectNew,
                                .Options = {TCliOption::Text(QStringLiteral("--name"), QStringLiteral("NAME"), QStringLiteral("项目名称（--sample 时可省略）")),
                                            TCliOption::Integer(QStringLiteral("--levels"), QStringLiteral("N"), QStringLiteral("薪酬挡位 1、3、5 或 7，默认 5")),
                                            TCliOption::Flag(QStringLiteral("--manual"), QStringLiteral("手工录入职位等级，不用国际职位评估")),
                                            TCliOption::Flag(QStringLiteral("--sample"),
                                                             QStringLiteral("从示例开始：部门、已评估的岗位、薪酬标准和已套档的员工"))},
                                // --name is needed unless the sample brings its own; a sample is always evaluated
                                .Check = [](const TCliArgs& args) {
                                  // Runs on the parsed arguments before CmdProjectNew; a non-empty
                                  // message rejects the command, and an empty string lets it run.
                                  const bool sample = args.Has(QStringLiteral("--sample"));
                                  if (!sample && !args.Has(QStringLiteral("--name"))) return QStringLiteral("缺少选项 --name");
                                  if (sample && args.Has(QStringLiteral("--manual"))) return QStringLiteral("--sample 与 --manual 不能同时使用（示例项目使用国际职位评估）");
                                  return QString();
                                }});
const TCliRegistrar projectList({.Name = QStringLiteral("project-list"),
                                 .Usage = QStringLiteral("project-list [--all]           列出项目（--all 含隐藏项目）"),
                                 .Run = CmdProjectList,
                                 .Options = {TCliOption::Flag(QStringLiteral("--all"), QStringLiteral("也列出隐藏的项目"))}});
} // namespace
