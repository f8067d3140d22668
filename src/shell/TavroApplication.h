#pragma once
#include <QApplication>

// The application object. An error that no operation handled reaches notify(): it is logged and
// shown in a message box with its text, and the program goes on.
class TTavroApplication : public QApplication {
  Q_OBJECT
public:
  TTavroApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  static void ShowException(const std::exception* e);
};
