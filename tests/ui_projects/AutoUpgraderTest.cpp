// The update check against a file and a loopback HTTP server of the test's own.
#include "TestSupport.h"

#include "shell/AutoUpgrader.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
TEST(AutoUpgrader, VersionsCompareNumberByNumber) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {{"1.0.0.10", "1.0.0.9", 1}, {"1.2", "1.2.0.0", 0}, {"2.0.0.0", "10.0.0.0", -1}, {"1.0.1", "1.0.0.99", 1},
               {"abc", "1.0.0.0", -1},     {"1.0.0.0", "", 1},     {"1..2", "1.0", -1}};
  for (const auto& c : cases) {
    const int r = TAutoUpgrader::CompareVersions(c.a, c.b);
    // (r > 0) - (r < 0) folds any result to -1, 0 or 1, so a return of 7 gives 1 - 0 = 1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(AutoUpgrader, InfoFileNeedsAValidVersionInItsSection) {
  QString v, page;
  EXPECT_TRUE(TAutoUpgrader::ParseInfoFile("\xEF\xBB\xBF; Tavro\r\n[Other]\r\nVersion=9.9\r\n[update]\r\nversion = 1.2.3.4 ; newest\r\nDownloadPage=https://x/d\r\n", &v, &page));
  EXPECT_EQ(v, "1.2.3.4");
  EXPECT_EQ(page, "https://x/d");
  EXPECT_FALSE(TAutoUpgrader::ParseInfoFile("[Update]\nVersion=new\n", &v, &page));
  EXPECT_FALSE(TAutoUpgrader::ParseInfoFile("Version=2.0\n", &v, &page)) << "outside the section";
  EXPECT_FALSE(TAutoUpgrader::ParseInfoFile("\x89PNG\r\n\x1a\n", &v, &page));
}

TEST(AutoUpgrader, FileAddressesAnswerByTheListedVersion) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/update.ini";
  TAutoUpgrader up;
  up.SetVersionNumber("1.0.0.0");
  up.SetInfoFileURL(QUrl::fromLocalFile(file).toString());
  WriteAll(file, "[Update]\nVersion=1.0.0.1\nDownloadPage=https://example.com/tavro\n");
  EXPECT_TRUE(up.CheckUpdate());
  EXPECT_EQ(up.NewestVersion(), "1.0.0.1");
  EXPECT_EQ(up.DownloadPage(), "https://example.com/tavro");
  WriteAll(file, "[Update]\nVersion=1.0\n");
  EXPECT_FALSE(up.CheckUpdate()) << "the same version";
  QFile::remove(file);
  EXPECT_FALSE(up.CheckUpdate()) << "a missing file";
  // A failed read also yields false, and the cause is left in LastError.
  EXPECT_FALSE(up.LastError().isEmpty());
  up.SetInfoFileURL("");
  EXPECT_FALSE(up.CheckUpdate());
}

// Answers every request with one fixed reply, or with nothing at all.
class TLoopbackServer : public QTcpServer {
public:
  QByteArray Reply;
  bool Silent = false;
  int Requests = 0;
  // Port 0 lets the system pick a free port, which Url reads back with serverPort.
  TLoopbackServer() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        // The socket is the context object, so the handler goes away with it. readAll empties the
        // buffer each time, and only a chunk holding the blank line that ends the headers counts
        // as a request.
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          if (!s->readAll().contains("\r\n\r\n")) return;
          ++Requests;
          // A silent server counts the request but neither answers nor closes, so the client waits
          // until its own timeout.
          if (Silent) return;
          s->write(Reply);
          s->disconnectFromHost();
        });
      }
    });
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/update.ini").arg(serverPort()); }
  static QByteArray Http(const QByteArray& status, const QByteArray& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }
};

TEST(AutoUpgrader, HttpAnswersAndFailuresCountAsNoUpdate) {
  TLoopbackServer server;
  ASSERT_TRUE(server.isListening());
  TAutoUpgrader up;
  up.TimeoutMs = 1500;
  up.SetVersionNumber("1.0.0.0");
  up.SetInfoFileURL(server.Url());
  server.Reply = TLoopbackServer::Http("200 OK", "[Update]\nVersion=2.0.0.0\nDownloadPage=http://127.0.0.1/dl\n");
  EXPECT_TRUE(up.CheckUpdate());
  EXPECT_EQ(up.NewestVersion(), "2.0.0.0");
  server.Reply = TLoopbackServer::Http("200 OK", "[Update]\nVersion=0.9\n");
  EXPECT_FALSE(up.CheckUpdate());
  server.Reply = TLoopbackServer::Http("404 Not Found", "[Update]\nVersion=9.0\n");
  EXPECT_FALSE(up.CheckUpdate()) << "an error page is not an information file";
  // A valid section followed by 200 KiB of padding must be refused for its size.
  server.Reply = TLoopbackServer::Http("200 OK", "[Update]\nVersion=9.0\n" + QByteArray(200 * 1024, ';'));
  EXPECT_FALSE(up.CheckUpdate()) << "far larger than an information file";
  EXPECT_GE(server.Requests, 4);
}

TEST(AutoUpgrader, AServerThatNeverAnswersIsGivenUpOnWhileEventsKeepRunning) {
  TLoopbackServer server;
  server.Silent = true;
  TAutoUpgrader up;
  up.TimeoutMs = 700;
  up.SetVersionNumber("1.0.0.0");
  up.SetInfoFileURL(server.Url());
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  // A 700 ms timeout leaves room for about 35 ticks at 20 ms, so more than 10 shows that the wait
  // kept the event loop running.
  tick.start(20);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(up.CheckUpdate());
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_GE(t.elapsed(), 600);
  EXPECT_GT(ticks, 10) << "the user interface kept processing events while waiting";
}
} // namespace
