#pragma once
#include "core/FormatText.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class TSharedAppendFile;

enum TLogLevel { llDebug, llInfo, llWarn, llError, llNone };

// The daily log: one UTF-8 file a day in the log folder, one line an entry with its time, level
// and thread. It never throws to its caller: a failed write loses the entry, nothing more.
// The window and the command line may write one folder's log at once: each line goes to the end
// of the file in one write, and a lock between the programs settles which of them writes the mark
// of a new file and which moves a full file aside.
class TLog {
public:
  TLog();
  ~TLog();

  void Debug(const QString& msg);
  void Info(const QString& msg);
  void Warn(const QString& msg);
  void Error(const QString& msg);
  template <typename... A> void DebugFmt(const QString& fmt, const A&... args) { WriteFmt(llDebug, fmt, {QVariant::fromValue(args)...}); }
  template <typename... A> void InfoFmt(const QString& fmt, const A&... args) { WriteFmt(llInfo, fmt, {QVariant::fromValue(args)...}); }
  template <typename... A> void WarnFmt(const QString& fmt, const A&... args) { WriteFmt(llWarn, fmt, {QVariant::fromValue(args)...}); }
  template <typename... A> void ErrorFmt(const QString& fmt, const A&... args) { WriteFmt(llError, fmt, {QVariant::fromValue(args)...}); }
  void LogException(const std::exception* E, const QString& AContext);
  void Separator();
  void Flush();
  void SetLevelName(const QString& AName);
  // Opens today's file when none is open; false when the log folder cannot be written, so that
  // the start-up can tell the user that this run keeps no log.
  bool CanWrite();

  QString LogDir() const;
  void SetLogDir(const QString& dir);
  TLogLevel MinLevel = llInfo;
  qint64 MaxFileSize = 8388608;
  bool ToIDE = false;
  QString CurrentFileName() const;

  static QString LevelTag(TLogLevel level);
  // Tests move the clock to see the day change; the program leaves it alone.
  void SetClock(std::function<QDateTime()> clock);

private:
  void WriteFmt(TLogLevel level, const QString& fmt, const QVariantList& args);
  void WriteEntry(TLogLevel level, const QString& msg);
  QString ResolveLogDir() const;
  void CloseFile();
  void EnsureFile();
  void CheckRollover();
  void CheckSize();
  bool RolloverDue() const;
  void LockFile();
  void UpdateStamp();
  QString FormatLine(TLogLevel level, const QString& msg) const;
  void WriteLine(const QString& line);
  QDateTime Now() const;

  mutable std::recursive_mutex FCS;
  std::unique_ptr<TSharedAppendFile> FStream;
  QString FLogDir;
  QString FFileName;
  QString FFileDate;
  std::function<QDateTime()> FClock;
  qint64 FSize = 0;         // bytes in the open file as last read from the file system, plus ours since
  int FLinesUncounted = 0;  // lines since the size was last read
  bool FLocked = false;     // this entry holds the file's lock
  qint64 FStampSecond = -1; // the second FStamp shows
  QString FStamp;           // "yyyy-MM-dd HH:mm:ss" of the entry being written
  int FStampMsec = 0;
};

// The one log of the process; usable before the data module exists and until the process ends.
extern TLog& Logger;
