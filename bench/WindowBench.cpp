// Opens the placement window or the report window on a prepared data folder, offscreen, and
// prints how long it took from creating the window to the first paint of its grid.
//
//   tavro-window-bench --data-dir DIR --window placement|report [--project ID] [--grab FILE.png]
//
// One line on stdout: "<window> rows=<n> show_ms=<ms> first_paint_ms=<ms>", where show_ms is
// when show() returned (the window loads its rows while it is being shown) and first_paint_ms
// when the grid's first paint had finished. Run by bench/run_bench.py, never by ctest.
#include "core/UDMSys.h"
#include "placement/ui/USalEmpMatch.h"
#include "reports/ui/USalReport.h"
#include "shell/QtUiServices.h"
#include "shell/TavroApplication.h"
#include "widgets/DBGrid.h"
#include "widgets/Skin.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
// Notes the first paint of the widget it watches; the time is taken once that paint is done.
class TFirstPaint : public QObject {
public:
  TFirstPaint(const QElapsedTimer& clock) : FClock(clock) {}
  qint64 Done = -1;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !FSeen) {
      FSeen = true;
      QTimer::singleShot(0, this, [this] {
        Done = FClock.elapsed();
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

private:
  const QElapsedTimer& FClock;
  bool FSeen = false;
};

QString TakeOption(QStringList& args, const QString& name, const QString& fallback = QString()) {
  const int i = int(args.indexOf(name));
  if (i < 0 || i + 1 >= args.size()) return fallback;
  const QString value = args[i + 1];
  args.remove(i, 2);
  return value;
}

int Fail(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  return 1;
}
} // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TTavroApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const QString dataDir = TakeOption(args, QStringLiteral("--data-dir"));
  const QString window = TakeOption(args, QStringLiteral("--window"));
  const QString project = TakeOption(args, QStringLiteral("--project"), QStringLiteral("1"));
  const QString grab = TakeOption(args, QStringLiteral("--grab")); // a picture of the window, to look at
  if (dataDir.isEmpty() || (window != QLatin1String("placement") && window != QLatin1String("report")))
    return Fail("usage: tavro-window-bench --data-dir DIR --window placement|report [--project ID]");
  qputenv("TAVRO_DATA_DIR", QDir(dataDir).absolutePath().toUtf8());

  TSkin::Apply(app);
  TQtUiServices ui;
  TDMSys dm(&ui);
  if (!dm.DataModuleCreate()) return Fail("the data module did not start");
  if (!dm.OpenProject(project)) return Fail("no such project");

  QElapsedTimer clock;
  TFirstPaint watcher(clock);
  clock.start();
  std::unique_ptr<QDialog> dialog;
  TDBGrid* grid = nullptr;
  if (window == QLatin1String("placement")) {
    auto* w = new TfrmSalEmpMatch(nullptr);
    grid = w->dbgrdhSalary;
    dialog.reset(w);
  } else {
    auto* w = new TfrmSalReport(nullptr);
    grid = w->dbgrdhReport;
    dialog.reset(w);
  }
  grid->viewport()->installEventFilter(&watcher);
  dialog->show();
  const qint64 shown = clock.elapsed();
  QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(2); }); // a window that never paints
  if (app.exec() != 0 || watcher.Done < 0) return Fail("the grid was never painted");
  if (!grab.isEmpty()) dialog->grab().save(grab);
  std::printf("%s rows=%d show_ms=%lld first_paint_ms=%lld\n", qPrintable(window), grid->model() ? grid->model()->rowCount() : 0,
              static_cast<long long>(shown), static_cast<long long>(watcher.Done));
  dialog.reset();
  return 0;
}
