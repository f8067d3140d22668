/*
 * Checks the logger on private instances pointed at temporary folders, with an injected clock that
 * fixes file names and timestamps. Entries go to one file per day. The file starts with a UTF-8
 * byte order mark and holds CRLF-ended lines of timestamp, padded level, thread tag and text. The
 * tests cover level filtering and level names, printf-style formatting with a marker for
 * mismatched arguments, and exception entries. They also cover day change, size rollover into
 * numbered pieces, an unwritable folder, and concurrent writers as threads and, on Unix, as forked
 * processes.
 */
#include "core/Exceptions.h"
#include "core/Ulogs.h"

#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
// A fresh logger in a temporary folder (the global one belongs to the program).
struct LogFixture : ::testing::Test {
  QTemporaryDir Dir;
  TLog Log;
  // Every entry is stamped with this value until a test assigns Clock; the lambda reads the member
  // on each call, so later assignments take effect.
  QDateTime Clock = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 123));
  void SetUp() override {
    // Even with the doubled slash, files land directly in the folder that File() builds with a
    // single slash.
    Log.SetLogDir(Dir.path() + "//");
    Log.SetClock([this] { return Clock; });
  }
  // Day files are named from the clock's date, so the default argument matches the fixed clock.
  QString File(const QString& date = "2026-03-05") const { return Dir.path() + "/tavro-" + date + ".log"; }
  QByteArray Content(const QString& date = "2026-03-05") const { return ReadAll(File(date)); }
};
} // namespace

TEST_F(LogFixture, LineFormatAndByteOrderMark) {
  Log.Info("第一行");
  Log.Error("x");
  const QByteArray c = Content();
  ASSERT_TRUE(c.startsWith("\xEF\xBB\xBF"));
  // Skips the three mark bytes and splits on CRLF, the ending every entry uses.
  const QStringList lines = QString::fromUtf8(c.mid(3)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  // Milliseconds follow a dot, and INFO is padded with a space to the width of ERROR.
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
  // llNone drops every entry, errors included.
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
  // Arguments fill the placeholders in order: the QString goes through %s, and %.3d pads 7 to 007.
  Log.InfoFmt("count=%d name=%s pad=%.3d", 5, QString("甲"), 7);
  // A type mismatch, or too few arguments, writes the raw format string followed by a marker
  // instead of a partly filled line.
  Log.InfoFmt("bad %d", QString("text"));
  Log.InfoFmt("missing %s %s", QString("one"));
  const Exception e("x");
  // Writes the context in brackets when one is given, then the exception's class name and message;
  // a null pointer writes a fixed note instead.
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
  // Separator writes a line of 60 dashes.
  EXPECT_TRUE(QString::fromUtf8(Content()).contains("] " + QString(60, '-') + "\r\n"));
}

TEST_F(LogFixture, DayChangeOpensANewFile) {
  // The clock crosses midnight between two entries, and each entry goes to the file of its own
  // date.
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
  // A limit of 100 bytes, so one 120-character entry leaves the file over it.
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
  // No number from 1 to 99 is free, so the oversized file is deleted and its contents lost.
  Log.Info(QString(120, 'c'));
  Log.Info("fourth");
  EXPECT_FALSE(Content().contains("cccc"));
  EXPECT_TRUE(Content().contains("fourth"));
  // 99 pieces plus the current day file make 100.
  EXPECT_EQ(QDir(Dir.path()).entryList({"*.log"}).size(), 100);
}

TEST_F(LogFixture, UnwritableFolderLosesEntriesQuietly) {
  // A plain file stands where the log folder's parent should be, so the folder cannot be created.
  WriteAll(Dir.path() + "/blocker", "a file where the folder should be");
  Log.SetLogDir(Dir.path() + "/blocker/logs");
  EXPECT_NO_THROW(Log.Info("lost"));
  // No file name is kept while writes fail; pointing back at a usable folder resumes logging.
  EXPECT_TRUE(Log.CurrentFileName().isEmpty());
  Log.SetLogDir(Dir.path());
  Log.Info("found");
  EXPECT_TRUE(Content().contains("found"));
}

TEST_F(LogFixture, ThreadsNeverInterleaveWithinALine) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([this, t] {
      // Each thread's 50-letter tail uses its own letter, so a line mixed from two threads breaks
      // the pattern.
      for (int i = 0; i < 200; ++i) Log.Info(QString("thread %1 entry %2 ").arg(t).arg(i) + QString(50, QChar('a' + t)));
    });
  for (auto& th : threads) th.join();
  const QStringList lines = QString::fromUtf8(Content().mid(3)).split("\r\n", Qt::SkipEmptyParts);
  // 4 threads times 200 lines each.
  ASSERT_EQ(lines.size(), 800);
  // The back-reference requires all 50 tail letters to equal the first.
  const QRegularExpression re(R"(^\S+ \S+ \[INFO \] \[T\d+\] thread (\d) entry \d+ ([a-d])\2{49}$)");
  for (const QString& l : lines) {
    const auto m = re.match(l);
    ASSERT_TRUE(m.hasMatch()) << l.toStdString();
    // The thread number in the text must equal the letter's offset from 'a', tying each line's
    // parts to one writer.
    EXPECT_EQ(m.captured(1).toInt(), m.captured(2)[0].unicode() - 'a');
  }
}

