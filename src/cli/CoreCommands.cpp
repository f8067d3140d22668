// The start-up and installation commands.
#include "cli/CliApp.h"

#include "core/UDMSys.h"
#include "core/Ulogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
int CmdInit(TCliContext& ctx) {
  ctx.Out(QStringLiteral("数据库已就绪: ") + ctx.DM.DBFilePath());
  return 0;
}

// The installation step: lays the delivered scripts into the data folder. Each file is written
// beside its target and renamed over it, so an interrupted install never leaves half a script.
int CmdInstallScripts(TCliContext& ctx) {
  const QString arg = ctx.TakePositional();
  const QString src = QDir(arg).absolutePath();
  if (!QFileInfo::exists(src + "/schema.sql")) {
    ctx.Err(QStringLiteral("脚本目录中没有 schema.sql: ") + src);
    return 1;
  }
  ctx.DM.InitPaths();
  const QString dst = ctx.DM.MigratePath();
  int count = 0;
  QDirIterator it(src, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = dst + QDir(src).relativeFilePath(file);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile in(file);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit()) {
      ctx.Err(QStringLiteral("无法安装脚本 %1 到 %2").arg(file, target));
      return 1;
    }
    ++count;
  }
  Logger.InfoFmt(QStringLiteral("安装迁移脚本 %d 个: %s -> %s"), count, src, dst);
  ctx.Out(QStringLiteral("已安装 %1 个脚本到 %2").arg(count).arg(dst));
  return 0;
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
