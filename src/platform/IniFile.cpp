/*
 * Every operation rereads the whole file through Load, which splits it into TLine records. Each
 * record keeps a line's raw bytes and, for headers and key lines, the parsed names and value.
 * Reads search these records with Find, and nothing is cached between calls. WriteString replaces
 * or inserts one raw line and writes every other raw line back unchanged. It keeps the file's own
 * byte-order mark, line break and encoding, UTF-8 or GBK.
 */
#include "platform/IniFile.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {}

QString TIniFile::FileName() const { return FFileName; }

QList<TIniFile::TLine> TIniFile::Load(QByteArray* bom, QByteArray* eol, bool* utf8) const {
  QList<TLine> lines;
  QFile f(FFileName);
  QByteArray data;
  if (f.open(QIODevice::ReadOnly)) data = f.readAll();
  if (bom) bom->clear();
  // The UTF-8 byte-order mark is set aside so it does not join the first line, and so WriteString
  // can put it back in front.
  if (data.startsWith("\xEF\xBB\xBF")) {
    if (bom) *bom = data.left(3);
    data.remove(0, 3);
  }
  // The whole file is decoded as UTF-8 only when all of it is valid UTF-8, otherwise as GBK.
  // WriteString encodes its new lines the same way.
  const bool isUtf8 = TextCodec::IsValidUTF8(data, 0, data.size());
  if (utf8) *utf8 = isUtf8;
  // CRLF is used when any line ends with it, and also for a file with no line break at all, an
  // empty one included. Only a file that has LF but no CRLF keeps LF.
  if (eol) *eol = (data.contains("\r\n") || !data.contains('\n')) ? QByteArray("\r\n") : QByteArray("\n");
  // A missing or unreadable file reads as empty, so reads return their defaults and a write
  // creates the file.
  if (data.isEmpty()) return lines;
  QList<QByteArray> raw = data.split('\n');
  if (raw.last().isEmpty()) raw.removeLast(); // the break after the last line
  QString section;
  for (QByteArray& r : raw) {
    // Dropping the CR lets Raw hold the line without its break, so WriteString can rejoin the
    // lines with eol.
    if (r.endsWith('\r')) r.chop(1);
    TLine line;
    line.Raw = r;
    // a U+FEFF that begins a line is a character of it (only the file's first bytes are a byte-order
    // mark), so the line is decoded without dropping one, as it was written
    const QString text = (isUtf8 ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom).decode(r).operator QString()
                                 : TextCodec::DecodeGbk(r))
                             .trimmed();
    // A header without ']' takes the rest of the line as its name. An empty name is stored as a
    // single space so the line still counts as a header in WriteString (non-empty Section, empty
    // Key). Key lines after it, like those before any header, are not parsed, because section
    // stays empty.
    if (text.startsWith('[')) {
      const qsizetype close = text.indexOf(']');
      section = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
      line.Section = section.isEmpty() ? QStringLiteral(" ") : section;
    } else if (!text.startsWith(';') && text.contains('=') && !section.isEmpty()) {
      // Only the first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
      const qsizetype eq = text.indexOf('=');
      line.Key = text.left(eq).trimmed();
      QString value = text.mid(eq + 1).trimmed();
      // a value wrapped in one pair of double quotes is read without them
      if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
      line.Value = value;
      line.Section = section;
      // A line such as "=x" has no key; clearing Section as well keeps it from being taken for a
      // header.
      if (line.Key.isEmpty()) line.Key.clear(), line.Section.clear();
    }
    lines.append(line);
  }
  return lines;
}

const TIniFile::TLine* TIniFile::Find(const QList<TLine>& lines, const QString& section, const QString& ident) const {
  // The first match wins, so a key repeated in a section, or in a repeated section name, returns
  // its earliest line.
  for (const TLine& l : lines)
    if (!l.Key.isEmpty() && l.Section.compare(section, Qt::CaseInsensitive) == 0 &&
        l.Key.compare(ident, Qt::CaseInsensitive) == 0)
      return &l;
  return nullptr;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  // Keys come in file order from every header of that name, repeats included.
  for (const TLine& l : Load(nullptr, nullptr, nullptr))
    if (!l.Key.isEmpty() && l.Section.compare(section, Qt::CaseInsensitive) == 0) keys << l.Key;
  return keys;
}

