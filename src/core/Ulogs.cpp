#include "core/Ulogs.h"

#include "core/Exceptions.h"
#include "platform/Platform.h"
#include "platform/SharedAppendFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Built on first use so that it exists before any other static object might log.
TLog& GlobalLogger() {
  static TLog* instance = new TLog(); // lives until the process ends, for logging during exit
  return *instance;
}
} // namespace

TLog& Logger = GlobalLogger();

TLog::TLog() = default;

TLog::~TLog() {
  std::lock_guard<std::recursive_mutex> lock(FCS);
  CloseFile();
}

void TLog::Debug(const QString& msg) { WriteEntry(llDebug, msg); }
void TLog::Info(const QString& msg) { WriteEntry(llInfo, msg); }
void TLog::Warn(const QString& msg) { WriteEntry(llWarn, msg); }
void TLog::Error(const QString& msg) { WriteEntry(llError, msg); }

void TLog::WriteFmt(TLogLevel level, const QString& fmt, const QVariantList& args) {
  if (level == llNone || level < MinLevel) return;
  QString text;
  try {
    text = FormatText(fmt, args);
  } catch (...) {
    text = fmt + QStringLiteral("  <格式串错误>");
  }
  WriteEntry(level, text);
}

void TLog::LogException(const std::exception* E, const QString& AContext) {
  QString msg;
  if (!E) {
    msg = QStringLiteral("捕获异常但 E 为 nil");
    if (!AContext.isEmpty()) msg += QStringLiteral("（") + AContext + QStringLiteral("）");
  } else if (!AContext.isEmpty()) {
    msg = QStringLiteral("异常[%1] %2: %3").arg(AContext, ExceptionClassName(*E), ExceptionMessage(*E));
  } else {
    msg = QStringLiteral("异常 %1: %2").arg(ExceptionClassName(*E), ExceptionMessage(*E));
  }
  WriteEntry(llError, msg);
}

void TLog::Separator() { WriteEntry(llInfo, QString(60, '-')); }

// Every write goes to the end of the file as it stands (append mode), and nothing is buffered
// here: there is no position to move and nothing to push out.
void TLog::Flush() { std::lock_guard<std::recursive_mutex> lock(FCS); }

bool TLog::CanWrite() {
  std::lock_guard<std::recursive_mutex> lock(FCS);
  try {
    EnsureFile();
  } catch (...) {
    // an open that fails leaves no file, which is the answer
  }
  return FStream != nullptr;
}

void TLog::SetLevelName(const QString& AName) {
  const QString name = AName.trimmed().toUpper();
  if (name == "DEBUG") MinLevel = llDebug;
  else if (name == "INFO") MinLevel = llInfo;
  else if (name == "WARN") MinLevel = llWarn;
  else if (name == "ERROR") MinLevel = llError;
  else if (name == "NONE") MinLevel = llNone;
  else MinLevel = llInfo;
}

QString TLog::LogDir() const {
  std::lock_guard<std::recursive_mutex> lock(FCS);
  return FLogDir;
}

void TLog::SetLogDir(const QString& dir) {
  std::lock_guard<std::recursive_mutex> lock(FCS);
  CloseFile();
  FLogDir = dir;
}

QString TLog::CurrentFileName() const {
  std::lock_guard<std::recursive_mutex> lock(FCS);
  return FFileName;
}

QString TLog::LevelTag(TLogLevel level) {
  switch (level) {
  case llDebug: return QStringLiteral("DEBUG");
  case llInfo: return QStringLiteral("INFO ");
  case llWarn: return QStringLiteral("WARN ");
  case llError: return QStringLiteral("ERROR");
  default: return QStringLiteral("NONE ");
  }
}

void TLog::SetClock(std::function<QDateTime()> clock) {
  std::lock_guard<std::recursive_mutex> lock(FCS);
  FClock = std::move(clock);
}

QDateTime TLog::Now() const { return FClock ? FClock() : QDateTime::currentDateTime(); }

void TLog::WriteEntry(TLogLevel level, const QString& msg) {
  if (level == llNone || level < MinLevel) return;
  std::lock_guard<std::recursive_mutex> lock(FCS);
  QString line;
  try {
    UpdateStamp();
    EnsureFile();
    CheckSize();
    if (FSize == 0 || RolloverDue()) {
      LockFile();
      CheckRollover();
      if (!FStream) {
        EnsureFile();
        LockFile();
      }
    }
    line = FormatLine(level, msg);
    WriteLine(line);
  } catch (...) {
    // a lost entry is all a logging failure may cost
  }
  if (FStream) FStream->Unlock();
  FLocked = false;
  if (ToIDE && !line.isEmpty()) Platform::DebuggerOutput(line);
}

