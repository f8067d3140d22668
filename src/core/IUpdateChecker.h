#pragma once
#include <QString>

// The update component: fetches the update information file and tells whether it lists a newer
// version than the running one. It never runs anything it downloads.
class IUpdateChecker {
public:
  virtual ~IUpdateChecker() = default;
  virtual void SetInfoFileURL(const QString& url) = 0;
  virtual void SetVersionNumber(const QString& version) = 0;
  // Blocks (keeping the user interface responsive) until the check has finished or timed out.
  // True when a newer version is listed; false also when the check failed (see LastError).
  virtual bool CheckUpdate() = 0;
  // What the last check found: the newest listed version and where to get it, or, when the
  // check failed (no network, no answer, an unreadable file), the reason; empty when it worked.
  virtual QString NewestVersion() const = 0;
  virtual QString DownloadPage() const = 0;
  virtual QString LastError() const = 0;
};