// A header with nothing under it counts as absent here, though WriteString would still add a key
// below it.
bool TIniFile::SectionExists(const QString& section) const { return !ReadSection(section).isEmpty(); }

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
  return Find(Load(nullptr, nullptr, nullptr), section, ident) != nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
  const QList<TLine> lines = Load(nullptr, nullptr, nullptr);
  const TLine* l = Find(lines, section, ident);
  return l ? l->Value : def;
}

// Accepts an optional sign, then decimal digits, or hex digits after "0x" or "$". The value is
// left untouched on failure.
bool TIniFile::ParseInteger(const QString& text, int* value) {
  QString t = text.trimmed();
  bool neg = false;
  if (t.startsWith('-') || t.startsWith('+')) {
    neg = t.startsWith('-');
    t.remove(0, 1);
  }
  int base = 10;
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 2);
  } else if (t.startsWith('$')) {
    base = 16;
    t.remove(0, 1);
  }
  // A sign or prefix with no digits after it, such as "-" or "0x", fails here.
  if (t.isEmpty() || t.size() > 20) return false;
  for (QChar c : t) {
    const bool digit = c >= '0' && c <= '9';
    const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !(base == 16 && hex)) return false;
  }
  bool ok = false;
  qlonglong v = t.toLongLong(&ok, base);
  if (!ok) return false;
  if (neg) v = -v;
  // hex values may fill all 32 bits: 0xFFFFFFFF reads as -1
  if (base == 16 ? (v > 0xFFFFFFFFLL || v < -0x80000000LL) : (v > 0x7FFFFFFFLL || v < -0x80000000LL)) return false;
  // The low 32 bits are read back as signed: 0x80000000 gives -2147483648. Decimal already had to
  // fit in int, so 2147483648 failed above.
  if (value) *value = int(qint32(quint32(quint64(v))));
  return true;
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int def) const {
  int v = def;
  // A missing key reads as an empty string, which fails to parse, so def is returned; the same
  // happens for any text that is not a number.
  return ParseInteger(ReadString(section, ident, QString()), &v) ? v : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
  // Any nonzero integer is true. Text such as "true" is not an integer and yields def.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  QByteArray bom, eol;
  bool utf8 = true;
  QList<TLine> lines = Load(&bom, &eol, &utf8);
  // New lines use the encoding the file was read with, so a GBK file stays GBK.
  auto encode = [utf8](const QString& s) { return utf8 ? s.toUtf8() : TextCodec::EncodeGbk(s); };
  const QByteArray newLine = encode(ident + "=" + value);

  // keyAt is the first line of the key under any header of that name. lastInSection is the last
  // non-blank line under such headers, or the first header itself when they hold nothing. A new
  // key therefore goes after the existing content but before trailing blank lines.
  qsizetype keyAt = -1, sectionAt = -1, lastInSection = -1;
  QString current;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const TLine& l = lines[i];
    if (l.Key.isEmpty() && !l.Section.isEmpty()) {
      current = l.Section;
      if (sectionAt < 0 && current.compare(section, Qt::CaseInsensitive) == 0) sectionAt = lastInSection = i;
      continue;
    }
    if (sectionAt >= 0 && current.compare(section, Qt::CaseInsensitive) == 0) {
      // Comment and junk lines count as content too, so a new key is added below them.
      if (!l.Raw.trimmed().isEmpty()) lastInSection = i;
      if (!l.Key.isEmpty() && keyAt < 0 && l.Key.compare(ident, Qt::CaseInsensitive) == 0) keyAt = i;
    }
  }
  QList<QByteArray> out;
  for (const TLine& l : lines) out << l.Raw;
  if (keyAt >= 0)
    out[keyAt] = newLine;
  else if (sectionAt >= 0)
    out.insert(lastInSection + 1, newLine);
  else {
    // With no such header, the section and its key are appended at the end of the file.
    out << encode("[" + section + "]") << newLine;
  }

  // Creates the folder on the first write. QSaveFile replaces the original only on commit, so a
  // failed write leaves the file as it was.
  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  QSaveFile f(FFileName);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray data = bom;
  // Every line, the last one included, gets the file's own line break.
  for (const QByteArray& l : out) data += l + eol;
  f.write(data);
  return f.commit();
}

bool TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  return WriteString(section, ident, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  // Booleans are written as 1 or 0, which ReadBool reads back through ReadInteger.
  return WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}
