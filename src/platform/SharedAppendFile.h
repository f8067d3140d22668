#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>

class QFile;

// A file that several processes append to at once, such as the daily log kept by the window and
// the command line on one data folder. Every write lands at the current end of the file, whoever
// wrote last; an advisory lock, which every writer takes around its size check and its write,
// keeps two processes from both writing the byte-order mark of an empty file or both moving a full
// file aside. Nothing here throws.
class TSharedAppendFile {
public:
  TSharedAppendFile();
  ~TSharedAppendFile();
  TSharedAppendFile(const TSharedAppendFile&) = delete;
  TSharedAppendFile& operator=(const TSharedAppendFile&) = delete;

  // Opens fileName for appending, creating it when missing; false when that is not possible.
  bool Open(const QString& fileName);
  void Close(); // also lets go of the lock
  bool IsOpen() const;

  // Waits for the exclusive lock. A holder that does not let go within a few seconds (a process
  // stopped in a debugger) is not waited for: the answer is then false and the caller writes
  // unlocked rather than hang. Where the system offers no lock between processes the answer is
  // true, so that a lone program still works as it should.
  bool Lock();
  void Unlock();

  // The file's size as the file system has it, other writers' lines included; -1 when unknown.
  qint64 Size() const;
  // Whether the name it was opened under still leads to the open file: false once another
  // process moved the file aside or deleted it.
  bool IsStillNamed() const;
  // Moves the file to newName (deletes it when newName is empty) while the lock is still held, so
  // that no other writer can do the same in between, then closes it. False when the move failed;
  // the file is closed either way.
  bool MoveAside(const QString& newName);
  // Writes all the bytes at the end of the file (one call unless the system takes fewer).
  bool WriteAll(const char* data, qint64 size);

private:
  QString FName;
#ifdef Q_OS_UNIX
  int FFd = -1;
  bool FLocked = false;
#else
  std::unique_ptr<QFile> FFile;
#endif
};
