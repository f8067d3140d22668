/*
 * Checks a remote information file for a newer program version. SetInfoFileURL and
 * SetVersionNumber are meant to be called before CheckUpdate. CheckUpdate downloads the file while
 * a nested event loop keeps the interface running, uses ParseInfoFile to take Version and
 * DownloadPage from the [Update] section, and compares versions with CompareVersions.
 * NewestVersion, DownloadPage and LastError then hold the outcome of that call.
 */
#include "shell/AutoUpgrader.h"

#include "core/Ulogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

TAutoUpgrader::TAutoUpgrader(QObject* parent) : QObject(parent), FManager(new QNetworkAccessManager(this)) {}

void TAutoUpgrader::SetInfoFileURL(const QString& url) { FInfoFileURL = url.trimmed(); }
void TAutoUpgrader::SetVersionNumber(const QString& version) { FVersionNumber = version.trimmed(); }
QString TAutoUpgrader::NewestVersion() const { return FNewestVersion; }
QString TAutoUpgrader::DownloadPage() const { return FDownloadPage; }
QString TAutoUpgrader::LastError() const { return FLastError; }

bool TAutoUpgrader::IsValidVersion(const QString& version) {
  // One to four dot-separated groups of 1 to 9 digits, so every part fits a qint64. "2.10.3"
  // passes; "2.x" and "1.2.3.4.5" do not.
  static const QRegularExpression re(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,3}$"));
  return re.match(version.trimmed()).hasMatch();
}

int TAutoUpgrader::CompareVersions(const QString& a, const QString& b) {
  const bool va = IsValidVersion(a), vb = IsValidVersion(b);
  // An invalid string ranks below a valid one, and two invalid strings count as equal.
  if (!va || !vb) return va == vb ? 0 : (va ? 1 : -1);
  const QStringList pa = a.trimmed().split('.'), pb = b.trimmed().split('.');
  for (int i = 0; i < 4; ++i) {
    const qint64 x = pa.value(i, QStringLiteral("0")).toLongLong();
    const qint64 y = pb.value(i, QStringLiteral("0")).toLongLong();
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool TAutoUpgrader::ParseInfoFile(const QByteArray& bytes, QString* version, QString* downloadPage) {
  QString section;
  QString v, page;
  // A leading UTF-8 byte order mark is dropped so it does not stick to the first line.
  const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
  for (QString line : text.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      section = line.mid(1, line.size() - 2).trimmed();
      continue;
    }
    if (section.compare(QLatin1String("Update"), Qt::CaseInsensitive) != 0) continue;
    const qsizetype eq = line.indexOf('=');
    // Skips lines without '=' and lines whose key would be empty.
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    QString value = line.mid(eq + 1).trimmed();
    // Text after a space and a semicolon is a trailing remark. If a key appears twice, the later
    // value overwrites the earlier one.
    const qsizetype remark = value.indexOf(QLatin1String(" ;"));
    if (remark >= 0) value = value.left(remark).trimmed();
    if (key.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) v = value;
    if (key.compare(QLatin1String("DownloadPage"), Qt::CaseInsensitive) == 0) page = value;
  }
  // On failure the outputs are left untouched; an empty DownloadPage still counts as success.
  if (!IsValidVersion(v)) return false;
  if (version) *version = v;
  if (downloadPage) *downloadPage = page;
  return true;
}

bool TAutoUpgrader::CheckUpdate() {
  // Cleared first, so a failed call leaves no earlier results behind.
  FNewestVersion.clear();
  FDownloadPage.clear();
  FLastError.clear();
  const QUrl url(FInfoFileURL);
  if (FInfoFileURL.isEmpty() || !url.isValid()) {
    FLastError = QStringLiteral("更新信息文件地址无效");
    return false;
  }
  // While the application is shutting down, the check returns false without setting LastError.
  if (QCoreApplication::closingDown()) return false;

  QNetworkRequest request(url);
  request.setTransferTimeout(TimeoutMs);
  // Bypasses any cache so the file is fetched fresh.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = FManager->get(request);
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The loop ends on whichever comes first: the reply finishing, the timer, or application exit.
  if (QCoreApplication::instance()) connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
  // a file far larger than an information file is not one: stop reading it
  connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 received, qint64) {
    // Aborting finishes the reply with an error, so the wait ends and the error text becomes
    // LastError.
    if (received > MaxInfoFileSize) reply->abort();
  });
  timer.start(TimeoutMs);
  // Skipped if the reply has already finished; otherwise the loop would wait for the timer.
  if (!reply->isFinished()) loop.exec(QEventLoop::AllEvents); // the user interface keeps running meanwhile

  bool newer = false;
  // A reply that is still unfinished means the timer or application exit ended the wait; both
  // cases are reported as a timeout.
  if (!reply->isFinished()) {
    FLastError = QStringLiteral("获取更新信息超时");
    reply->abort();
  } else if (reply->error() != QNetworkReply::NoError) {
    FLastError = reply->errorString();
  } else {
    // Reads one byte past the limit so that an oversized body can be detected.
    const QByteArray bytes = reply->read(MaxInfoFileSize + 1);
    if (bytes.size() > MaxInfoFileSize)
      FLastError = QStringLiteral("更新信息文件过大");
    else if (!ParseInfoFile(bytes, &FNewestVersion, &FDownloadPage))
      FLastError = QStringLiteral("更新信息文件中没有有效的版本号");
    else
      newer = CompareVersions(FNewestVersion, FVersionNumber) > 0;
  }
  reply->deleteLater();
  if (FLastError.isEmpty())
    Logger.InfoFmt(QStringLiteral("检查更新: 当前版本 %s，最新版本 %s"), FVersionNumber, FNewestVersion);
  else
    Logger.WarnFmt(QStringLiteral("检查更新失败: %s (%s)"), FLastError, FInfoFileURL);
  // True only when a valid, newer version was found. False covers equal or older versions as well
  // as failures, which LastError tells apart.
  return newer;
}
