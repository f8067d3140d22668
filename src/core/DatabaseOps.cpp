// Opening the database and bringing its schema up to the delivered scripts.
#include "core/Exceptions.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/IUiServices.h"
#include "platform/Platform.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {
const QString kCaption = QStringLiteral("提示");

// Accepts three digits, an underscore and a .sql ending in any case, such as 001_init.sql. Names
// like 1_init.sql and init.sql fail.
bool IsScriptName(const QString& name) {
  if (name.size() < 5 || !name.endsWith(QLatin1String(".sql"), Qt::CaseInsensitive)) return false;
  for (int i = 0; i < 3; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return name[3] == '_';
}

// Pads to at least three digits, so 7 gives 007, matching script prefixes. Longer numbers are kept
// whole.
QString VersionText(qint64 v) { return QStringLiteral("%1").arg(v, 3, 10, QChar('0')); }

// Adds v only when absent and does not sort; callers sort once at the end.
void AddSorted(QStringList& list, const QString& v) {
  if (!list.contains(v)) list << v;
}

// Reads a script as UTF-8 (skipping a byte-order mark), with line breaks made CR LF.
QString ReadScript(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) throw EInOutError(QStringLiteral("无法读取文件 %1: %2").arg(file, f.errorString()));
  QByteArray data = f.readAll();
  // The mark is removed before decoding so it cannot end up in the first statement.
  if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
  QString text = QString::fromUtf8(data);
  // Breaks are first reduced to LF, then expanded, so a\rb\r\nc becomes a\r\nb\r\nc with no
  // doubled CR.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n').replace('\n', QStringLiteral("\r\n"));
  return text;
}

// Cuts every character with a code up to 32, such as space, tab, CR and LF, from both ends.
QString Trimmed(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= ' ') ++b;
  while (e > b && s[e - 1].unicode() <= ' ') --e;
  return s.mid(b, e - b);
}

// A script's statements, and the statement that registers it when there is one, as one unit:
// all of them or none (a savepoint when the caller already holds a transaction). A failure is
// logged under the context and gives false.
bool RunScriptUnit(TConnection& connection, const QStringList& statements, const QString& registration, const QString& context) {
  // A statement that raises leaves the scope before Commit, and the error is caught below. Only
  // std::exception types are caught. Blank statements are not sent.
  try {
    TTransactionScope unit(connection, QStringLiteral("run_script"));
    for (const QString& s : statements)
      if (!Trimmed(s).isEmpty()) connection.ExecSQL(s);
    if (!registration.isEmpty()) connection.ExecSQL(registration);
    unit.Commit();
    return true;
  } catch (const std::exception& e) {
    Logger.LogException(&e, context);
    return false;
  }
}
} // namespace

int TDMSys::InstallScripts(const QString& SrcDir, bool OnlyMissing) {
  const QString src = QDir(SrcDir).absolutePath();
  if (!QFileInfo::exists(src + "/schema.sql")) throw EInOutError(QStringLiteral("脚本目录中没有 schema.sql: ") + src);
  const QString dst = MigratePath();
  int count = 0;
  QDirIterator it(src, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = dst + QDir(src).relativeFilePath(file);
    if (OnlyMissing && QFileInfo::exists(target)) continue;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile in(file);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit())
      throw EInOutError(QStringLiteral("无法安装脚本 %1 到 %2").arg(file, target));
    ++count;
  }
  Logger.InfoFmt(QStringLiteral("安装迁移脚本 %d 个: %s -> %s"), count, src, dst);
  return count;
}

void TDMSys::InstallDeliveredScripts() {
  const QString installed = Platform::InstalledDataDir();
  // Does nothing without an installed data folder holding schema.sql; otherwise it adds only the
  // scripts the migration folder lacks.
  if (installed.isEmpty() || !QFileInfo::exists(installed + "db/migrate/schema.sql")) return;
  try {
    InstallScripts(installed + "db/migrate", true);
  } catch (const EInOutError& e) {
    // the database start-up that follows names the incomplete script folder to the user
    Logger.Error(ExceptionMessage(e));
  }
}