QString TLog::ResolveLogDir() const {
  QString dir = FLogDir.isEmpty() ? Platform::ExecutableDir() + "logs" : FLogDir;
  while (dir.endsWith('/') || dir.endsWith('\\')) dir.chop(1);
  return dir.isEmpty() ? QStringLiteral("logs") : dir;
}

void TLog::CloseFile() {
  try {
    if (FStream) FStream->Close();
  } catch (...) {
  }
  FStream.reset();
  FLocked = false;
}

// One clock reading per entry. The local time is worked out only when the second changes: the
// time-zone lookup behind it is what costs, and a zone's offset only ever changes on a second.
void TLog::UpdateStamp() {
  if (FClock) {
    const QDateTime now = FClock();
    FStamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    FStampMsec = now.time().msec();
    FStampSecond = -1;
    return;
  }
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  if (second != FStampSecond) {
    FStamp = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    FStampSecond = second;
  }
  FStampMsec = int(ms - second * 1000);
}

void TLog::EnsureFile() {
  if (FStamp.isEmpty()) UpdateStamp();
  if (FStream && QStringView(FStamp).left(10) == FFileDate) return;
  const QString today = FStamp.left(10);
  CloseFile();
  const QString folder = ResolveLogDir();
  if (!QDir(folder).exists()) QDir().mkpath(folder);
  const QString name = folder + "/tavro-" + today + ".log";
  auto file = std::make_unique<TSharedAppendFile>();
  // no buffer of our own: a line is in the file as soon as the call returns
  if (file->Open(name)) {
    FStream = std::move(file);
    FSize = FStream->Size();
    FLinesUncounted = 0;
    FFileName = name;
    FFileDate = today;
  } else {
    FStream.reset();
    FFileName.clear();
    FFileDate.clear();
  }
}

// FSize counts our own lines as they are written; another program's lines are seen when the size
// is read from the file system, which is done for every 16th line only: each read is a system
// call as dear as the write itself, and the benchmarks log 100,000 statements a run. So all
// writers agree on when the file is full, give or take a few lines each. An empty file is always
// looked at again (its mark), and without a size limit a file once seen non-empty stays so.
void TLog::CheckSize() {
  if (!FStream) return;
  if (FSize > 0 && (MaxFileSize <= 0 || ++FLinesUncounted < 16)) return;
  FLinesUncounted = 0;
  const qint64 size = FStream->Size();
  if (size >= 0) FSize = size;
}

bool TLog::RolloverDue() const { return FStream && MaxFileSize > 0 && FSize > MaxFileSize; }

// Each line goes out in one write at the end of the file, which the system never mixes with
// another program's write, so a line needs no lock. The lock is taken only for the two decisions
// that must be made once: writing the byte-order mark of an empty file and moving a full file
// aside. The size is read again under it, since another writer may have decided meanwhile.
void TLog::LockFile() {
  if (!FStream) return;
  FLocked = FStream->Lock();
  const qint64 size = FStream->Size();
  if (size >= 0) FSize = size;
}

// Moving the full file aside happens under its lock, and only while the plain name still leads to
// it, so of two programs that find it full exactly one moves it and both go on in the new file.
void TLog::CheckRollover() {
  if (!FLocked || !RolloverDue()) return;
  const QString name = FFileName;
  if (name.isEmpty() || !FStream->IsStillNamed()) {
    CloseFile(); // another program moved it aside already: the next open finds the new file
    return;
  }
  const QString base = name.left(name.size() - 4); // without ".log"
  QString candidate;
  for (int n = 1; n <= 99; ++n) {
    const QString c = base + "." + QString::number(n) + ".log";
    if (!QFileInfo::exists(c)) {
      candidate = c;
      break;
    }
  }
  FStream->MoveAside(candidate); // a failure leaves the big file, tried again by the next entry
  CloseFile();
}

QString TLog::FormatLine(TLogLevel level, const QString& msg) const {
  static thread_local const QString thread = QString::number(Platform::CurrentThreadId());
  QString line;
  line.reserve(FStamp.size() + msg.size() + 48);
  line += FStamp;
  line += QLatin1Char('.');
  line += QLatin1Char(char('0' + FStampMsec / 100));
  line += QLatin1Char(char('0' + FStampMsec / 10 % 10));
  line += QLatin1Char(char('0' + FStampMsec % 10));
  line += QLatin1String(" [");
  line += LevelTag(level);
  line += QLatin1String("] [T");
  line += thread;
  line += QLatin1String("] ");
  line += msg;
  line += QLatin1String("\r\n");
  return line;
}

void TLog::WriteLine(const QString& line) {
  if (!FStream || line.isEmpty()) return;
  QByteArray bytes = line.toUtf8();
  if (FSize == 0) bytes.prepend("\xEF\xBB\xBF");
  if (FStream->WriteAll(bytes.constData(), bytes.size())) FSize += bytes.size();
}
