#pragma once
#include <QObject>

class QApplication;

// F1 anywhere in the program opens the user guide at the page of the window it was pressed in.
// One application-wide filter instead of a shortcut per window, so a window added later has it too.
class THelpShortcut : public QObject {
  Q_OBJECT
public:
  static void Install(QApplication& app); // once; owned by the application

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  using QObject::QObject;
};