#ifdef Q_OS_UNIX
// The window and the command line on one data folder: separate processes, each with its own
// logger, writing Chinese lines into the same day's log at the same moment, with and without
// pieces split off by the size limit.
TEST(LogProcesses, TwoProgramsOnOneFolderLoseCutAndMixNoLine) {
  // Three processes write 3000 lines each, with a tail that repeats the unit 1 to 7 times, so line
  // lengths vary.
  const int writers = 3, linesEach = 3000;
  const QString unit = QStringLiteral("薪酬设计职位评估");
  auto message = [&](int w, int i) { return QStringLiteral("写入者%1 第%2行 ").arg(w).arg(i) + unit.repeated(1 + i % 7); };
  // Upper estimate of one line's size: an 80-byte allowance plus seven units in UTF-8.
  const qint64 longestLine = 80 + qint64(unit.toUtf8().size()) * 7;
  struct {
    const char* Name;
    qint64 Limit;
  } cases[] = {{"one file", 0}, {"pieces", 64 * 1024}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Children block reading the pipe until the parent closes its write end, which releases them
    // all at once.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    QList<pid_t> children;
    for (int w = 0; w < writers; ++w) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(gate[1]);
        char b;
        while (::read(gate[0], &b, 1) > 0) {
        } // all start together once the parent closes the gate
        TLog log;
        log.SetLogDir(dir.path());
        log.MaxFileSize = c.Limit;
        log.SetClock([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 123)); });
        for (int i = 0; i < linesEach; ++i) log.Info(message(w, i));
        ::_exit(0);
      }
      children << pid;
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Sorted by name, so the pieces are read in a fixed order.
    const QStringList files = QDir(dir.path()).entryList({"*.log"}, QDir::Files, QDir::Name);
    if (c.Limit > 0) EXPECT_GT(files.size(), 3) << "the limit splits the day's log into pieces";
    else EXPECT_EQ(files, QStringList{"tavro-2026-03-05.log"});
    const QRegularExpression re(R"(^2026-03-05 14:07:09\.123 \[INFO \] \[T\d+\] 写入者(\d) 第(\d+)行 (\S*)$)");
    QSet<QString> seen;
    int count = 0;
    for (const QString& f : files) {
      const QByteArray bytes = ReadAll(dir.filePath(f));
      // a piece ends a little above the limit: a writer reads the size the others made only every
      // 16th line, and may have a line on its way when another one moves the file aside; writers
      // that counted only their own lines would let it grow to writers times the limit
      if (c.Limit > 0) EXPECT_LE(bytes.size(), c.Limit + writers * 17 * longestLine) << f.toStdString() << ": the writers agree on when to split";
      // Each piece, like the base file, starts with exactly one mark and ends with a complete
      // line.
      ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << f.toStdString();
      EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1) << f.toStdString();
      EXPECT_TRUE(bytes.endsWith("\r\n")) << f.toStdString();
      QStringDecoder utf8(QStringDecoder::Utf8);
      const QString text = utf8.decode(bytes.mid(3));
      // A line split mid-character by another writer would show up as invalid UTF-8.
      ASSERT_FALSE(utf8.hasError()) << f.toStdString() << " is not valid UTF-8";
      for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) {
        const auto m = re.match(line);
        ASSERT_TRUE(m.hasMatch()) << f.toStdString() << ": " << line.toStdString();
        const int w = m.captured(1).toInt(), i = m.captured(2).toInt();
        // Rebuilding the expected text from the writer and line numbers catches a line cut short
        // or joined to another.
        EXPECT_EQ(line.mid(line.indexOf("] 写入者") + 2), message(w, i)) << "cut or mixed: " << line.toStdString();
        const QString key = m.captured(1) + '/' + m.captured(2);
        // The writer/line keys catch duplicates, and with the total checked below, each line
        // appears exactly once.
        EXPECT_FALSE(seen.contains(key)) << "written twice: " << key.toStdString();
        seen.insert(key);
        ++count;
      }
    }
    EXPECT_EQ(count, writers * linesEach) << "lines lost";
  }
}
#endif
