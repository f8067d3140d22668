#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What one option of a command takes. Integers and numbers follow the program's own number
// rules (decimal digits, "." as point, no grouping, nothing infinite).
enum class TCliKind { Flag, Integer, Number, Text, Choice, Special };

struct TCliOption {
  QString Name;          // with its dashes: "--levels"
  TCliKind Kind = TCliKind::Flag;
  QString Placeholder;   // what the usage shows for the value: "N", "TEXT"
  QString Help;
  QStringList Choices;   // Choice: the accepted words, compared without case
  std::function<bool(const QString&)> Check; // Special: whether the value is well-formed
  QString BadValue;      // Special: the message a malformed value gets, the value appended
  bool Required = false;

  static TCliOption Flag(const QString& name, const QString& help);
  static TCliOption Integer(const QString& name, const QString& placeholder, const QString& help);
  static TCliOption Number(const QString& name, const QString& placeholder, const QString& help);
  static TCliOption Text(const QString& name, const QString& placeholder, const QString& help);
  static TCliOption Choice(const QString& name, const QStringList& words, const QString& help);
  static TCliOption Special(const QString& name, const QString& placeholder, const QString& help, std::function<bool(const QString&)> check,
                            const QString& badValue);
  TCliOption Needed() const; // the same option, required
};

// A word of the command line that is not an option: a file, a folder, a number.
struct TCliPositional {
  QString Name;           // as the usage shows it: "FILE"
  QString Help;           // "缺少" + Help + " " + Name is the message when it is missing
  bool Required = true;
  TCliKind Kind = TCliKind::Text; // Text or Integer
  QStringList Extensions; // the file types it takes, for the help and the shell completion
  bool Folder = false;
};

// The arguments of one command read against its declaration. Everything is checked here, before
// the start-up opens anything: a failed parse names the offending word in Error.
class TCliArgs {
public:
  bool Parse(const QStringList& words, const QList<TCliOption>& options, const QList<TCliPositional>& positionals);
  QString Error;

  bool Has(const QString& option) const;
  QString Value(const QString& option, const QString& fallback = QString()) const;
  qint64 Integer(const QString& option, qint64 fallback) const;
  double Number(const QString& option, double fallback) const;
  QStringList Positionals;

  // The value's kind check on its own; the message naming it, or empty when it is fine.
  static QString CheckValue(const QString& label, TCliKind kind, const QString& value);

private:
  QHash<QString, QString> FValues; // a flag maps to an empty text
};
