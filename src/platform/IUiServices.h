#pragma once
#include "platform/IProgress.h"

#include <QString>
#include <memory>

enum class TMsgIcon { Information, Warning, Error, Question };
enum class TMsgButtons { Ok, YesNo };
enum class TMsgResult { Ok, Yes, No };

// Everything the data operations need of the user: message boxes, questions, the progress
// window, letting pending window messages run, and the file dialogs. The GUI hands over a Qt
// implementation, the command line a console one, the tests a scripted one.
class IUiServices {
public:
  virtual ~IUiServices() = default;

  virtual TMsgResult MessageBox(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) = 0;
  // A progress window shown without a modal loop; it closes when the object is destroyed.
  virtual std::unique_ptr<IProgress> ShowProgress() = 0;
  virtual void ProcessMessages() = 0;
  // Filters are "description|pattern|description|pattern…". Empty result: the user cancelled.
  virtual QString OpenFileName(const QString& title, const QString& filter) = 0;
  // filterIndex is 1-based, in and out, as the save dialog reports the chosen file type.
  virtual QString SaveFileName(const QString& title, const QString& filter, const QString& proposedName, int* filterIndex) = 0;

  // The conventions of the whole program: caption "提示", questions act on Yes only.
  void ShowInfo(const QString& text);
  void ShowWarning(const QString& text);
  void ShowError(const QString& text);
  bool AskYesNo(const QString& text);
};
