// The user guide's pictures: makes the sample project in a fresh data folder, opens each window on
// it as the user would see it and saves it into the guide's image folder. Not a test; run it
// after a window changed, then look at the pictures and commit them:
//   build/tools/tavro-help-screens [OUT_DIR]
// OUT_DIR defaults to src/shell/help/images of the source tree. It draws offscreen unless
// QT_QPA_PLATFORM says otherwise (QT_QPA_PLATFORM=xcb xvfb-run -a ... draws on a virtual screen).
#include "core/UDMSys.h"
#include "evaluation/ui/UCurrConvert.h"
#include "evaluation/ui/UPLMatrix.h"
#include "evaluation/ui/UPosEval.h"
#include "evaluation/ui/CurrencyEdit.h"
#include "evaluation/ui/PosEvalGrid.h"
#include "placement/ui/UCalcRule.h"
#include "placement/ui/USalEmpMatch.h"
#include "placement/ui/USalaryColMap.h"
#include "projects/ui/UDept.h"
#include "projects/ui/UProject.h"
#include "projects/ui/UProjectEdit.h"
#include "reports/ui/USalAnalysis.h"
#include "reports/ui/USalReport.h"
#include "salary_standard/ui/USalStd.h"
#include "salary_standard/ui/USalStdCalc.h"
#include "salary_standard/ui/USalStdCurve.h"
#include "salary_standard/ui/USalStdImport.h"
#include "shell/QtUiServices.h"
#include "shell/UMain.h"
#include "shell/UiStartup.h"
#include "widgets/DBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
QString GOut;

void Settle(int ms) {
  QTimer t;
  t.setSingleShot(true);
  t.start(ms);
  while (t.isActive()) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Saves the window as drawn. A picture of a window has few colours: a palette of 256 keeps it
// sharp and about a third of the size.
void Shoot(QWidget* window, const QString& name) {
  window->show();
  window->raise();
  Settle(400);
  QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  const QString file = GOut + "/" + name + ".png";
  if (!indexed.save(file, "PNG", 0)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  std::printf("%s %dx%d\n", qPrintable(file), image.width(), image.height());
}

// The windows' own progress windows, but no message box waits for a click: each is printed and
// answered Yes.
class TToolUi : public TQtUiServices {
public:
  TMsgResult MessageBox(const QString& text, const QString&, TMsgIcon, TMsgButtons buttons) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return buttons == TMsgButtons::YesNo ? TMsgResult::Yes : TMsgResult::Ok;
  }
};

template <typename TWindow> void ShootNew(const QString& name, QSize size = QSize()) {
  TWindow w;
  if (size.isValid()) w.resize(size);
  Shoot(&w, name);
  w.close();
}

bool CopyScripts(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QString& name : QDir(from).entryList(QDir::Files)) QFile::copy(from + "/" + name, to + "/" + name);
  const QString version = QStringLiteral("version");
  if (QDir(from + "/" + version).exists()) return CopyScripts(from + "/" + version, to + "/" + version);
  return true;
}
} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TUiStartup::Apply(app);
  GOut = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVRO_SOURCE_DIR "/src/shell/help/images");
  QDir().mkpath(GOut);

  QTemporaryDir data;
  qputenv("TAVRO_DATA_DIR", data.path().toUtf8());
  CopyScripts(QStringLiteral(TAVRO_SOURCE_DIR "/db/migrate"), data.path() + "/Tavro/db/migrate");
  TToolUi ui;
  TDMSys dm(&ui);
  if (!dm.DataModuleCreate()) return 1;
  qint64 id = 0;
  try {
    id = dm.CreateSampleProject();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }

  // 1 the project list and the new-project dialog
  {
    TfrmProject list;
    Shoot(&list, "project");
    dm.PrjOperation(1);
    TfrmProjectEdit edit(&list);
    edit.EditMod = 3;
    edit.show();
    edit.chkSample->setChecked(true);
    Shoot(&edit, "project-edit");
    edit.reject();
  }
  dm.OpenProject(QString::number(id));
  {
    dm.AutoOpenPrj = true; // the main window shows the sample as the open project
    TfrmMain main;
    Shoot(&main, "main");
  }
  // 2 departments, 3 evaluation with its two dialogs
  ShootNew<TfrmDept>("dept");
  {
    TfrmPosEval eval;
    eval.resize(860, 580);
    Shoot(&eval, "evaluation");
    // the results at the right end of the grid: the total and the grade
    eval.dbgrdhPosting->horizontalScrollBar()->setValue(eval.dbgrdhPosting->horizontalScrollBar()->maximum());
    Shoot(&eval, "evaluation-grades");
    TfrmCurrConvert convert(&eval);
    convert.tscurredtLocalCurr->SetValue(108.5);
    convert.tscurredtExRate->SetValue(0.1383);
    convert.tscurredtCPI->SetValue(1);
    convert.tscurredtMilUSD->SetValue(TDMSys::CurrConvert(108.5, 0.1383, 1));
    Shoot(&convert, "currconvert");
    convert.close();
    TfrmPLMatrix matrix(&eval);
    matrix.resize(860, 520);
    Shoot(&matrix, "matrix");
    matrix.close();
  }
  // 4 the standard: grid, calculation, import, curve
  {
    TfrmSalStd grid;
    grid.resize(860, 560);
    Shoot(&grid, "standard");
    ShootNew<TfrmSalStdCalc>("standard-calc");
    ShootNew<TfrmSalStdImport>("standard-import");
    ShootNew<TfrmSalStdCurve>("standard-curve", QSize(860, 520));
  }
  // 5 the staff: the placement window, the import wizard's first pages, the rule
  ShootNew<TfrmSalEmpMatch>("placement", QSize(860, 560));
  {
    TfrmSalaryColMap wizard;
    wizard.show();
    wizard.ChooseFile(QStringLiteral(TAVRO_SOURCE_DIR "/data/sample/staff.csv"));
    Shoot(&wizard, "import-file");
    wizard.btnNext->click();
    Shoot(&wizard, "import-columns");
    wizard.btnNext->click();
    Shoot(&wizard, "import-options");
    wizard.hide();
  }
  ShootNew<TfrmCalcRule>("rule");
  // 6 the report
  ShootNew<TfrmSalReport>("report", QSize(860, 560));
  // 7 the analysis, one picture a page
  {
    TfrmSalAnalysis analysis;
    analysis.resize(980, 600);
    analysis.show();
    const char* names[] = {"analysis-staff", "analysis-summary", "analysis-structure"};
    for (int page = 0; page < 3; ++page) {
      analysis.pgcMain->setCurrentIndex(page);
      Shoot(&analysis, QString::fromLatin1(names[page]));
    }
    analysis.hide();
  }
  return 0;
}
