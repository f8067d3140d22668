// Pictures of the evaluation windows on a small sample project, for a person to look at (not a
// test: ctest never runs it). Under a display, with the platform plugin that draws on it:
//   TAVRO_SHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x900x24" \
//     build/tools/tavro-eval-screens
// Each window is saved twice in TAVRO_SHOT_DIR (default "shots"): grabbed, and the whole screen.
#include "EvalUiFixture.h"

#include "evaluation/ui/UCurrConvert.h"
#include "evaluation/ui/UPLMatrix.h"
#include "evaluation/ui/UPosEval.h"
#include "evaluation/ui/CurrencyEdit.h"
#include "widgets/Skin.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

namespace {
// Pictures go to TAVRO_SHOT_DIR, or to "shots" under the working directory when that variable is
// unset or empty.
QString ShotDir() {
  const QString dir = qEnvironmentVariable("TAVRO_SHOT_DIR");
  return dir.isEmpty() ? QStringLiteral("shots") : dir;
}

class EvalScreens : public EvalUiFixture {
protected:
  void Shoot(QWidget* window, const QString& name) {
    // Waits 600 ms so the window has finished drawing before it is grabbed.
    Settle(600);
    const QString dirName = ShotDir();
    window->grab().save(dirName + "/" + name + "-grab.png");
    // The whole-screen picture comes from the external "import" command; if that command cannot
    // start, only the grabbed picture is written.
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), dirName + "/" + name + ".png"});
  }
};

TEST_F(EvalScreens, Screenshots) {
  QDir().mkpath(ShotDir());
  TSkin::Apply(*qApp);
  const qint64 project = AddProject(QStringLiteral("华东精密制造有限公司"), true, 2);
  const QStringList depts = {"总经理办公室", "财务部", "人力资源部", "生产制造部", "市场营销部", "研发中心"};
  QList<qint64> ids;
  // Department codes are zero-padded to two digits: i = 0 gives "01" and i = 5 gives "06".
  for (int i = 0; i < depts.size(); ++i) ids << AddDept(project, QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0')), depts[i]);
  AddPosition(ids[0], "GM01", "总经理", {3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1}, 231, 52);
  AddPosition(ids[1], "FI01", "财务经理", {2, 2.5, 2, 2, 2, 2, 2, 2, 2}, 197, 52);
  AddPosition(ids[1], "FI02", "会计", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 96, 50);
  AddPosition(ids[1], "FI03", "出纳", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 96, 50);
  AddPosition(ids[2], "HR01", "人力资源经理", {2, 2, 2, 2, 2, 2, 2, 2, 2}, 192, 52);
  AddPosition(ids[2], "HR02", "招聘专员", {1, 1.5, 1, 1, 1, 1, 1, 1, 1}, 101, 51);
  AddPosition(ids[3], "PM01", "生产主管", {2, 1, 2, 1, 2, 1, 2, 1, 2, 2, 2}, 150, 51);
  AddPosition(ids[3], "PM02", "操作工", {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3}, 101, 51);
  AddPosition(ids[4], "MK01", "市场经理", {2, 2, 2, 2, 2, 2, 2, 2, 2}, 192, 52);
  // RD01 passes only its scores, so the helper's default values stand in for the two trailing
  // numbers.
  AddPosition(ids[5], "RD01", "研发工程师", {2, 2, 2, 1, 3, 3, 3, 2, 2});
  AddPosition(ids[5], "RD02", "研发助理", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 96, 50);
  // The project is opened after all rows exist, so the window loads the full sample.
  OpenProject(project);

  TfrmPosEval w;
  w.move(20, 20);
  w.resize(1360, 720);
  w.show();
  Shoot(&w, "poseval");

  // Runs once the dialog is modal: it fills the fields, computes the dollar amount with the
  // program's own conversion, takes the picture, then rejects so that click() returns.
  auto convert = WhenModal<TfrmCurrConvert>([&](TfrmCurrConvert* d) {
    d->tscurredtLocalCurr->SetValue(12345.67);
    d->tscurredtExRate->SetValue(0.1446);
    d->tscurredtCPI->SetValue(1);
    d->tscurredtMilUSD->SetValue(TDMSys::CurrConvert(12345.67, 0.1446, 1));
    Shoot(d, "currconvert");
    d->reject();
  });
  w.sbtnCurrConvert->click();
  // True only if the callback ran, that is, the button really opened the dialog.
  EXPECT_TRUE(*convert);

  auto matrix = WhenModal<TfrmPLMatrix>([&](TfrmPLMatrix* m) {
    Shoot(m, "matrix");
    m->reject();
  });
  w.btnMatrix->click();
  EXPECT_TRUE(*matrix);

  // Switches every project to mode 0 and reopens this one, so the new window reads the changed
  // mode.
  Exec("UPDATE tavro_projects SET PE_mode=0");
  OpenProject(project);
  TfrmPosEval manual;
  manual.move(20, 20);
  manual.resize(1000, 600);
  manual.show();
  Shoot(&manual, "poseval-manual");
}
} // namespace
