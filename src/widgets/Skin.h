#pragma once
#include <QString>

class QApplication;

// The program's one look: a light-blue theme of our own, applied once to the whole application
// (every window, dialog and message box follows it).
class TSkin {
public:
  static void Apply(QApplication& app);
  static QString StyleSheet();
  static QString FontFamily(); // a CJK-capable family that is installed, else the default
};
