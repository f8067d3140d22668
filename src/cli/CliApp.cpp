#include "cli/CliApp.h"

#include "core/Exceptions.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/ConsoleUiServices.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {
void PrintOut(const QString& text) {
  const QByteArray b = (text + "\n").toUtf8();
  std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
  std::fflush(stdout);
}
void PrintErr(const QString& text) {
  const QByteArray b = (text + "\n").toUtf8();
  std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
  std::fflush(stderr);
}
const char* kUsage =
    "用法: tavro-cli [--data-dir DIR] COMMAND [--project ID] [options]\n"
    "  init                          启动检查：目录、配置、日志、数据库与迁移\n"
    "  install-scripts SRC_DIR       把 migrate 脚本目录安装到数据目录\n";
} // namespace

TCliApp::TCliApp(const QStringList& arguments) : FArgs(arguments.mid(1)) {}

bool TCliApp::TakeOption(const QString& name, QString* value) {
  for (int i = 0; i < FArgs.size(); ++i) {
    if (FArgs[i] == name && i + 1 < FArgs.size()) {
      *value = FArgs[i + 1];
      FArgs.remove(i, 2);
      return true;
    }
    if (FArgs[i].startsWith(name + "=")) {
      *value = FArgs[i].mid(name.size() + 1);
      FArgs.remove(i);
      return true;
    }
  }
  return false;
}

bool TCliApp::TakeFlag(const QString& name) { return FArgs.removeAll(name) > 0; }

int TCliApp::Usage(const QString& error) {
  if (!error.isEmpty()) PrintErr(error);
  PrintErr(QString::fromUtf8(kUsage).trimmed());
  return 1;
}

int TCliApp::Run() {
  QString dataDir;
  if (TakeOption(QStringLiteral("--data-dir"), &dataDir)) qputenv("TAVRO_DATA_DIR", QDir(dataDir).absolutePath().toUtf8());
  if (TakeFlag(QStringLiteral("--help")) || TakeFlag(QStringLiteral("-h"))) {
    PrintOut(QString::fromUtf8(kUsage).trimmed());
    return 0;
  }
  if (FArgs.isEmpty()) return Usage(QStringLiteral("缺少命令"));
  FCommand = FArgs.takeFirst();

  TConsoleUiServices ui;
  TDMSys dm(&ui);
  try {
    if (FCommand == "init") return CmdInit(dm);
    if (FCommand == "install-scripts") return CmdInstallScripts(dm);
    return Usage(QStringLiteral("未知命令: ") + FCommand);
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("命令行 ") + FCommand);
    PrintErr(ExceptionMessage(e));
    return 1;
  }
}

int TCliApp::CmdInit(TDMSys& dm) {
  if (!dm.DataModuleCreate()) return 1;
  PrintOut(QStringLiteral("数据库已就绪: ") + dm.DBFilePath());
  return 0;
}

// The installation step: lays the delivered scripts into the data folder. Each file is written
// beside its target and renamed over it, so an interrupted install never leaves half a script.
int TCliApp::CmdInstallScripts(TDMSys& dm) {
  if (FArgs.isEmpty()) return Usage(QStringLiteral("缺少脚本目录 SRC_DIR"));
  const QString src = QDir(FArgs.takeFirst()).absolutePath();
  if (!QFileInfo::exists(src + "/schema.sql")) {
    PrintErr(QStringLiteral("脚本目录中没有 schema.sql: ") + src);
    return 1;
  }
  dm.InitPaths();
  const QString dst = dm.MigratePath();
  int count = 0;
  QDirIterator it(src, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString rel = QDir(src).relativeFilePath(file);
    const QString target = dst + rel;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile in(file);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit()) {
      PrintErr(QStringLiteral("无法安装脚本 %1 到 %2").arg(file, target));
      return 1;
    }
    ++count;
  }
  Logger.InfoFmt(QStringLiteral("安装迁移脚本 %d 个: %s -> %s"), count, src, dst);
  PrintOut(QStringLiteral("已安装 %1 个脚本到 %2").arg(count).arg(dst));
  return 0;
}
