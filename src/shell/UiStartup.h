#pragma once

class QApplication;

// Everything the windows need before the first one opens: the program's name, Qt's own dialogs
// (files, printing, colours, message-box buttons) in Chinese, an icon theme for the file
// dialog's buttons, and the skin.
class TUiStartup {
public:
  static void Apply(QApplication& app);
  // Installs Qt's Chinese catalogues; false when none was found (the dialogs stay English).
  static bool LoadQtTranslations(QApplication& app);
  // Picks an installed icon theme that has the file dialog's icons, unless the current one has.
  static void ChooseIconTheme();
};
