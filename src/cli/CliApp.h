#pragma once
#include "cli/CliArgs.h"

#include <QString>
#include <QStringList>
#include <functional>

class TDMSys;
class TConsoleUiServices;

// What a command gets: the data module after its start-up, the console user and its arguments,
// already checked against the command's declaration.
class TCliContext {
public:
  TCliContext(TDMSys& dm, TConsoleUiServices& ui, const TCliArgs& args);

  TDMSys& DM;
  TConsoleUiServices& UI;
  QStringList Args; // the positional arguments not taken yet

  bool Has(const QString& option) const;
  QString Value(const QString& option, const QString& fallback = QString()) const;
  qint64 Integer(const QString& option, qint64 fallback) const;
  double Number(const QString& option, double fallback) const;
  QString TakePositional(); // the next positional argument; empty when none is left
  // Opens the project of --project ID, or else the newest one and says so on stderr; prints the
  // reason and returns false when there is none.
  bool RequireProject();
  void Out(const QString& text) const;
  void Err(const QString& text) const;

private:
  const TCliArgs& FArgs;
};

// One command of tavro-cli. Each subsystem registers its commands from its own source file and
// declares every option and argument they take: anything else is refused before the start-up.
struct TCliCommand {
  QString Name;
  QString Usage;
  bool NeedsDatabase = true; // the start-up runs first, and a refused start-up ends the command
  std::function<int(TCliContext&)> Run;
  bool ActsOnProject = false; // takes --project ID; without it the newest project
  QList<TCliPositional> Positionals;
  QList<TCliOption> Options;
  // Rules between options that no single declaration states; the message, or empty when met.
  std::function<QString(const TCliArgs&)> Check;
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
// operation's result code when it has one, 1 for any other failure, 2 for a command line that
// was not understood (nothing opened or written then).
class TCliApp {
public:
  explicit TCliApp(const QStringList& arguments);
  int Run();

private:
  int Usage(const QString& error);
  int CommandHelp(const TCliCommand& command);
  int CommandUsageError(const TCliCommand& command, const QString& error);
  QStringList FArgs;
};
