#include "core/Exceptions.h"
#include "core/Ulogs.h"

#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {
// A fresh logger in a temporary folder (the global one belongs to the program).
struct LogFixture : ::testing::Test {
  QTemporaryDir Dir;
  TLog Log;
  QDateTime Clock = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 123));
  void SetUp() override {
    Log.SetLogDir(Dir.path() + "//");
    Log.SetClock([this] { return Clock; });
  }
  QString File(const QString& date = "2026-03-05") const { return Dir.path() + "/tavro-" + date + ".log"; }
  QByteArray Content(const QString& date = "2026-03-05") const { return ReadAll(File(date)); }
};
} // namespace

TEST_F(LogFixture, LineFormatAndByteOrderMark) {
  Log.Info("第一行");
  Log.Error("x");
  const QByteArray c = Content();
  ASSERT_TRUE(c.startsWith("\xEF\xBB\xBF"));
  const QStringList lines = QString::fromUtf8(c.mid(3)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  const QRegularExpression re(R"(^2026-03-05 14:07:09\.123 \[INFO \] \[T\d+\] 第一行$)");
  EXPECT_TRUE(re.match(lines[0]).hasMatch()) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains("[ERROR] [T")) << lines[1].toStdString();
  EXPECT_EQ(c.count("\xEF\xBB\xBF"), 1);
  // an existing non-empty file gets no second mark after the folder is set again
  Log.SetLogDir(Dir.path());
  Log.Warn("again");
  EXPECT_EQ(Content().count("\xEF\xBB\xBF"), 1);
  EXPECT_TRUE(Content().contains("[WARN ] [T"));
}

TEST_F(LogFixture, LevelsFilterEntries) {
  Log.MinLevel = llWarn;
  Log.Info("dropped");
  Log.Debug("dropped");
  EXPECT_FALSE(QFile::exists(File())) << "nothing below the level opens a file";
  Log.Warn("kept");
  Log.MinLevel = llNone;
  Log.Error("dropped too");
  EXPECT_TRUE(Content().contains("kept"));
  EXPECT_FALSE(Content().contains("dropped"));

  struct {
    const char* Name;
    TLogLevel Level;
  } names[] = {{"  warn ", llWarn}, {"DEBUG", llDebug}, {"error", llError}, {"None", llNone}, {"info", llInfo}, {"verbose", llInfo}, {"", llInfo}};
  for (auto& n : names) {
    Log.SetLevelName(n.Name);
    EXPECT_EQ(Log.MinLevel, n.Level) << n.Name;
  }
}

TEST_F(LogFixture, FormatVariantsAndExceptions) {
  Log.InfoFmt("count=%d name=%s pad=%.3d", 5, QString("甲"), 7);
  Log.InfoFmt("bad %d", QString("text"));
  Log.InfoFmt("missing %s %s", QString("one"));
  const Exception e("x");
  Log.LogException(&e, "连接数据库");
  const EDatabaseError d("no such table");
  Log.LogException(&d, "");
  Log.LogException(nullptr, "上下文");
  Log.LogException(nullptr, "");
  const QString c = QString::fromUtf8(Content());
  EXPECT_TRUE(c.contains("] count=5 name=甲 pad=007\r\n"));
  EXPECT_TRUE(c.contains("] bad %d  <格式串错误>\r\n"));
  EXPECT_TRUE(c.contains("] missing %s %s  <格式串错误>\r\n"));
  EXPECT_TRUE(c.contains("[ERROR] [T")) << c.toStdString();
  EXPECT_TRUE(c.contains("] 异常[连接数据库] Exception: x\r\n"));
  EXPECT_TRUE(c.contains("] 异常 EDatabaseError: no such table\r\n"));
  EXPECT_TRUE(c.contains("] 捕获异常但 E 为 nil（上下文）\r\n"));
  EXPECT_TRUE(c.contains("] 捕获异常但 E 为 nil\r\n"));
  Log.Separator();
  EXPECT_TRUE(QString::fromUtf8(Content()).contains("] " + QString(60, '-') + "\r\n"));
}

TEST_F(LogFixture, DayChangeOpensANewFile) {
  Clock = QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59, 999));
  Log.Info("before midnight");
  Clock = QDateTime(QDate(2026, 3, 6), QTime(0, 0, 0, 1));
  Log.Info("after midnight");
  EXPECT_TRUE(Content("2026-03-05").contains("before midnight"));
  EXPECT_FALSE(Content("2026-03-05").contains("after midnight"));
  EXPECT_TRUE(Content("2026-03-06").contains("after midnight"));
  EXPECT_EQ(Log.CurrentFileName(), File("2026-03-06"));
}

TEST_F(LogFixture, RolloverNumbersPiecesAndDeletesWhenAllTaken) {
  Log.MaxFileSize = 100;
  Log.Info(QString(120, 'a')); // the file is now above the limit
  Log.Info("second");          // finds it too big: moves it to .1 and starts afresh
  EXPECT_TRUE(ReadAll(Dir.path() + "/tavro-2026-03-05.1.log").contains("aaaa"));
  EXPECT_TRUE(Content().contains("second"));
  EXPECT_FALSE(Content().contains("aaaa"));
  // the lowest free number is taken
  WriteAll(Dir.path() + "/tavro-2026-03-05.2.log", "x");
  Log.Info(QString(120, 'b'));
  Log.Info("third");
  EXPECT_TRUE(ReadAll(Dir.path() + "/tavro-2026-03-05.3.log").contains("bbbb"));
  // with all 99 pieces present the big file is deleted instead
  for (int n = 1; n <= 99; ++n)
    if (!QFile::exists(Dir.path() + QString("/tavro-2026-03-05.%1.log").arg(n))) WriteAll(Dir.path() + QString("/tavro-2026-03-05.%1.log").arg(n), "x");
  Log.Info(QString(120, 'c'));
  Log.Info("fourth");
  EXPECT_FALSE(Content().contains("cccc"));
  EXPECT_TRUE(Content().contains("fourth"));
  EXPECT_EQ(QDir(Dir.path()).entryList({"*.log"}).size(), 100);
}

TEST_F(LogFixture, UnwritableFolderLosesEntriesQuietly) {
  WriteAll(Dir.path() + "/blocker", "a file where the folder should be");
  Log.SetLogDir(Dir.path() + "/blocker/logs");
  EXPECT_NO_THROW(Log.Info("lost"));
  EXPECT_TRUE(Log.CurrentFileName().isEmpty());
  Log.SetLogDir(Dir.path());
  Log.Info("found");
  EXPECT_TRUE(Content().contains("found"));
}

TEST_F(LogFixture, ThreadsNeverInterleaveWithinALine) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([this, t] {
      for (int i = 0; i < 200; ++i) Log.Info(QString("thread %1 entry %2 ").arg(t).arg(i) + QString(50, QChar('a' + t)));
    });
  for (auto& th : threads) th.join();
  const QStringList lines = QString::fromUtf8(Content().mid(3)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 800);
  const QRegularExpression re(R"(^\S+ \S+ \[INFO \] \[T\d+\] thread (\d) entry \d+ ([a-d])\2{49}$)");
  for (const QString& l : lines) {
    const auto m = re.match(l);
    ASSERT_TRUE(m.hasMatch()) << l.toStdString();
    EXPECT_EQ(m.captured(1).toInt(), m.captured(2)[0].unicode() - 'a');
  }
}
