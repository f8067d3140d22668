/*
 * Replaces the application's UI services with scripted ones, so tests can answer dialogs and then
 * inspect what was shown. Message boxes are recorded in Shown and answered from the Answers queue,
 * and file dialogs pop queued names. Progress windows are counted by a private class whose
 * lifetime updates the open and created counters.
 */
#include "ScriptedUiServices.h"

namespace {
class TScriptedProgress : public IProgress {
public:
  // ProgressWindows counts every window created, while ProgressOpen is decremented on destruction,
  // so 0 means none is still alive.
  explicit TScriptedProgress(TScriptedUiServices* owner) : FOwner(owner) { ++FOwner->ProgressWindows, ++FOwner->ProgressOpen; }
  ~TScriptedProgress() override { --FOwner->ProgressOpen; }
  void SetTitle(const QString& title) override { FOwner->ProgressLog << "title:" + title; }
  void SetRange(int minimum, int maximum) override { FOwner->ProgressLog << QStringLiteral("range:%1-%2").arg(minimum).arg(maximum); }
  // The position is kept only so Position can return it; it is not logged.
  void SetPosition(int position) override { FPos = position; }
  int Position() const override { return FPos; }
  void SetInfo(const QString& info) override { FOwner->ProgressLog << "info:" + info; }

private:
  TScriptedUiServices* FOwner;
  int FPos = 0;
};
} // namespace

TMsgResult TScriptedUiServices::MessageBox(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) {
  Shown.append({text, caption, icon, buttons});
  // Ok-only boxes need no decision, so they leave the Answers queue untouched.
  if (buttons == TMsgButtons::Ok) return TMsgResult::Ok;
  return Answers.isEmpty() ? DefaultAnswer : Answers.takeFirst();
}

std::unique_ptr<IProgress> TScriptedUiServices::ShowProgress() { return std::make_unique<TScriptedProgress>(this); }

void TScriptedUiServices::ProcessMessages() { ++ProcessMessagesCalls; }

QString TScriptedUiServices::OpenFileName(const QString&, const QString& filter) {
  LastFilter = filter;
  return FileNames.isEmpty() ? QString() : FileNames.takeFirst();
}

// The filter index offered by the caller is recorded, then replaced with SaveFilterIndex as the
// user's choice.
QString TScriptedUiServices::SaveFileName(const QString&, const QString& filter, const QString& proposedName, int* filterIndex) {
  LastFilter = filter;
  LastProposedName = proposedName;
  LastOfferedFilterIndex = filterIndex ? *filterIndex : 0;
  if (filterIndex) *filterIndex = SaveFilterIndex;
  return FileNames.isEmpty() ? QString() : FileNames.takeFirst();
}

QStringList TScriptedUiServices::Texts() const {
  QStringList texts;
  for (const TShown& s : Shown) texts << s.Text;
  return texts;
}

QString TScriptedUiServices::LastText() const { return Shown.isEmpty() ? QString() : Shown.last().Text; }
