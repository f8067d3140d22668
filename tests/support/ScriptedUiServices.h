#pragma once
#include "platform/IUiServices.h"

#include <QList>
#include <QStringList>

// The tests' user: records every message and progress step, answers questions from a list
// (DefaultAnswer once the list is used up) and file dialogs from another.
class TScriptedUiServices : public IUiServices {
public:
  struct TShown {
    QString Text;
    QString Caption;
    TMsgIcon Icon;
    TMsgButtons Buttons;
  };

  TMsgResult MessageBox(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) override;
  std::unique_ptr<IProgress> ShowProgress() override;
  void ProcessMessages() override;
  QString OpenFileName(const QString& title, const QString& filter) override;
  QString SaveFileName(const QString& title, const QString& filter, const QString& proposedName, int* filterIndex) override;

  QStringList Texts() const; // the texts of all messages and questions, in order
  QString LastText() const;

  QList<TShown> Shown;
  QList<TMsgResult> Answers;
  TMsgResult DefaultAnswer = TMsgResult::Yes;
  QStringList FileNames;
  int SaveFilterIndex = 1;         // the type the user leaves the save dialog on
  int LastOfferedFilterIndex = 0;  // the type the save dialog was opened on
  QString LastProposedName;
  QString LastFilter;
  int ProgressWindows = 0;    // how many were opened
  int ProgressOpen = 0;       // how many are open now
  int ProcessMessagesCalls = 0;
  QStringList ProgressLog;    // "title:…", "info:…" lines of every progress window
};
