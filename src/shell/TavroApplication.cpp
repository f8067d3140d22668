/*
 * Runs every event delivery inside a try block. An exception escaping any handler is logged and
 * shown in a critical box over the active modal or active window, and the program goes on.
 */
#include "shell/TavroApplication.h"

#include "core/Exceptions.h"
#include "core/Ulogs.h"

#include <QMessageBox>

TTavroApplication::TTavroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TTavroApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(&e);
  } catch (...) {
    ShowException(nullptr);
  }
  // Reached only after a catch; the event counts as unhandled.
  return false;
}

void TTavroApplication::ShowException(const std::exception* e) {
  Logger.LogException(e, QStringLiteral("未处理的错误"));
  const QString text = e ? ExceptionMessage(*e) : QStringLiteral("发生未知错误。");
  QMessageBox::critical(activeModalWidget() ? activeModalWidget() : activeWindow(), QStringLiteral("Tavro薪酬设计软件"), text);
}
