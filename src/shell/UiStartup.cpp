#include "shell/UiStartup.h"

#include "shell/HelpShortcut.h"
#include "widgets/Skin.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// the icons the file dialog's navigation buttons ask the theme for
const char* const kProbeIcons[] = {"go-previous", "go-next", "go-up", "folder-new"};

bool ThemeHasDialogIcons() {
  for (const char* name : kProbeIcons)
    if (!QIcon::hasThemeIcon(QString::fromLatin1(name))) return false;
  return true;
}
} // namespace

void TUiStartup::Apply(QApplication& app) {
  // The name only: a display name would be appended by the window system to every caption.
  QApplication::setApplicationName(QStringLiteral("Tavro"));
  LoadQtTranslations(app);
  ChooseIconTheme();
  TSkin::Apply(app);
  THelpShortcut::Install(app); // F1 opens the guide at the window's page
}

bool TUiStartup::LoadQtTranslations(QApplication& app) {
  // Qt's own catalogue first, then one delivered beside the program
  const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QApplication::applicationDirPath() + QStringLiteral("/translations")};
  for (const QString& folder : folders) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) || translator->load(QStringLiteral("qt_zh_CN"), folder)) {
      QApplication::installTranslator(translator);
      return true;
    }
    delete translator;
  }
  return false;
}

void TUiStartup::ChooseIconTheme() {
  if (ThemeHasDialogIcons()) return;
  const QString current = QIcon::themeName();
  for (const char* candidate : {"Adwaita", "breeze", "oxygen", "Tango"}) {
    QIcon::setThemeName(QString::fromLatin1(candidate));
    if (ThemeHasDialogIcons()) return;
  }
  QIcon::setThemeName(current);
}
