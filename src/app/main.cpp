#include "core/UDMSys.h"
#include "shell/QtUiServices.h"
#include "shell/TavroApplication.h"
#include "shell/UMain.h"

int main(int argc, char** argv) {
  TTavroApplication app(argc, argv);
  TQtUiServices ui;
  TDMSys dm(&ui);
  // a database that cannot be opened or brought up to date has been explained already
  if (!dm.DataModuleCreate()) return 1;
  TfrmMain frmMain;
  frmMain.show();
  return app.exec();
}
