#pragma once
#include "platform/IUiServices.h"

#include <QStringList>

// The command line's user: information goes to stdout, warnings and errors to stderr, one
// message a line, verbatim; every question is answered Yes (running the command confirms it).
class TConsoleUiServices : public IUiServices {
public:
  TMsgResult MessageBox(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) override;
  std::unique_ptr<IProgress> ShowProgress() override;
  void ProcessMessages() override;
  QString OpenFileName(const QString& title, const QString& filter) override;
  QString SaveFileName(const QString& title, const QString& filter, const QString& proposedName, int* filterIndex) override;

  // File names the command line already knows, handed out by the next dialogs.
  QStringList PresetFileNames;
  int ErrorCount = 0; // warnings and errors shown
};
