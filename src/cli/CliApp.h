#pragma once
#include <QString>
#include <QStringList>

class TDMSys;
class TConsoleUiServices;

// tavro-cli: the data module's operations without windows. Messages the windows would show are
// printed verbatim, one a line; questions count as answered Yes. Exit status: 0 on success, the
// operation's result code when it has one, 1 for any other failure.
class TCliApp {
public:
  explicit TCliApp(const QStringList& arguments);
  int Run();

private:
  int Usage(const QString& error);
  int CmdInit(TDMSys& dm);
  int CmdInstallScripts(TDMSys& dm);
  bool TakeOption(const QString& name, QString* value);
  bool TakeFlag(const QString& name);

  QStringList FArgs;       // what is left after options were taken
  QString FCommand;
};
