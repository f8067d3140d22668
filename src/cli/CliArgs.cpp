/*
 * Builds option declarations through small factory functions and reads one command's words against
 * them. Parse walks the words once. Words without a leading "--", and every word after a bare
 * "--", become positionals. Each other word is looked up by name, its value is taken and checked
 * by AcceptValue, and the text is stored in FValues. After the walk it checks the required
 * options, the extra positionals and the kind of each positional, so Error holds only the first
 * failure. Has, Value, Integer and Number then read FValues, and the last two parse again text
 * that Parse has already accepted.
 */
#include "cli/CliArgs.h"

#include "salary_standard/SalStdText.h"

// The braces follow the field order of TCliOption: Name, Kind, Placeholder, Help, Choices, Check,
// BadValue, Required; a flag has no placeholder.
TCliOption TCliOption::Flag(const QString& name, const QString& help) { return {name, TCliKind::Flag, QString(), help, {}, {}, {}, false}; }

TCliOption TCliOption::Integer(const QString& name, const QString& placeholder, const QString& help) {
  return {name, TCliKind::Integer, placeholder, help, {}, {}, {}, false};
}

TCliOption TCliOption::Number(const QString& name, const QString& placeholder, const QString& help) {
  return {name, TCliKind::Number, placeholder, help, {}, {}, {}, false};
}

TCliOption TCliOption::Text(const QString& name, const QString& placeholder, const QString& help) {
  return {name, TCliKind::Text, placeholder, help, {}, {}, {}, false};
}

TCliOption TCliOption::Choice(const QString& name, const QStringList& words, const QString& help) {
  // The placeholder is the accepted words joined by "|": {"position","department"} shows as
  // "position|department" in the usage.
  return {name, TCliKind::Choice, words.join('|'), help, words, {}, {}, false};
}

TCliOption TCliOption::Special(const QString& name, const QString& placeholder, const QString& help, std::function<bool(const QString&)> check,
                               const QString& badValue) {
  return {name, TCliKind::Special, placeholder, help, {}, std::move(check), badValue, false};
}

// Returns a copy, so a declaration can be chained, as in Choice(...).Needed().
TCliOption TCliOption::Needed() const {
  TCliOption o = *this;
  o.Required = true;
  return o;
}

// Only Integer and Number are checked here, and every other kind gives an empty message;
// AcceptValue handles Choice and Special itself, and label is the option's or positional's name.
QString TCliArgs::CheckValue(const QString& label, TCliKind kind, const QString& value) {
  if (kind == TCliKind::Integer) {
    qint64 v = 0;
    if (!TSalStdText::TryParseInt(value, &v)) return QStringLiteral("%1 的值「%2」不是有效的整数").arg(label, value);
  } else if (kind == TCliKind::Number) {
    double v = 0;
    if (!TSalStdText::TryParseFloat(value, &v)) return QStringLiteral("%1 的值「%2」不是有效的数字").arg(label, value);
  }
  return QString();
}

namespace {
// The value as the command reads it (a choice in the spelling of its declaration), or the
// message naming what is wrong with it.
bool AcceptValue(const TCliOption& o, QString* value, QString* error) {
  // The match ignores case and rewrites the value to the declared spelling, so "--match Position"
  // is stored as "position".
  if (o.Kind == TCliKind::Choice) {
    for (const QString& word : o.Choices)
      if (value->compare(word, Qt::CaseInsensitive) == 0) {
        *value = word;
        return true;
      }
    *error = QStringLiteral("%1 的值无效: %2（可用 %3）").arg(o.Name, *value, o.Choices.join(QStringLiteral("、")));
    return false;
  }
  if (o.Kind == TCliKind::Special) {
    // The command's own predicate decides; the message is BadValue with the raw value appended.
    if (o.Check(*value)) return true;
    *error = o.BadValue + *value;
    return false;
  }
  *error = TCliArgs::CheckValue(o.Name, o.Kind, *value);
  return error->isEmpty();
}
} // namespace

