#include "platform/SharedAppendFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

TSharedAppendFile::TSharedAppendFile() = default;

TSharedAppendFile::~TSharedAppendFile() { Close(); }

#ifdef Q_OS_UNIX

// O_APPEND puts every write at the end of the file as it is at that moment, so writers that never
// saw each other's lines still never write over them.
bool TSharedAppendFile::Open(const QString& fileName) {
  Close();
  const QByteArray path = QFile::encodeName(fileName);
  int fd;
  do {
    fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  FFd = fd;
  FName = fileName;
  return true;
}

void TSharedAppendFile::Close() {
  if (FFd < 0) return;
  ::close(FFd); // closing lets go of the lock as well
  FFd = -1;
  FLocked = false;
}

bool TSharedAppendFile::IsOpen() const { return FFd >= 0; }

// flock belongs to the open file, not to the process, so two loggers in one process exclude each
// other too. A holder keeps the lock for one line, a few microseconds: the waiter first yields,
// then sleeps in growing steps, and gives up after two seconds.
bool TSharedAppendFile::Lock() {
  if (FFd < 0) return false;
  if (FLocked) return true;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(2);
  std::chrono::microseconds pause(20);
  for (int attempt = 0;; ++attempt) {
    if (::flock(FFd, LOCK_EX | LOCK_NB) == 0) {
      FLocked = true;
      return true;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return false; // a file system without locks
    if (Clock::now() >= deadline) return false;
    if (attempt < 50) {
      sched_yield();
    } else {
      std::this_thread::sleep_for(pause);
      if (pause < std::chrono::milliseconds(5)) pause *= 2;
    }
  }
}

void TSharedAppendFile::Unlock() {
  if (FFd < 0 || !FLocked) return;
  ::flock(FFd, LOCK_UN);
  FLocked = false;
}

qint64 TSharedAppendFile::Size() const {
  struct stat st;
  if (FFd < 0 || ::fstat(FFd, &st) != 0) return -1;
  return qint64(st.st_size);
}

bool TSharedAppendFile::IsStillNamed() const {
  struct stat open, named;
  if (FFd < 0 || ::fstat(FFd, &open) != 0) return false;
  if (::stat(QFile::encodeName(FName).constData(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool TSharedAppendFile::MoveAside(const QString& newName) {
  if (FFd < 0) return false;
  const QByteArray from = QFile::encodeName(FName);
  const bool moved = newName.isEmpty() ? ::unlink(from.constData()) == 0
                                       : ::rename(from.constData(), QFile::encodeName(newName).constData()) == 0;
  Close();
  return moved;
}

bool TSharedAppendFile::WriteAll(const char* data, qint64 size) {
  if (FFd < 0) return false;
  while (size > 0) {
    const ssize_t n = ::write(FFd, data, size_t(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

#else

// Elsewhere Qt's own append mode, without a lock between processes.
bool TSharedAppendFile::Open(const QString& fileName) {
  Close();
  auto file = std::make_unique<QFile>(fileName);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
  FFile = std::move(file);
  FName = fileName;
  return true;
}

void TSharedAppendFile::Close() {
  if (FFile) FFile->close();
  FFile.reset();
}

bool TSharedAppendFile::IsOpen() const { return FFile != nullptr; }

bool TSharedAppendFile::Lock() { return FFile != nullptr; }

void TSharedAppendFile::Unlock() {}

qint64 TSharedAppendFile::Size() const { return FFile ? FFile->size() : -1; }

bool TSharedAppendFile::IsStillNamed() const { return FFile && QFileInfo::exists(FName); }

// An open file cannot be renamed everywhere: it is closed first.
bool TSharedAppendFile::MoveAside(const QString& newName) {
  if (!FFile) return false;
  Close();
  return newName.isEmpty() ? QFile::remove(FName) : QFile::rename(FName, newName);
}

bool TSharedAppendFile::WriteAll(const char* data, qint64 size) {
  if (!FFile || !FFile->seek(FFile->size())) return false;
  return FFile->write(data, size) == size;
}

#endif
