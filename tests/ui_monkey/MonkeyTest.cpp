// Random use of every window on the sample project, from fixed seeds: no crash, no sanitizer
// report, no hang, and a database that passes its integrity check afterwards.
//   TAVRO_MONKEY_SEED    the seed (default: the suite's own; the README lists the long runs')
//   TAVRO_MONKEY_SECONDS how long (default 45)
//   TAVRO_MONKEY_STEPS   at most this many actions (default unlimited within the time)
#include "Monkey.h"
#include "TestSupport.h"

#include "core/Connection.h"
#include "core/DataSet.h"
#include "core/UDMSys.h"
#include "shell/QtUiServices.h"
#include "shell/UMain.h"
#include "shell/UiStartup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>

namespace {
int EnvInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok ? v : fallback;
}

// The file dialogs answered at random from the monkey's own seed: cancelled, a sample or broken
// file to import, or a new file of any offered type in the scratch folder. Message boxes are the
// real ones, answered by the monkey's keys and clicks like every other window.
class TMonkeyUi : public TQtUiServices {
public:
  TMonkeyUi(const QString& scratch, quint32 seed) : FScratch(scratch), FRandom(seed ^ 0x5eed) {}
  QString OpenFileName(const QString&, const QString&) override {
    const QStringList files = QDir(FScratch + "/in").entryList(QDir::Files);
    if (files.isEmpty() || FRandom.bounded(4) == 0) return QString();
    return FScratch + "/in/" + files[FRandom.bounded(int(files.size()))];
  }
  QString SaveFileName(const QString&, const QString& filter, const QString& proposed, int* filterIndex) override {
    if (FRandom.bounded(4) == 0) return QString();
    const QStringList parts = filter.split('|');
    QString pattern = parts.size() >= 2 ? parts[1 + 2 * FRandom.bounded(int(parts.size() / 2))] : QStringLiteral("*.csv");
    const QString suffix = pattern.section('.', -1).section(';', 0, 0).toLower();
    if (filterIndex) *filterIndex = parts.indexOf(pattern) / 2 + 1;
    const QString base = proposed.isEmpty() ? QStringLiteral("导出") : QFileInfo(proposed).completeBaseName();
    return FScratch + "/out/" + base + QString::number(++FCount) + "." + suffix;
  }

private:
  QString FScratch;
  QRandomGenerator FRandom;
  int FCount = 0;
};

// Swallows the web addresses the windows open (help, the user group): no browser is started.
class TUrlSink : public QObject {
  Q_OBJECT
public slots:
  void Open(const QUrl& url) { Opened << url.toString(); }

public:
  QStringList Opened;
};

// A fault planted behind a rare key, to show that the monkey finds one: the key on any window
// but the home screen dereferences null.
class TPlantedFault : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      auto* widget = qobject_cast<QWidget*>(watched);
      if (key->key() == Qt::Key_F12 && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && widget &&
          !qobject_cast<TfrmMain*>(widget->window())) {
        std::fprintf(stderr, "planted fault reached in %s\n", widget->window()->metaObject()->className());
        std::fflush(stderr);
        volatile int* nowhere = nullptr;
        *nowhere = 1;
      }
    }
    return false;
  }
};

// The offscreen platform warns at every dialog that it cannot pass size hints on: thousands of
// lines that would bury what matters.
QtMessageHandler previousHandler = nullptr;
void DropPlatformChatter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  if (previousHandler) previousHandler(type, context, message);
}

