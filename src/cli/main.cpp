#include "cli/CliApp.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

namespace {
// A PDF's pages are painted with the system's fonts, which only a GUI application provides: a
// command that names a .pdf gets one on the display-less platform; every other command stays a
// plain core application, quicker to start.
bool PaintsPages(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]).toLower().endsWith(".pdf")) return true;
  return false;
}

QtMessageHandler previousHandler = nullptr;

// The platform's start-up notes (no runtime folder set, ...) are no message of ours: a script
// reads stderr for the command's own errors.
void QuietStartup(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QStringLiteral("QStandardPaths:"))) return;
  if (previousHandler) previousHandler(type, context, text);
}
} // namespace

int main(int argc, char** argv) {
  Platform::UseUtf8Console();
  std::unique_ptr<QCoreApplication> app;
  if (PaintsPages(argc, argv)) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // the command line never shows a window
    previousHandler = qInstallMessageHandler(QuietStartup);
    app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("tavro-cli"));
  return TCliApp(QCoreApplication::arguments()).Run();
}