bool TDMSys::ConnectDB() {
  // Taken before Open, since it chooses between the new-database and upgrade messages below.
  const bool existed = QFileInfo::exists(FDBFile);
  if (!existed) {
    Logger.Info(QStringLiteral("数据库文件不存在，将自动创建: ") + FDBFile);
    QDir().mkpath(QFileInfo(FDBFile).absolutePath());
  }
  try {
    // A connection still open is closed first so FDBFile is the file used.
    if (FDConn.Connected()) FDConn.Close();
    FDConn.Open(FDBFile);
    bool result;
    // Both branches migrate the same way and differ only in what they tell the user when it fails.
    if (!existed) {
      Logger.Info(QStringLiteral("新库已创建，开始初始化..."));
      result = MigrateDatabase();
      if (result) {
        Logger.Info(QStringLiteral("数据库连接成功: ") + FDBFile);
      } else {
        FDConn.Close();
        Logger.Error(QStringLiteral("数据库初始化失败，程序无法启动"));
        FUI->MessageBox(QStringLiteral("数据库初始化失败，程序无法启动。\r\n请确认迁移脚本目录完整：\r\n") + MigratePath(), kCaption,
                        TMsgIcon::Error, TMsgButtons::Ok);
      }
    } else {
      result = MigrateDatabase();
      if (result) {
        Logger.Info(QStringLiteral("数据库连接成功: ") + FDBFile);
        // the data can still be looked at; the user learns now, not at the first failed save
        if (FDConn.ReadOnly()) {
          Logger.Warn(QStringLiteral("数据库文件只读: ") + FDBFile);
          FUI->MessageBox(QStringLiteral("数据库文件是只读的，本次只能查看数据，所做的修改都无法保存。\r\n请检查文件和目录的写权限：\r\n") + FDBFile,
                          kCaption, TMsgIcon::Warning, TMsgButtons::Ok);
        }
      } else if (FDBNewer) {
        FDConn.Close();
        Logger.Error(QStringLiteral("数据库版本高于程序版本，程序无法启动"));
        FUI->MessageBox(QStringLiteral("数据库版本高于当前程序版本，无法打开。\r\n\r\n"
                                       "数据库里已应用了一些当前程序没有的迁移脚本，\r\n"
                                       "说明这个库是用更新版本的Tavro程序创建的。\r\n\r\n"
                                       "请使用新版本的Tavro程序打开此数据库。\r\n"
                                       "不要删除 Tavro.db，其中的数据仍然有效。"),
                        kCaption, TMsgIcon::Warning, TMsgButtons::Ok);
      } else {
        FDConn.Close();
        Logger.Error(QStringLiteral("数据库升级失败，程序无法启动"));
        FUI->MessageBox(QStringLiteral("数据库升级失败，程序无法启动。\r\n\r\n请确认升级脚本目录完整：\r\n") + MigratePath() +
                            QStringLiteral("\r\n\r\n原有数据未被破坏，修复脚本后重新启动即可。"),
                        kCaption, TMsgIcon::Error, TMsgButtons::Ok);
      }
    }
    return result;
  } catch (const std::exception& e) {
    // Errors raised while opening or migrating are logged and shown with their message, and false
    // is returned.
    Logger.LogException(&e, QStringLiteral("连接数据库"));
    FUI->MessageBox(QStringLiteral("数据库打开失败，程序无法启动：\r\n") + ExceptionMessage(e), kCaption, TMsgIcon::Error, TMsgButtons::Ok);
    return false;
  }
}

bool TDMSys::MigrateDatabase() {
  const bool result = IsEmptyDatabase() ? InitEmptyDatabase() : ApplyPendingMigrations();
  if (!result) Logger.Error(QStringLiteral("数据库迁移失败"));
  return result;
}

// No connection, no db_migrations table or an empty register all count as empty, so tables without
// any registered migration lead to building from schema.sql.
bool TDMSys::IsEmptyDatabase() {
  if (!FDConn.Connected()) return true;
  if (!TableExists(QStringLiteral("db_migrations"))) return true;
  RunSQL(&FDQryTemp, QStringLiteral("SELECT count(*) AS n FROM db_migrations"), true);
  const bool empty = FDQryTemp.FieldByName(QStringLiteral("n")).AsInteger() == 0;
  FDQryTemp.Close();
  return empty;
}

