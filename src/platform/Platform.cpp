/*
 * Hides platform differences for the rest of the program: the data and executable locations,
 * writing to stderr, thread ids, the version text, readable type names and the console encoding.
 */
#include "platform/Platform.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

// The Windows branches are compiled only there and have not been tried.
#ifdef _WIN32
#include <windows.h>
#else
#include <cxxabi.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace Platform {

QString CommonAppDataPath() {
  // The TAVRO_DATA_DIR environment variable overrides everything. Otherwise XDG_DATA_HOME is used,
  // else ~/.local/share, and with no home directory the result is empty.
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
  // Without a QCoreApplication, the path comes from the /proc/self/exe link; where that is no
  // symlink, the result is empty.
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString ExecutableDir() {
  const QString dir = QFileInfo(ExecutableFile()).absolutePath();
  // Always ends in '/', so callers append file names directly.
  return dir.endsWith('/') ? dir : dir + '/';
}

QString InstalledDataDir() {
  // Looks one folder above the executable's, so /usr/bin/ leads to /usr/share/tavro/. The result
  // is empty when that folder is absent.
  const QDir dir(ExecutableDir() + QStringLiteral("../share/tavro"));
  return dir.exists() ? QDir::cleanPath(dir.absolutePath()) + '/' : QString();
}

void DebuggerOutput(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
  std::fflush(stderr);
}

#ifdef _WIN32
quint64 CurrentThreadId() { return quint64(::GetCurrentThreadId()); }
#else
// The kernel's thread id from gettid, not a pthread handle.
quint64 CurrentThreadId() { return quint64(::syscall(SYS_gettid)); }
#endif

QString FileVersion() {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(TAVRO_VERSION_MAJOR)
      .arg(TAVRO_VERSION_MINOR)
      .arg(TAVRO_VERSION_PATCH)
      .arg(TAVRO_VERSION_TWEAK);
}

QString DemangledTypeName(const char* mangled) {
#ifdef _WIN32
  return QString::fromLatin1(mangled); // MSVC records the readable name already
#else
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free. When it fails, name is null, the
  // mangled text is returned as given, and freeing null does nothing.
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  const QString result = QString::fromLatin1(status == 0 && name ? name : mangled);
  std::free(name);
  return result;
#endif
}

// Only Windows needs its console output switched to UTF-8; elsewhere this does nothing.
void UseUtf8Console() {
#ifdef _WIN32
  ::SetConsoleOutputCP(CP_UTF8);
#endif
}

} // namespace Platform
