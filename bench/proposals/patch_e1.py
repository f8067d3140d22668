#!/usr/bin/python3
# E1: the log and RunSQL without repeated time-zone lookups and file-size queries
import sys
root = sys.argv[1]
def sub(path, old, new):
    p = root + '/' + path
    s = open(p).read()
    assert s.count(old) == 1, (path, old[:60])
    open(p, 'w').write(s.replace(old, new))
sub('src/core/Ulogs.h', """  void CheckRollover();
  QString FormatLine(TLogLevel level, const QString& msg) const;""", """  void CheckRollover();
  void UpdateStamp();
  QString FormatLine(TLogLevel level, const QString& msg) const;""")
sub('src/core/Ulogs.h', """  std::function<QDateTime()> FClock;
};""", """  std::function<QDateTime()> FClock;
  qint64 FSize = 0;         // bytes in the open file, counted here instead of asking the file system
  qint64 FStampSecond = -1; // the second FStamp shows
  QString FStamp;           // "yyyy-MM-dd HH:mm:ss" of the entry being written
  int FStampMsec = 0;
};""")
sub('src/core/Ulogs.cpp', """  QString line;
  try {
    EnsureFile();""", """  QString line;
  try {
    UpdateStamp();
    EnsureFile();""")
sub('src/core/Ulogs.cpp', """void TLog::EnsureFile() {
  const QString today = Now().toString(QStringLiteral("yyyy-MM-dd"));""", """// One clock reading per entry. The local time is worked out only when the second changes: the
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
  const QString today = FStamp.left(10);""")
sub('src/core/Ulogs.cpp', """    FStream = std::move(file);
    FFileName = name;""", """    FStream = std::move(file);
    FSize = FStream->size();
    FFileName = name;""")
sub('src/core/Ulogs.cpp', """  if (FStream->size() <= MaxFileSize) return;""", """  if (FSize <= MaxFileSize) return;""")
sub('src/core/Ulogs.cpp', """QString TLog::FormatLine(TLogLevel level, const QString& msg) const {
  return Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + " [" + LevelTag(level) + "]" + " [T" +
         QString::number(Platform::CurrentThreadId()) + "] " + msg + "\\r\\n";
}""", """QString TLog::FormatLine(TLogLevel level, const QString& msg) const {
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
  line += QLatin1String("\\r\\n");
  return line;
}""")
sub('src/core/Ulogs.cpp', """  QByteArray bytes = line.toUtf8();
  if (FStream->size() == 0) bytes.prepend("\\xEF\\xBB\\xBF");
  FStream->write(bytes);""", """  QByteArray bytes = line.toUtf8();
  if (FSize == 0) bytes.prepend("\\xEF\\xBB\\xBF");
  const qint64 written = FStream->write(bytes);
  if (written > 0) FSize += written;""")
sub('src/core/UDMSys.cpp', """QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }""", """QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// "yyyy-M-d H:mm:ss" of now, worked out once a second (the time-zone lookup is what costs).
QString StatementTime() {
  static thread_local qint64 cachedSecond = -1;
  static thread_local QString cached;
  const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
  if (second != cachedSecond) {
    cached = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-M-d H:mm:ss"));
    cachedSecond = second;
  }
  return cached;
}""")
sub('src/core/UDMSys.cpp', """Logger.InfoFmt(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-M-d H:mm:ss")) + "----OpenMode=%s,SQL=%s", BoolText(OpenMode), SQL);""", """Logger.InfoFmt(StatementTime() + "----OpenMode=%s,SQL=%s", BoolText(OpenMode), SQL);""")
# FormatText: the text between placeholders appended in one piece, not a character at a time
sub('src/core/FormatText.cpp', """  QString out;
  int next = 0;
  const qsizetype n = format.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }""", """  QString out;
  int next = 0;
  const qsizetype n = format.size();
  out.reserve(n + 16);
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = format[i];
    if (c != '%') {
      const qsizetype run = format.indexOf(QLatin1Char('%'), i);
      const qsizetype stop = run < 0 ? n : run;
      out += QStringView(format).mid(i, stop - i);
      i = stop - 1;
      continue;
    }""")
