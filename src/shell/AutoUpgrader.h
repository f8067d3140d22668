#pragma once
#include "core/IUpdateChecker.h"

#include <QObject>
#include <QString>

class QNetworkAccessManager;

// The update component: fetches the update information file and tells whether it lists a newer
// version than the running one. It only reads the file; it never downloads or runs a program.
//
// The information file is a small INI text (UTF-8), published at the address configured as
// LiveUpdate / InfFileURL (http, https or file):
//
//   [Update]
//   Version=1.2.0.0                          ; the newest published version, up to four numbers
//   DownloadPage=https://example.com/tavro/  ; where the user can get it (opened in the browser)
//
// Versions are compared number by number from the left; a missing number counts as 0, so 1.2
// equals 1.2.0.0. A file that cannot be fetched within TimeoutMs, is larger than MaxInfoFileSize
// or has no valid Version counts as "no newer version". While it waits, the user interface keeps
// processing events; the wait also ends when the application is shutting down.
class TAutoUpgrader : public QObject, public IUpdateChecker {
  Q_OBJECT
public:
  explicit TAutoUpgrader(QObject* parent = nullptr);

  void SetInfoFileURL(const QString& url) override;
  void SetVersionNumber(const QString& version) override;
  bool CheckUpdate() override;

  int TimeoutMs = 5000;
  qint64 MaxInfoFileSize = 64 * 1024;

  QString NewestVersion() const override;
  QString DownloadPage() const override;
  QString LastError() const override;

  // <0, 0, >0 as a is older than, equal to, newer than b; an invalid text counts as older.
  static int CompareVersions(const QString& a, const QString& b);
  static bool IsValidVersion(const QString& version);
  // Reads Version and DownloadPage of section [Update]; false when there is no valid Version.
  static bool ParseInfoFile(const QByteArray& bytes, QString* version, QString* downloadPage);

private:
  QNetworkAccessManager* FManager;
  QString FInfoFileURL;
  QString FVersionNumber;
  QString FNewestVersion;
  QString FDownloadPage;
  QString FLastError;
};
