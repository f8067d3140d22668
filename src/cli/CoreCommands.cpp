// The start-up and installation commands.
#include "cli/CliApp.h"

#include "core/Exceptions.h"
#include "core/UDMSys.h"

#include <QDir>

namespace {
// init keeps NeedsDatabase's default of true, so the start-up has already run; the command only
// reports the database file.
int CmdInit(TCliContext& ctx) {
  ctx.Out(QStringLiteral("数据库已就绪: ") + ctx.DM.DBFilePath());
  return 0;
}

// The installation step: lays the delivered scripts into the data folder.
int CmdInstallScripts(TCliContext& ctx) {
  // The folder is made absolute against the current directory. This command has NeedsDatabase
  // false, so no start-up ran before InitPaths.
  const QString src = QDir(ctx.TakePositional()).absolutePath();
  ctx.DM.InitPaths();
  try {
    const int count = ctx.DM.InstallScripts(src);
    ctx.Out(QStringLiteral("已安装 %1 个脚本到 %2").arg(count).arg(ctx.DM.MigratePath()));
    return 0;
  } catch (const EInOutError& e) {
    ctx.Err(ExceptionMessage(e));
    return 1;
  }
}

const TCliRegistrar init({.Name = QStringLiteral("init"),
                          .Usage = QStringLiteral("init                          启动检查：目录、配置、日志、数据库与迁移"),
                          .Run = CmdInit});
const TCliRegistrar install({.Name = QStringLiteral("install-scripts"),
                             .Usage = QStringLiteral("install-scripts SRC_DIR       把 migrate 脚本目录安装到数据目录"),
                             .NeedsDatabase = false,
                             .Run = CmdInstallScripts,
                             .Positionals = {{.Name = QStringLiteral("SRC_DIR"), .Help = QStringLiteral("脚本目录"), .Folder = true}}});
} // namespace