bool TDMSys::TableExists(const QString& name) {
  if (!FDConn.Connected()) return false;
  // The name goes through QuotedStr into the literal. The shared FDQryTemp is closed before
  // returning.
  RunSQL(&FDQryTemp, QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type='table' AND name='") + QuotedStr(name) + "'", true);
  const bool exists = FDQryTemp.FieldByName(QStringLiteral("n")).AsInteger() > 0;
  FDQryTemp.Close();
  return exists;
}

bool TDMSys::InitEmptyDatabase() {
  const QString file = MigratePath() + "schema.sql";
  if (!QFileInfo::exists(file)) {
    Logger.Error(QStringLiteral("建库脚本不存在: ") + file);
    return false;
  }
  Logger.Info(QStringLiteral("空库，执行 schema.sql 完成建库与初始化"));
  QStringList versions;
  // Listed before the schema runs, so every shipped script is registered as applied: number 7 for
  // 007, with the text as name. INSERT OR IGNORE skips a row that would collide with one already
  // there.
  ListScriptVersions(versions);
  // the schema and its register go in together: a start killed between them would leave tables
  // that the next start takes for a database without any registered migration
  {
    TTransactionScope transaction(FDConn, QStringLiteral("init_empty_database"));
    // Returning here skips Commit, so the scope ends without committing the schema.
    if (!ApplySchemaScript(file)) return false;
    for (const QString& v : versions) {
      RunSQL(&FDQryTemp,
             QStringLiteral("INSERT OR IGNORE INTO db_migrations (version, name, applied_at) VALUES (") + QString::number(v.toInt()) + ", '" +
                 QuotedStr(v) + "', datetime('now', 'localtime'))",
             false);
      Logger.InfoFmt(QStringLiteral("登记初始迁移: %s"), v);
    }
    transaction.Commit();
  }
  Logger.InfoFmt(QStringLiteral("空库初始化完成，共登记 %d 个迁移"), int(versions.size()));
  return true;
}

bool TDMSys::ApplyPendingMigrations() {
  // Cleared first so only this run decides it.
  FDBNewer = false;
  QStringList available, applied;
  if (ListScriptVersions(available) == 0) {
    Logger.Error(QStringLiteral("version 目录下没有找到任何迁移脚本: ") + MigratePath() + "version/");
    return false;
  }
  ListAppliedVersions(applied);
  Logger.InfoFmt(QStringLiteral("目录迁移 %d 个，库中已应用 %d 个"), int(available.size()), int(applied.size()));
  // A registered version missing from the scripts, such as 012 while the folder stops at 011,
  // marks the database as newer, and nothing is applied.
  for (const QString& v : std::as_const(applied))
    if (!available.contains(v)) {
      Logger.ErrorFmt(QStringLiteral("库中存在版本 %s，但程序目录里找不到对应脚本（库比程序新）"), v);
      FDBNewer = true;
      return false;
    }
  const QDir versionDir(MigratePath() + "version/");
  // Missing versions run in ascending order, each in its own unit with its registration. The first
  // failure stops the run, and earlier ones stay applied: with 001 to 005 shipped and 001 to 003
  // applied, 004 runs, then 005.
  for (const QString& v : std::as_const(available)) {
    if (applied.contains(v)) continue;
    // the first file the folder lists for the version runs; a second one of the same number does not
    const QStringList matches = versionDir.entryList({v + "_*.sql"}, QDir::Files, QDir::Name);
    if (matches.isEmpty()) {
      Logger.ErrorFmt(QStringLiteral("找不到版本 %s 的升级脚本"), v);
      return false;
    }
    const QString name = matches.first();
    Logger.InfoFmt(QStringLiteral("执行待应用迁移 %s: %s"), v, name);
    if (!ApplyMigrationScript(versionDir.filePath(name), v.toInt(), name)) return false;
  }
  Logger.Info(QStringLiteral("数据库结构已是最新，无待应用迁移"));
  return true;
}

// Collects the distinct prefixes of well-formed names, hidden files included, so 001_init.sql and
// 001_fix.sql give one 001. Three-digit texts sort in numeric order.
int TDMSys::ListScriptVersions(QStringList& list) {
  list.clear();
  const QDir dir(MigratePath() + "version/");
  for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files | QDir::Hidden))
    if (IsScriptName(info.fileName())) AddSorted(list, info.fileName().left(3));
  std::sort(list.begin(), list.end());
  return int(list.size());
}

