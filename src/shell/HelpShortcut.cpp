/*
 * Turns a plain F1 press in any widget into opening the guide at the page for that widget's
 * window. It does this with one event filter on the whole application, and the filter is a child
 * of the application, so it lives as long as the application does.
 */
#include "shell/HelpShortcut.h"

#include "shell/UHelp.h"

#include <QApplication>
#include <QKeyEvent>

void THelpShortcut::Install(QApplication& app) {
  static THelpShortcut* installed = nullptr;
  if (installed) return;
  installed = new THelpShortcut(&app);
  app.installEventFilter(installed);
}

bool THelpShortcut::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  // in the guide itself F1 has nothing more to open
  if (qobject_cast<TfrmHelp*>(widget->window())) return true;
  TfrmHelp::ShowHelp(widget);
  // Returning true consumes the key, so the widget itself never sees F1.
  return true;
}
