// The INI reader and writer on any file: reading never fails, and a key written is read back as
// written while every other key keeps its value and every other line its bytes.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <unistd.h>

namespace {
QString TempFile() {
  static const QString name = QDir::tempPath() + QStringLiteral("/tavro-fuzz-ini-%1.ini").arg(::getpid());
  return name;
}

QByteArray ReadBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a file without its byte-order mark and line ends, as the reader splits them. A
// stray CR at the end of a line cannot be told from the CR of a CR LF once the line is written
// again, and the reader trims it anyway: all trailing CRs are left out of the comparison.
QList<QByteArray> Lines(QByteArray bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QList<QByteArray> lines = bytes.split('\n');
  if (lines.last().isEmpty()) lines.removeLast();
  for (QByteArray& l : lines)
    while (l.endsWith('\r')) l.chop(1);
  return lines;
}

// A name as the program writes them: no line break, no brackets or "=", no blanks at the ends.
QString Name(QString s) {
  s.removeIf([](QChar c) { return c == '\r' || c == '\n' || c == '[' || c == ']' || c == '=' || c == ';' || c == '"'; });
  s = s.trimmed();
  return s.isEmpty() ? QStringLiteral("K") : s;
}

// The program's values: no line breaks, no blanks at the ends, not wrapped in double quotes.
QString Value(QString s) {
  s.removeIf([](QChar c) { return c == '\r' || c == '\n' || c == '"'; });
  return s.trimmed();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const QString section = Name(in.Text(20));
  const QString key = Name(in.Text(20));
  QString value = Value(in.Text(40));
  const QByteArray file = in.Rest();
  {
    QFile f(TempFile());
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate), TempFile());
    f.write(file);
  }
  TIniFile ini(TempFile());
  // a file that is not UTF-8 is written in GBK: only what GBK holds comes back unchanged
  const bool utf8 = TextCodec::IsValidUTF8(file, 0, file.size());
  auto ascii = [](const QString& s) {
    QString plain;
    for (QChar c : s)
      if (c.unicode() < 0x80) plain += c;
    return plain.trimmed();
  };
  QString sectionName = section, keyName = key;
  if (!utf8) {
    value = ascii(value);
    sectionName = Name(ascii(section));
    keyName = Name(ascii(key));
  }
  // everything readable before the write
  struct TKey {
    QString Section, Key, Value;
  };
  QList<TKey> keys;
  QStringList sections;
  for (const QByteArray& raw : file.split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.startsWith('[')) sections << line.mid(1, line.indexOf(']') < 0 ? -1 : line.indexOf(']') - 1).trimmed();
  }
  sections << sectionName;
  for (const QString& s : sections)
    for (const QString& k : ini.ReadSection(s)) keys.append({s, k, ini.ReadString(s, k, QStringLiteral("\x01absent"))});
  (void)ini.ReadInteger(section, key, 7);
  (void)ini.ReadBool(section, key, true);
  (void)ini.ValueExists(section, key);
  (void)ini.SectionExists(section);
  int parsed = 0;
  (void)TIniFile::ParseInteger(value, &parsed);

  if (!ini.WriteString(sectionName, keyName, value)) return 0; // the file could not be replaced: nothing else to check
  FUZZ_CHECK(ini.ReadString(sectionName, keyName, QStringLiteral("\x01absent")) == value,
             sectionName + " / " + keyName + " = " + value + " in " + QString::fromLatin1(file.toHex()));
  for (const TKey& k : keys) {
    if (k.Section.compare(sectionName, Qt::CaseInsensitive) == 0 && k.Key.compare(keyName, Qt::CaseInsensitive) == 0) continue;
    FUZZ_CHECK(ini.ReadString(k.Section, k.Key, QStringLiteral("\x01absent")) == k.Value,
               k.Section + " / " + k.Key + " changed by writing " + sectionName + " / " + keyName + " in " + QString::fromLatin1(file.toHex()));
  }
  // every line of the old file is still there, byte for byte and in order, but the key's own
  // line, which is replaced, or the new line added (after a new section header at the end)
  const QList<QByteArray> was = Lines(file), now = Lines(ReadBytes(TempFile()));
  const QString written = keyName + "=" + value;
  // decoded as the reader does: a U+FEFF that begins a line is part of it (QString::fromUtf8 would
  // drop it as a byte-order mark, and a key of just U+FEFF would not be recognised)
  auto decodeLine = [](const QByteArray& raw) {
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom).decode(raw).operator QString();
  };
  auto isNew = [&](const QByteArray& raw) { return (utf8 ? decodeLine(raw) : TextCodec::DecodeGbk(raw)) == written; };
  if (now.size() == was.size()) {
    int changed = 0;
    for (qsizetype i = 0; i < was.size(); ++i)
      if (was[i] != now[i]) {
        ++changed;
        FUZZ_CHECK(isNew(now[i]), QString::fromLatin1(was[i].toHex() + " became " + now[i].toHex()));
      }
    FUZZ_CHECK(changed <= 1, QString::number(changed) + " lines changed");
  } else if (now.size() == was.size() + 1) {
    qsizetype i = 0;
    while (i < was.size() && was[i] == now[i]) ++i;
    FUZZ_CHECK(isNew(now[i]) && now.mid(i + 1) == was.mid(i), QStringLiteral("line %1 inserted").arg(i));
  } else {
    FUZZ_CHECK(now.size() == was.size() + 2 && now.mid(0, was.size()) == was && isNew(now.last()),
               QStringLiteral("%1 lines became %2").arg(was.size()).arg(now.size()));
  }
  return 0;
}
