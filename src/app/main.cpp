#include "core/UDMSys.h"
#include "shell/Artwork.h"
#include "shell/AutoUpgrader.h"
#include "shell/QtUiServices.h"
#include "shell/TavroApplication.h"
#include "shell/UMain.h"
#include "shell/UiStartup.h"

int main(int argc, char** argv) {
  TTavroApplication app(argc, argv);
  TUiStartup::Apply(app);
  app.setWindowIcon(QIcon(TArtwork::AppIcon(64)));
  TQtUiServices ui;
  TAutoUpgrader upgrader;
  TDMSys dm(&ui, &upgrader);
  // a database that cannot be opened or brought up to date has been explained already
  if (!dm.DataModuleCreate()) return 1;
  TfrmMain frmMain;
  frmMain.show();
  return app.exec();
}
