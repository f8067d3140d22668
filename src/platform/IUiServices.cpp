/*
 * Each helper is one MessageBox call with the caption kCaption. AskYesNo is true only when the
 * answer is Yes, so any other result counts as No.
 */
#include "platform/IUiServices.h"

static const QString kCaption = QStringLiteral("提示");

void IUiServices::ShowInfo(const QString& text) { MessageBox(text, kCaption, TMsgIcon::Information, TMsgButtons::Ok); }
void IUiServices::ShowWarning(const QString& text) { MessageBox(text, kCaption, TMsgIcon::Warning, TMsgButtons::Ok); }
void IUiServices::ShowError(const QString& text) { MessageBox(text, kCaption, TMsgIcon::Error, TMsgButtons::Ok); }

bool IUiServices::AskYesNo(const QString& text) {
  return MessageBox(text, kCaption, TMsgIcon::Information, TMsgButtons::YesNo) == TMsgResult::Yes;
}
