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
  virtual bool CheckUpdate() = 0;
};
