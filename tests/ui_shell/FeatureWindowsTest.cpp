// The main window's tiles open every feature window of the open project, and none without one.
#include "core/UDMSys.h"
#include "ScriptedUiServices.h"
#include "shell/UMain.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Clicks a tile and returns the class name of the modal window it opened ("" for none),
// closing that window as soon as it shows.
QString OpenedBy(const std::function<void()>& click) {
  QString opened;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (opened.isEmpty()) opened = QString::fromLatin1(dlg->metaObject()->className());
      dlg->reject();
    }
  });
  timer.start();
  click();
  timer.stop();
  return opened;
}
} // namespace

TEST(MainWindow, TilesOpenTheFeatureWindowsOfTheOpenProject) {
  TTempDataDir dir;
  dir.InstallScripts();
  TScriptedUiServices ui;
  TDMSys dm(&ui);
  ASSERT_TRUE(dm.DataModuleCreate());
  dm.RunSQL(&dm.FDQryTemp,
            "insert into tavro_projects (project_name, version, PE_mode, levels, center_level, Hide, created_at) "
            "values ('窗口测试', 1, 1, 5, 3, 0, datetime('now','localtime'))",
            false);
  TfrmMain main;
  main.show();
  // TAVRO_SHOT_DIR=DIR keeps a picture of the home screen and its tiles for a look by eye
  if (qEnvironmentVariableIsSet("TAVRO_SHOT_DIR")) main.grab().save(qEnvironmentVariable("TAVRO_SHOT_DIR") + "/main.png");
  EXPECT_EQ(OpenedBy([&] { main.lblDeptClick(); }), "") << "no project open: the tile does nothing";
  EXPECT_EQ(OpenedBy([&] { main.lblSalReportClick(); }), "");
  EXPECT_EQ(OpenedBy([&] { main.lblSalAnalysisClick(); }), "");
  ASSERT_TRUE(dm.OpenProject("1"));

  const struct {
    std::function<void()> Click;
    const char* Window;
  } tiles[] = {
      {[&] { main.lblProjectClick(); }, "TfrmProject"},     {[&] { main.lblDeptClick(); }, "TfrmDept"},
      {[&] { main.lblPosEvaClick(); }, "TfrmPosEval"},      {[&] { main.lblSalStdClick(); }, "TfrmSalStd"},
      {[&] { main.lblSalImpClick(); }, "TfrmSalEmpMatch"},  {[&] { main.lblSalReportClick(); }, "TfrmSalReport"},
      {[&] { main.lblSalAnalysisClick(); }, "TfrmSalAnalysis"},
  };
  for (const auto& t : tiles) EXPECT_EQ(OpenedBy(t.Click), t.Window);
}