void RunMonkey(quint32 seed, int seconds, int steps) {
  TTempDataDir dir;
  dir.InstallScripts();
  const QString scratch = dir.Base() + "/scratch";
  QDir().mkpath(scratch + "/in");
  QDir().mkpath(scratch + "/out");
  // no update check at start, and none reaching the network when asked for
  QDir().mkpath(dir.DataPath());
  WriteAll(dir.DataPath() + "Tavro.ini",
           "[Configure]\r\nAutoOpenProject=1\r\nDebug=0\r\nHelpURL=http://127.0.0.1:9/help\r\n"
           "[LiveUpdate]\r\nOnStartCheck=0\r\nInfFileURL=http://127.0.0.1:9/update.inf\r\n");
  const TCliRun sample = RunCli(dir.Base(), {QStringLiteral("project-new"), QStringLiteral("--name"), QStringLiteral("猴子测试"), QStringLiteral("--sample")});
  ASSERT_EQ(sample.Code, 0) << sample.Err.toStdString();
  // files for the import dialogs: the sample's own sheets, an empty file and a broken one
  for (const QString& f : QDir(SourcePath("data/sample")).entryList({QStringLiteral("*.csv")}, QDir::Files))
    QFile::copy(SourcePath("data/sample/") + f, scratch + "/in/" + f);
  WriteAll(scratch + "/in/empty.csv", QByteArray());
  WriteAll(scratch + "/in/broken.xlsx", QByteArray("PK\x03\x04 not really a workbook", 31));

  if (!previousHandler) previousHandler = qInstallMessageHandler(DropPlatformChatter);
  TUiStartup::Apply(*qApp);
  qApp->setQuitOnLastWindowClosed(false);
  TUrlSink sink;
  for (const char* scheme : {"http", "https", "file", "mailto"}) QDesktopServices::setUrlHandler(scheme, &sink, "Open");
  TPlantedFault plant;
  if (qEnvironmentVariableIsSet("TAVRO_MONKEY_PLANT")) qApp->installEventFilter(&plant);

  TMonkeyUi ui(scratch, seed);
  {
    TDMSys dm(&ui);
    ASSERT_TRUE(dm.DataModuleCreate());
    TfrmMain home;
    home.show();
    TMonkey monkey(seed);
    std::fprintf(stderr, "monkey: seed %u, %d s\n", seed, seconds);
    monkey.Run(&home, steps, seconds);
    std::fprintf(stderr, "monkey: seed %u, %d actions on %lld kinds of window: %s\n", seed, monkey.StepsTaken(),
                 static_cast<long long>(monkey.WindowsSeen().size()), qPrintable(monkey.WindowsSeen().join(' ')));
    EXPECT_GT(monkey.StepsTaken(), 0);
    // a single look at the home screen only would prove nothing about the windows
    EXPECT_GE(monkey.WindowsSeen().size(), 3) << monkey.WindowsSeen().join(' ').toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &home && w->isVisible()) w->close();
    QApplication::processEvents();
    EXPECT_EQ(IntegrityCheck(dm.DBFilePath()), QStringLiteral("ok"));
  }
  // what the program logged as errors on the way (refused values and the like), for the record
  QStringList errors;
  for (const QString& log : QDir(dir.DataPath() + "logs").entryList({QStringLiteral("*.log")}, QDir::Files))
    for (const QString& line : QString::fromUtf8(ReadAll(dir.DataPath() + "logs/" + log)).split(QStringLiteral("\r\n")))
      if (line.contains(QLatin1String("[ERROR]"))) {
        const QString message = line.section(QLatin1String("] "), 2).left(120);
        if (!errors.contains(message)) errors << message;
      }
  std::fprintf(stderr, "monkey: %lld kinds of logged error\n", static_cast<long long>(errors.size()));
  for (const QString& e : errors) std::fprintf(stderr, "  %s\n", qPrintable(e));
  for (const char* scheme : {"http", "https", "file", "mailto"}) QDesktopServices::unsetUrlHandler(scheme);
  qApp->removeEventFilter(&plant);
}
} // namespace

TEST(Monkey, RandomUseOfEveryWindow) {
  RunMonkey(quint32(EnvInt("TAVRO_MONKEY_SEED", 20261214)), EnvInt("TAVRO_MONKEY_SECONDS", 45), EnvInt("TAVRO_MONKEY_STEPS", 1 << 30));
}

// The monkey is a test that can fail: with a fault planted behind a rare key it ends the program.
TEST(Monkey, FindsAPlantedFault) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TAVRO_MONKEY_PLANT"), QStringLiteral("1"));
  env.insert(QStringLiteral("TAVRO_MONKEY_SECONDS"), QStringLiteral("60"));
  env.insert(QStringLiteral("TAVRO_MONKEY_SEED"), QStringLiteral("7"));
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("handle_segv=1:abort_on_error=0"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Monkey.RandomUseOfEveryWindow")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString err = QString::fromUtf8(child.readAllStandardError());
  EXPECT_TRUE(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0) << err.right(2000).toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("planted fault reached"))) << err.right(2000).toStdString();
}

#include "MonkeyTest.moc"