bool TCliArgs::Parse(const QStringList& words, const QList<TCliOption>& options, const QList<TCliPositional>& positionals) {
  // Everything is cleared so one TCliArgs can be parsed again; after a success Error stays empty.
  FValues.clear();
  Positionals.clear();
  Error.clear();
  bool optionsEnded = false;
  for (int i = 0; i < words.size(); ++i) {
    const QString& word = words[i];
    // A single-dash word such as "-5" or "-x" is taken as a positional.
    if (optionsEnded || !word.startsWith(QLatin1String("--"))) {
      Positionals << word;
      continue;
    }
    if (word == QLatin1String("--")) { // what follows is taken as it stands, dashes or not
      optionsEnded = true;
      continue;
    }
    // Only the first "=" splits the word: "--sheet=a=b" gives the name "--sheet" and the value
    // "a=b".
    const qsizetype eq = word.indexOf('=');
    const QString name = eq < 0 ? word : word.left(eq);
    const TCliOption* option = nullptr;
    // The loop does not stop at a match, so if a name were declared twice the last declaration
    // would be used.
    for (const TCliOption& o : options)
      if (o.Name == name) option = &o;
    if (!option) {
      Error = QStringLiteral("无法识别的选项: ") + name;
      return false;
    }
    // The check runs against the values already stored, so "--replace --replace" is refused at the
    // second word.
    if (FValues.contains(name)) {
      Error = QStringLiteral("选项 %1 重复").arg(name);
      return false;
    }
    QString value;
    if (option->Kind == TCliKind::Flag) {
      // A flag written with "=" is refused even with nothing after it, as in "--replace=".
      if (eq >= 0) {
        Error = QStringLiteral("选项 %1 不带值: %2").arg(name, word);
        return false;
      }
    } else if (eq >= 0) {
      value = word.mid(eq + 1);
    } else if (i + 1 < words.size() && !words[i + 1].startsWith(QLatin1String("--"))) {
      // a following option is never swallowed as the value: "--class --replace" is a mistake
      value = words[++i];
    } else {
      // This is reached when the option is the last word or is followed by another "--" word.
      Error = QStringLiteral("选项 %1 缺少值").arg(name);
      return false;
    }
    // Flags skip AcceptValue and store an empty text, so Has is the only way to read them.
    if (option->Kind != TCliKind::Flag && !AcceptValue(*option, &value, &Error)) return false;
    FValues.insert(name, value);
  }
  // Required options are checked only after the whole walk, so their place on the line does not
  // matter; the first missing one in declaration order is named.
  for (const TCliOption& o : options)
    if (o.Required && !FValues.contains(o.Name)) {
      Error = QStringLiteral("缺少选项 ") + o.Name;
      return false;
    }
  // With one declared positional, the words "a b" fail here with Error naming "b".
  if (Positionals.size() > positionals.size()) {
    Error = QStringLiteral("多余的参数: ") + Positionals[positionals.size()];
    return false;
  }
  for (int i = 0; i < positionals.size(); ++i) {
    const TCliPositional& p = positionals[i];
    const QString value = Positionals.value(i);
    // A missing trailing word (value() gives an empty string) and an empty word given on purpose
    // are treated alike: optional ones are skipped and required ones fail.
    if (value.isEmpty()) {
      if (!p.Required) continue;
      Error = QStringLiteral("缺少") + p.Help + " " + p.Name;
      return false;
    }
    // Only the kind is checked here; Extensions and Folder are not looked at.
    Error = CheckValue(p.Name, p.Kind, value);
    if (!Error.isEmpty()) return false;
  }
  return true;
}

bool TCliArgs::Has(const QString& option) const { return FValues.contains(option); }

QString TCliArgs::Value(const QString& option, const QString& fallback) const { return FValues.value(option, fallback); }

// The fallback is returned as it stands only when the option is absent.
qint64 TCliArgs::Integer(const QString& option, qint64 fallback) const {
  qint64 v = fallback;
  if (Has(option)) TSalStdText::TryParseInt(Value(option), &v);
  return v;
}

double TCliArgs::Number(const QString& option, double fallback) const {
  double v = fallback;
  if (Has(option)) TSalStdText::TryParseFloat(Value(option), &v);
  return v;
}
