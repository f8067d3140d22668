#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A private-profile (INI) file read and written key by key: every read looks at the file as it
// is now, and a write changes only the one line of its key (or adds it), so comments, junk lines
// and other keys stay byte for byte as they were. Section and key names compare without case.
class TIniFile {
public:
  explicit TIniFile(const QString& fileName);

  QString FileName() const;
  bool SectionExists(const QString& section) const; // true when the section holds at least one key
  QStringList ReadSection(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;
  QString ReadString(const QString& section, const QString& ident, const QString& def) const;
  // Whole numbers, decimal or "0x" hex; anything else counts as absent and yields def.
  int ReadInteger(const QString& section, const QString& ident, int def) const;
  bool ReadBool(const QString& section, const QString& ident, bool def) const;
  // Returns false when the file cannot be written; the file is then unchanged.
  bool WriteString(const QString& section, const QString& ident, const QString& value);
  bool WriteInteger(const QString& section, const QString& ident, int value);
  bool WriteBool(const QString& section, const QString& ident, bool value);

  static bool ParseInteger(const QString& text, int* value);

private:
  struct TLine {
    QByteArray Raw;      // the line's bytes without its line break
    QString Section;     // set on a section header line
    QString Key;         // set on a key line
    QString Value;
  };
  QList<TLine> Load(QByteArray* bom, QByteArray* eol, bool* utf8) const;
  const TLine* Find(const QList<TLine>& lines, const QString& section, const QString& ident) const;

  QString FFileName;
};
