/*
 * Runs the command-line tool. TCliApp::Run reads the global options before the command word and
 * finds the command among those registered. It answers --help, parses the remaining words against
 * the command's options and positionals, and runs its optional Check. Only then does it set the
 * data folder and build the console services, data module and TCliContext that the command runs
 * with. Usage errors print to stderr and return 2, help and version return 0, and a std::exception
 * from the command is logged and printed, returning 1.
 */
#include "cli/CliApp.h"

#include "core/Exceptions.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/ConsoleUiServices.h"
#include "platform/Platform.h"

#include <QDir>
#include <QRegularExpression>
#include <cstdio>

namespace {
// Every message ends with exactly one line end, whatever the text brought with it.
void Print(FILE* out, const QString& text) {
  const QByteArray b = (text.endsWith('\n') ? text : text + "\n").toUtf8();
  std::fwrite(b.constData(), 1, size_t(b.size()), out);
  // Flushing each message keeps stdout and stderr lines in the order they were written when both
  // go to one terminal.
  std::fflush(out);
}

QList<TCliCommand>& Registry() {
  // A function-local static is built on first use, so commands can be added to it before main.
  static QList<TCliCommand> commands;
  return commands;
}

const QString kDataDir = QStringLiteral("--data-dir");
const QString kProject = QStringLiteral("--project");

bool IsHelp(const QString& word) { return word == QLatin1String("--help") || word == QLatin1String("-h"); }

// The options every command takes besides its own.
QList<TCliOption> OptionsOf(const TCliCommand& c) {
  QList<TCliOption> options = c.Options;
  // Only commands that act on a project take --project; --data-dir is added for every command.
  if (c.ActsOnProject) options << TCliOption::Integer(kProject, QStringLiteral("ID"), QStringLiteral("项目编号；不给时用最近新建的项目"));
  // an empty folder name (an unset variable in a script) would put the data in the working folder
  options << TCliOption::Special(
      kDataDir, QStringLiteral("DIR"), QStringLiteral("数据目录（也可写在命令之前）"), [](const QString& v) { return !v.trimmed().isEmpty(); },
      QStringLiteral("选项 --data-dir 的值不能为空"));
  return options;
}

// The command's usage line with the project option it takes.
QString UsageOf(const TCliCommand& c) {
  QString usage = c.Usage;
  // For example, "analysis FILE" becomes "analysis [--project ID] FILE".
  if (c.ActsOnProject) usage.insert(c.Name.size(), QStringLiteral(" [--project ID]"));
  usage.replace(QRegularExpression(QStringLiteral(" {3,}")), QStringLiteral("   ")); // the list's column padding
  return QStringLiteral("用法: tavro-cli [--data-dir DIR] ") + usage;
}
} // namespace

void TCliRegistry::Add(const TCliCommand& command) { Registry().append(command); }
const QList<TCliCommand>& TCliRegistry::Commands() { return Registry(); }

TCliContext::TCliContext(TDMSys& dm, TConsoleUiServices& ui, const TCliArgs& args) : DM(dm), UI(ui), Args(args.Positionals), FArgs(args) {}

bool TCliContext::Has(const QString& option) const { return FArgs.Has(option); }
QString TCliContext::Value(const QString& option, const QString& fallback) const { return FArgs.Value(option, fallback); }
qint64 TCliContext::Integer(const QString& option, qint64 fallback) const { return FArgs.Integer(option, fallback); }
double TCliContext::Number(const QString& option, double fallback) const { return FArgs.Number(option, fallback); }

// Gives an empty string once the positionals are used up, so a missing optional positional reads
// as empty.
QString TCliContext::TakePositional() { return Args.isEmpty() ? QString() : Args.takeFirst(); }

bool TCliContext::RequireProject() {
  if (Has(kProject)) {
    // the id was checked to be a number; a project that is not there is never replaced by another
    const QString id = Value(kProject).trimmed();
    if (DM.OpenProject(id)) return true;
    Err(QStringLiteral("项目不存在: ") + id);
    return false;
  }
  // The project that is picked is announced on stderr, which leaves stdout to the command's
  // result.
  if (DM.LoadLastPrj()) {
    Err(QStringLiteral("未指定 --project，使用最近新建的项目: %1 %2").arg(DM.ProjectID, DM.ProjectName));
    return true;
  }
  Err(QStringLiteral("没有可用的项目，请用 --project 指定项目编号"));
  return false;
}

void TCliContext::Out(const QString& text) const { Print(stdout, text); }
void TCliContext::Err(const QString& text) const { Print(stderr, text); }

TCliApp::TCliApp(const QStringList& arguments) : FArgs(arguments.mid(1)) {}

