#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TDMSys;
class TConsoleUiServices;

// What a command gets: the data module after its start-up, the console user and the arguments
// left after the global options were taken.
class TCliContext {
public:
  TCliContext(TDMSys& dm, TConsoleUiServices& ui, QStringList args);

  TDMSys& DM;
  TConsoleUiServices& UI;
  QStringList Args;

  bool TakeOption(const QString& name, QString* value);
  bool TakeFlag(const QString& name);
  QString TakePositional();  // the next argument that is not an option; empty when none
  // Opens the project of --project ID, or else the newest one; prints the reason and returns
  // false when there is none.
  bool RequireProject();
  void Out(const QString& text) const;
  void Err(const QString& text) const;
};

// One command of tavro-cli. Each subsystem registers its commands from its own source file.
struct TCliCommand {
  QString Name;
  QString Usage;
  bool NeedsDatabase = true; // the start-up runs first, and a refused start-up ends the command
  std::function<int(TCliContext&)> Run;
};

class TCliRegistry {
public:
  static void Add(const TCliCommand& command);
  static const QList<TCliCommand>& Commands();
};

struct TCliRegistrar {
  explicit TCliRegistrar(const TCliCommand& command) { TCliRegistry::Add(command); }
};

// tavro-cli: the data module's operations without windows. Messages the windows would show are
// printed verbatim, one a line; questions count as answered Yes. Exit status: 0 on success, the
// operation's result code when it has one, 1 for any other failure.
class TCliApp {
public:
  explicit TCliApp(const QStringList& arguments);
  int Run();

private:
  int Usage(const QString& error);
  QStringList FArgs;
};
