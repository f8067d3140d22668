#pragma once
#include "platform/IUiServices.h"

class QWidget;

// The GUI's user services: Qt message boxes with the program's caption and icons, the shared
// progress window, and the open and save dialogs.
class TQtUiServices : public IUiServices {
public:
  TMsgResult MessageBox(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) override;
  std::unique_ptr<IProgress> ShowProgress() override;
  void ProcessMessages() override;
  QString OpenFileName(const QString& title, const QString& filter) override;
  QString SaveFileName(const QString& title, const QString& filter, const QString& proposedName, int* filterIndex) override;

  // "desc|*.CSV|desc|*.XLS" → Qt's "desc (*.CSV);;desc (*.XLS)" list, one entry per type.
  static QStringList QtFilters(const QString& filter);

private:
  static QWidget* Owner();
};