int TCliApp::Usage(const QString& error) {
  QString text = QStringLiteral("用法: tavro-cli [--data-dir DIR] COMMAND [--project ID] [options]\n");
  for (const TCliCommand& c : TCliRegistry::Commands()) text += "  " + c.Usage + "\n";
  text += QStringLiteral("tavro-cli COMMAND --help 显示命令的全部选项；tavro-cli --version 显示版本");
  // With an error, the message and the whole list go to stderr with exit code 2; plain help goes
  // to stdout with 0.
  if (!error.isEmpty()) {
    Print(stderr, error);
    Print(stderr, text);
    return 2;
  }
  Print(stdout, text);
  return 0;
}

int TCliApp::CommandHelp(const TCliCommand& command) {
  auto line = [](const QString& left, const QString& help) { return "  " + left.leftJustified(26) + "  " + help + "\n"; };
  QString text = UsageOf(command) + "\n";
  if (!command.Positionals.isEmpty()) {
    text += QStringLiteral("参数:\n");
    for (const TCliPositional& p : command.Positionals) {
      QString help = p.Help;
      if (!p.Extensions.isEmpty()) help += QStringLiteral("（%1）").arg(p.Extensions.join(QStringLiteral("、")));
      if (p.Folder) help += QStringLiteral("（文件夹）");
      if (!p.Required) help += QStringLiteral("，可省略");
      text += line(p.Name, help);
    }
  }
  text += QStringLiteral("选项:\n");
  for (const TCliOption& o : OptionsOf(command))
    text += line(o.Placeholder.isEmpty() ? o.Name : o.Name + " " + o.Placeholder, o.Required ? o.Help + QStringLiteral("（必需）") : o.Help);
  text += line(QStringLiteral("--help"), QStringLiteral("显示本说明"));
  // Drops the last newline, because Print adds one.
  Print(stdout, text.chopped(1));
  return 0;
}

int TCliApp::CommandUsageError(const TCliCommand& command, const QString& error) {
  Print(stderr, error);
  Print(stderr, UsageOf(command));
  Print(stderr, QStringLiteral("tavro-cli %1 --help 显示全部选项").arg(command.Name));
  return 2;
}

int TCliApp::Run() {
  // the global options before the command; the command's own reading checks them again
  QStringList words;
  int i = 0;
  // Only the leading words that start with '-' are global options; the first other word is the
  // command.
  for (; i < FArgs.size() && FArgs[i].startsWith('-'); ++i) {
    const QString& word = FArgs[i];
    if (IsHelp(word)) return Usage(QString());
    if (word == QLatin1String("--version")) {
      Print(stdout, QStringLiteral("tavro-cli ") + Platform::FileVersion());
      return 0;
    }
    // Both --opt=value and --opt value are accepted; the name is the part before '='.
    const QString name = word.section('=', 0, 0);
    if (name != kDataDir && name != kProject) return Usage(QStringLiteral("无法识别的选项: ") + name);
    words << word;
    if (!word.contains('=')) {
      // A next word starting with "--" counts as a missing value, while a single-dash word is
      // taken as the value.
      if (i + 1 >= FArgs.size() || FArgs[i + 1].startsWith(QLatin1String("--"))) return Usage(QStringLiteral("选项 %1 缺少值").arg(name));
      words << FArgs[++i];
    }
  }
  if (i >= FArgs.size()) return Usage(QStringLiteral("缺少命令"));
  const QString name = FArgs[i];
  const TCliCommand* command = nullptr;
  for (const TCliCommand& c : TCliRegistry::Commands())
    if (c.Name == name) command = &c;
  if (!command) return Usage(QStringLiteral("未知命令: ") + name);
  const QStringList rest = FArgs.mid(i + 1);
  // A --help or -h after a bare "--" is an ordinary argument, not a request for help.
  const qsizetype end = rest.indexOf(QStringLiteral("--"));
  for (qsizetype k = 0; k < (end < 0 ? rest.size() : end); ++k)
    if (IsHelp(rest[k])) return CommandHelp(*command);
  // The global words go in first, so Parse checks them together with the command's own options.
  words += rest;

  TCliArgs args;
  if (!args.Parse(words, OptionsOf(*command), command->Positionals)) return CommandUsageError(*command, args.Error);
  if (command->Check) {
    const QString error = command->Check(args);
    if (!error.isEmpty()) return CommandUsageError(*command, error);
  }
  // Made absolute, so a relative folder refers to the folder the tool was started from.
  if (args.Has(kDataDir)) qputenv("TAVRO_DATA_DIR", QDir(args.Value(kDataDir)).absolutePath().toUtf8());

  TConsoleUiServices ui;
  TDMSys dm(&ui);
  TCliContext ctx(dm, ui, args);
  try {
    // Commands that do not need the database run without DataModuleCreate; one that fails has
    // already reported why, so the result is just 1.
    if (command->NeedsDatabase && !dm.DataModuleCreate()) return 1;
    return command->Run(ctx);
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("命令行 ") + name);
    ctx.Err(ExceptionMessage(e));
    return 1;
  }
}