// A row named schema.sql with version N stands for versions 1 to N, capped at 999: N = 5 adds 001
// to 005. Other rows add their own version when it is above 0.
int TDMSys::ListAppliedVersions(QStringList& list) {
  list.clear();
  if (!FDConn.Connected() || !TableExists(QStringLiteral("db_migrations"))) return 0;
  RunSQL(&FDQryTemp, QStringLiteral("SELECT version, name FROM db_migrations"), true);
  for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next()) {
    const qint64 version = FDQryTemp.FieldByName(QStringLiteral("version")).AsInteger();
    if (FDQryTemp.FieldByName(QStringLiteral("name")).AsString().compare(QLatin1String("schema.sql"), Qt::CaseInsensitive) == 0) {
      for (qint64 v = 1; v <= qMin<qint64>(version, 999); ++v) AddSorted(list, VersionText(v));
    } else if (version > 0) {
      AddSorted(list, VersionText(version));
    }
  }
  FDQryTemp.Close();
  std::sort(list.begin(), list.end());
  return int(list.size());
}

// Read and split errors are logged and give false. No registration runs, since InitEmptyDatabase
// registers the versions itself.
bool TDMSys::ApplySchemaScript(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) {
    Logger.Error(QStringLiteral("脚本不存在: ") + fileName);
    return false;
  }
  QStringList statements;
  try {
    SplitSQLScript(ReadScript(fileName), statements);
    Logger.InfoFmt(QStringLiteral("执行建库脚本: %s (%d 条语句)"), QFileInfo(fileName).fileName(), int(statements.size()));
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("读取建库脚本"));
    return false;
  }
  return RunScriptUnit(FDConn, statements, QString(), QStringLiteral("执行建库脚本 ") + fileName);
}

// The registration runs in the same unit as the statements, so a version is recorded only when all
// of them ran.
bool TDMSys::ApplyMigrationScript(const QString& fileName, int version, const QString& scriptName) {
  if (!QFileInfo::exists(fileName)) {
    Logger.Error(QStringLiteral("迁移脚本不存在: ") + fileName);
    return false;
  }
  QStringList statements;
  try {
    SplitSQLScript(ReadScript(fileName), statements);
    Logger.InfoFmt(QStringLiteral("执行迁移脚本: %s (%d 条语句)"), QFileInfo(fileName).fileName(), int(statements.size()));
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("读取迁移脚本 ") + fileName);
    return false;
  }
  // The version is stored as a number, 4 for 004, which ListAppliedVersions turns back into 004
  // with VersionText.
  const QString registration = QStringLiteral("INSERT INTO db_migrations (version, name, applied_at) VALUES (") + QString::number(version) + ", '" +
                               QuotedStr(scriptName) + "', datetime('now', 'localtime'))";
  if (!RunScriptUnit(FDConn, statements, registration, QStringLiteral("执行迁移脚本 ") + fileName)) return false;
  Logger.InfoFmt(QStringLiteral("迁移脚本执行完成: %s"), QFileInfo(fileName).fileName());
  return true;
}

// Splits at semicolons outside single-quoted strings, trimming each piece and dropping empty ones;
// text after the last semicolon counts too. INSERT INTO t VALUES('a;b'); -- note\r\nSELECT 1 gives
// INSERT INTO t VALUES('a;b') and SELECT 1.
int TDMSys::SplitSQLScript(const QString& text, QStringList& list) {
  list.clear();
  QString current;
  bool inString = false;
  const qsizetype n = text.size();
  auto flush = [&]() {
    const QString t = Trimmed(current);
    if (!t.isEmpty()) list << t;
    current.clear();
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    // A line comment is dropped up to its line feed, with the CR before it. The line feed is kept
    // so the text on either side stays apart.
    if (!inString && c == '-' && i + 1 < n && text[i + 1] == '-') {
      while (i < n && text[i] != '\n') ++i;
      if (i < n) current += text[i]; // the line feed itself stays
      continue;
    }
    if (!inString && c == '/' && i + 1 < n && text[i + 1] == '*') {
      const qsizetype close = text.indexOf(QStringLiteral("*/"), i + 2);
      if (close < 0) break; // an unclosed block comment swallows the rest
      i = close + 1;
      continue;
    }
    if (c == '\'') {
      current += c;
      // Inside a string, a doubled quote is an escaped quote and keeps the string open, so 'it''s'
      // stays one literal. Any other quote toggles the string state.
      if (inString && i + 1 < n && text[i + 1] == '\'') {
        current += text[++i];
        continue;
      }
      inString = !inString;
      continue;
    }
    if (!inString && c == ';') {
      flush();
      continue;
    }
    current += c;
  }
  // The last statement needs no closing semicolon.
  flush();
  return int(list.size());
}
