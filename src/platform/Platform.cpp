#include "platform/Platform.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

QString CommonAppDataPath() {
  const QString over = qEnvironmentVariable("TAVRO_DATA_DIR");
  if (!over.isEmpty()) return QDir::cleanPath(over);
  QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (xdg.isEmpty()) {
    const QString home = QDir::homePath();
    if (home.isEmpty()) return QString();
    xdg = home + "/.local/share";
  }
  return QDir::cleanPath(xdg);
}

QString ExecutableFile() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString ExecutableDir() {
  const QString dir = QFileInfo(ExecutableFile()).absolutePath();
  return dir.endsWith('/') ? dir : dir + '/';
}

void DebuggerOutput(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
  std::fflush(stderr);
}

quint64 CurrentThreadId() { return quint64(::syscall(SYS_gettid)); }

QString FileVersion() {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(TAVRO_VERSION_MAJOR)
      .arg(TAVRO_VERSION_MINOR)
      .arg(TAVRO_VERSION_PATCH)
      .arg(TAVRO_VERSION_TWEAK);
}

} // namespace Platform
