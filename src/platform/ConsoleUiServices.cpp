/*
 * Serves a run without windows. Messages are printed, progress is only recorded in memory, and
 * file dialogs hand out preset names in order.
 */
#include "platform/ConsoleUiServices.h"

#include "platform/MemoryProgress.h"

#include <cstdio>

TMsgResult TConsoleUiServices::MessageBox(const QString& text, const QString&, TMsgIcon icon, TMsgButtons buttons) {
  // A Yes/No question returns Yes without printing the question.
  if (buttons == TMsgButtons::YesNo) return TMsgResult::Yes;
  const bool bad = icon == TMsgIcon::Warning || icon == TMsgIcon::Error;
  if (bad) ++ErrorCount;
  FILE* out = bad ? stderr : stdout;
  // Written as UTF-8 bytes and flushed at once, so lines on stdout and stderr appear as they are
  // shown.
  const QByteArray bytes = (text + "\n").toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
  std::fflush(out);
  return TMsgResult::Ok;
}

std::unique_ptr<IProgress> TConsoleUiServices::ShowProgress() { return std::make_unique<TMemoryProgress>(); }

void TConsoleUiServices::ProcessMessages() {}

QString TConsoleUiServices::OpenFileName(const QString&, const QString&) {
  // Each dialog takes the first preset name; once they run out, the empty string reads as a
  // cancel.
  return PresetFileNames.isEmpty() ? QString() : PresetFileNames.takeFirst();
}

QString TConsoleUiServices::SaveFileName(const QString&, const QString&, const QString&, int*) {
  return PresetFileNames.isEmpty() ? QString() : PresetFileNames.takeFirst();
}
