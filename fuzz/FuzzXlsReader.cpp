// The .xls reader (FreeXL, run in a child process) on hostile files. FreeXL reads only from a path, so each input is
// written to one scratch file first. Any refusal must be EInOutError naming the file.
#include "WorkbookRowCheck.h"

#include "core/XlsWorkbookReader.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <pthread.h>
#include <sanitizer/common_interface_defs.h>

// FreeXL 1.0.6 leaks a block of its own on some files it refuses (a few hundred bytes a file,
// allocated and lost inside the library); that is no finding of this program's. Memory errors
// and undefined behaviour are still found.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

// The reader runs FreeXL in a forked child, where its memory errors are reported and end only
// the child: libFuzzer's crash handler, inherited by the child, must not take them for the
// target's own and write a crash input for each.
static const bool childrenQuiet = (pthread_atfork(nullptr, nullptr, [] { __sanitizer_set_death_callback(nullptr); }), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QString path = QDir::tempPath() + QStringLiteral("/tavro_fuzz_%1.xls").arg(QCoreApplication::applicationPid());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  f.write(reinterpret_cast<const char*>(data), qint64(size));
  f.close();
  CheckWorkbookReading([&] { return std::unique_ptr<TWorkbookReader>(std::make_unique<TXlsWorkbookReader>(path)); }, QStringLiteral("无法读取工作簿 "));
  return 0;
}
