#include "cli/CliApp.h"

#include "core/Exceptions.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/ConsoleUiServices.h"

#include <QDir>
#include <cstdio>

namespace {
void Print(FILE* out, const QString& text) {
  const QByteArray b = (text + "\n").toUtf8();
  std::fwrite(b.constData(), 1, size_t(b.size()), out);
  std::fflush(out);
}

QList<TCliCommand>& Registry() {
  static QList<TCliCommand> commands;
  return commands;
}
} // namespace

void TCliRegistry::Add(const TCliCommand& command) { Registry().append(command); }
const QList<TCliCommand>& TCliRegistry::Commands() { return Registry(); }

TCliContext::TCliContext(TDMSys& dm, TConsoleUiServices& ui, QStringList args) : DM(dm), UI(ui), Args(std::move(args)) {}

bool TCliContext::TakeOption(const QString& name, QString* value) {
  for (int i = 0; i < Args.size(); ++i) {
    if (Args[i] == name && i + 1 < Args.size()) {
      *value = Args[i + 1];
      Args.remove(i, 2);
      return true;
    }
    if (Args[i].startsWith(name + "=")) {
      *value = Args[i].mid(name.size() + 1);
      Args.remove(i);
      return true;
    }
  }
  return false;
}

bool TCliContext::TakeFlag(const QString& name) { return Args.removeAll(name) > 0; }

QString TCliContext::TakePositional() {
  for (int i = 0; i < Args.size(); ++i)
    if (!Args[i].startsWith("--")) return Args.takeAt(i);
  return QString();
}

bool TCliContext::RequireProject() {
  QString id;
  if (TakeOption(QStringLiteral("--project"), &id)) {
    bool ok = false;
    id.trimmed().toLongLong(&ok);
    if (!ok) {
      Err(QStringLiteral("项目编号无效: ") + id);
      return false;
    }
    if (!DM.OpenProject(id.trimmed())) {
      Err(QStringLiteral("项目不存在: ") + id);
      return false;
    }
    return true;
  }
  if (DM.LoadLastPrj()) return true;
  Err(QStringLiteral("没有可用的项目，请用 --project 指定项目编号"));
  return false;
}

void TCliContext::Out(const QString& text) const { Print(stdout, text); }
void TCliContext::Err(const QString& text) const { Print(stderr, text); }

TCliApp::TCliApp(const QStringList& arguments) : FArgs(arguments.mid(1)) {}

int TCliApp::Usage(const QString& error) {
  QString text = QStringLiteral("用法: tavro-cli [--data-dir DIR] COMMAND [--project ID] [options]\n");
  for (const TCliCommand& c : TCliRegistry::Commands()) text += "  " + c.Usage + "\n";
  if (!error.isEmpty()) {
    Print(stderr, error);
    Print(stderr, text.trimmed());
    return 1;
  }
  Print(stdout, text.trimmed());
  return 0;
}

int TCliApp::Run() {
  TConsoleUiServices ui;
  TDMSys dm(&ui);
  TCliContext pre(dm, ui, FArgs);
  QString dataDir;
  if (pre.TakeOption(QStringLiteral("--data-dir"), &dataDir)) qputenv("TAVRO_DATA_DIR", QDir(dataDir).absolutePath().toUtf8());
  if (pre.TakeFlag(QStringLiteral("--help")) || pre.TakeFlag(QStringLiteral("-h"))) return Usage(QString());
  if (pre.Args.isEmpty()) return Usage(QStringLiteral("缺少命令"));
  const QString name = pre.Args.takeFirst();
  const TCliCommand* command = nullptr;
  for (const TCliCommand& c : TCliRegistry::Commands())
    if (c.Name == name) command = &c;
  if (!command) return Usage(QStringLiteral("未知命令: ") + name);

  TCliContext ctx(dm, ui, pre.Args);
  try {
    if (command->NeedsDatabase && !dm.DataModuleCreate()) return 1;
    return command->Run(ctx);
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("命令行 ") + name);
    ctx.Err(ExceptionMessage(e));
    return 1;
  }
}
