#include "cli/CliApp.h"
#include "platform/Platform.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  Platform::UseUtf8Console();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tavro-cli"));
  return TCliApp(QCoreApplication::arguments()).Run();
}
