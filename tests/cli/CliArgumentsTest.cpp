// tavro-cli reads every command line against the command's declaration: whatever it does not
// understand is refused with exit status 2 before anything is opened, a project that is not
// there is refused with 1, and the help, the version and the shell completion say the same.
#include "TestSupport.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// found by argument lookup in the global namespace, where QString lives
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace {
// A run with its first error line; every message, on either stream, must end with a line end.
struct TRun : TCliRun {
  // Everything before the first line end; empty when nothing was written to stderr.
  QString FirstErrLine() const { return Err.section('\n', 0, 0); }
};

TRun RunCli(const QStringList& args) {
  // This calls the global RunCli with an empty first argument, and the result is wrapped as a TRun
  // by aggregate initialisation.
  const TRun r{::RunCli(QString(), args)};
  // Code -2 is what this check reports as a run that did not end.
  EXPECT_NE(r.Code, -2) << args.join(' ') << ": did not end";
  // Every run in this file goes through this wrapper, so the line-end rule on both streams is
  // checked everywhere.
  if (!r.Out.isEmpty()) EXPECT_TRUE(r.Out.endsWith('\n')) << args.join(' ') << ": " << r.Out;
  if (!r.Err.isEmpty()) EXPECT_TRUE(r.Err.endsWith('\n')) << args.join(' ') << ": " << r.Err;
  return r;
}

// The commands `tavro-cli --help` lists.
QStringList ListedCommands() {
  const TRun r = RunCli({"--help"});
  QStringList names;
  // An indented line's first word is a command name. For example, "  init  …" yields "init". The
  // pattern is static so it is compiled once.
  static const QRegularExpression line(QStringLiteral("^  (\\S+)"), QRegularExpression::MultilineOption);
  for (auto it = line.globalMatch(r.Out); it.hasNext();) names << it.next().captured(1);
  return names;
}

// What `tavro-cli COMMAND --help` shows: the options (with whether they take a value) and the
// file types of its arguments ("dir" for a folder).
struct THelp {
  QSet<QString> Options, Valued;
  QSet<QString> Files;
};

THelp HelpOf(const QString& command) {
  const TRun r = RunCli({command, "--help"});
  EXPECT_EQ(r.Code, 0) << command;
  THelp help;
  // A line of two spaces, an option, an optional value word and then two spaces. For example, "
  // --project ID  …" adds --project to Options and to Valued.
  static const QRegularExpression option(QStringLiteral("^  (--[\\w-]+)(?: (\\S+))?  "));
  // Captures the lowercase extensions inside full-width parentheses, which are split on the
  // enumeration comma below.
  static const QRegularExpression files(QStringLiteral("（([a-z、]+)）"));
  bool inOptions = false;
  for (const QString& l : r.Out.split('\n')) {
    // Lines from the options heading on are read as options. Indented lines before it describe the
    // arguments.
    if (l == QStringLiteral("选项:")) inOptions = true;
    if (inOptions) {
      const QRegularExpressionMatch m = option.match(l);
      if (!m.hasMatch()) continue;
      help.Options << m.captured(1);
      if (!m.captured(2).isEmpty()) help.Valued << m.captured(1);
    } else if (l.startsWith("  ")) {
      const QRegularExpressionMatch m = files.match(l);
      if (m.hasMatch())
        for (const QString& ext : m.captured(1).split(QStringLiteral("、"))) help.Files << ext;
      if (l.contains(QStringLiteral("（文件夹）"))) help.Files << "dir";
    }
  }
  return help;
}

QSet<QString> Words(const QString& text, const QString& separator) {
  QSet<QString> set;
  // SkipEmptyParts means double separators or an empty text never add "" to the set.
  for (const QString& w : text.split(separator, Qt::SkipEmptyParts)) set << w;
  return set;
}

class CliArguments : public ::testing::Test {
protected:
  void SetUp() override {
    Dir.InstallScripts();
    // Each test gets its own data folder, initialised, and with one project that must get id 1,
    // which the cases below rely on.
    ASSERT_EQ(Cli({"init"}).Code, 0);
    const TRun r = Cli({"project-new", "--name", "甲"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    ASSERT_EQ(r.Out, "1\n");
    Db = Dir.DataPath() + "db/Tavro.db";
  }
  // Every run goes to the temporary data folder and never to the default one.
  TRun Cli(const QStringList& args) { return RunCli(QStringList{"--data-dir", Dir.Base()} + args); }
  TTempDataDir Dir;
  QTemporaryDir Files;
  QString Db;
};

// One row per command: arguments it runs with, a value of the wrong kind where it has one
// (the whole argument list then), and whether it acts on a project.
struct TCommandCase {
  QString Command;
  QStringList Args;
  QStringList BadValue;
  QString BadWord;
  bool Project;
};

QList<TCommandCase> CommandCases(const QString& files) {
  // These paths are never created. Every case adds something the parser refuses, so the command
  // never opens them.
  const QString csv = files + "/in.csv", out = files + "/out.csv";
  return {
      {"init", {}, {}, {}, false},
      {"install-scripts", {SourcePath("db/migrate")}, {}, {}, false},
      {"project-new", {"--name", "乙"}, {"--name", "乙", "--levels", "abc"}, "abc", false},
      {"project-list", {}, {}, {}, false},
      {"org-scale", {}, {}, {}, true},
      {"score", {}, {}, {}, true},
      {"export-positions", {out}, {}, {}, true},
      {"export-matrix", {out}, {}, {}, true},
      {"import-positions", {csv}, {}, {}, true},
      {"set-org", {"--staffs", "5"}, {"--amount", "nan"}, "nan", true},
      {"calc-std", {}, {"--ratio", "1,1"}, "1,1", true},
      {"import-std", {csv}, {}, {}, true},
      {"show-std", {}, {}, {}, true},
      {"import-staff", {csv}, {csv, "--cols", "1,2"}, "1,2", true},
      {"match", {"--mode", "position"}, {"--mode", "name"}, "name", true},
      {"place", {}, {}, {}, true},
      {"set-rule", {"2"}, {"x"}, "x", true},
      {"export-report", {out}, {}, {}, true},
      {"analysis-staff", {out}, {}, {}, true},
      {"analysis", {out, "--by", "grade"}, {out, "--by", "position"}, "position", true},
      {"structure", {out}, {}, {}, true},
  };
}

TEST_F(CliArguments, EveryCommandRefusesWhatItDoesNotUnderstandAndLeavesTheDatabaseAlone) {
  const QList<TCommandCase> cases = CommandCases(Files.path());
  QStringList tabled;
  for (const TCommandCase& c : cases) tabled << c.Command;
  const QStringList listed = ListedCommands();
  // The table and the --help listing are compared as sets, so a newly registered command fails
  // here until it has a row.
  ASSERT_EQ(QSet<QString>(tabled.begin(), tabled.end()), QSet<QString>(listed.begin(), listed.end())) << "every registered command has its row here";

  const QByteArray before = ReadAll(Db);
  // A non-empty snapshot makes the byte comparison after each refusal meaningful.
  ASSERT_FALSE(before.isEmpty());
  auto refused = [&](const QStringList& args, int code, const QString& word) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const TRun r = Cli(args);
    EXPECT_EQ(r.Code, code) << r.Err;
    EXPECT_TRUE(r.FirstErrLine().contains(word)) << r.Err;
    EXPECT_EQ(r.Out, QString());
    // A usage refusal must show the usage line of the very command that was refused.
    if (code == 2) EXPECT_TRUE(r.Err.contains(QStringLiteral("用法: tavro-cli [--data-dir DIR] ") + args[0])) << r.Err;
    EXPECT_EQ(ReadAll(Db), before) << "the database file is byte-identical";
  };
  for (const TCommandCase& c : cases) {
    // A misspelled option and a stray positional word are added after otherwise valid arguments.
    refused(QStringList{c.Command} + c.Args + QStringList{"--projectt", "1"}, 2, "--projectt");
    refused(QStringList{c.Command} + c.Args + QStringList{"extra-word"}, 2, "extra-word");
    if (!c.BadValue.isEmpty()) refused(QStringList{c.Command} + c.BadValue, 2, c.BadWord);
    if (c.Project) {
      // A well-formed id of a project that does not exist passes parsing and fails with 1. A
      // non-numeric id is a parse error with 2.
      refused(QStringList{c.Command} + c.Args + QStringList{"--project", "99999"}, 1, QStringLiteral("项目不存在: 99999"));
      refused(QStringList{c.Command} + c.Args + QStringList{"--project", "one"}, 2, "one");
    } else {
      // Commands that do not act on a project treat --project as unknown.
      refused(QStringList{c.Command} + c.Args + QStringList{"--project", "1"}, 2, "--project");
    }
  }
  // Every export run was refused, so none of them created out.csv.
  EXPECT_FALSE(QFileInfo::exists(Files.filePath("out.csv"))) << "no refused export wrote its file";
}

TEST_F(CliArguments, MalformedCommandLines) {
  const QByteArray before = ReadAll(Db);
  struct {
    QStringList Args;
    QString Message;
  } cases[] = {
      {{}, "缺少命令"},
      {{"no-such-command"}, "未知命令: no-such-command"},
      {{"--bogus", "init"}, "无法识别的选项: --bogus"},
      {{"project-new"}, "缺少选项 --name"},
      {{"project-new", "--name"}, "选项 --name 缺少值"},
      {{"project-new", "--name", "x", "--manual=yes"}, "选项 --manual 不带值: --manual=yes"},
      {{"project-new", "--name", "x", "--levels", "3", "--levels=5"}, "选项 --levels 重复"},
      {{"project-new", "--name", "x", "--", "--levels"}, "多余的参数: --levels"},
      // a mistyped value never swallows the option after it
      {{"import-staff", "f.csv", "--class", "--replace"}, "选项 --class 缺少值"},
      {{"import-staff", "--replace"}, "缺少员工薪酬文件 FILE"},
      {{"export-report", ""}, "缺少导出文件 FILE"},
      {{"match"}, "缺少选项 --mode"},
      {{"calc-std", "--levels", "1e9"}, "--levels 的值「1e9」不是有效的整数"},
      {{"calc-std", "--curve", "cubic"}, "--curve 的值无效: cubic（可用 linear、exp、1、2）"},
      {{"set-org"}, "请至少指定 --class、--amount、--staffs 中的一项"},
      {{"set-org", "--class", "1; DROP TABLE tavro_projects"}, "--class 的值「1; DROP TABLE tavro_projects」不是有效的整数"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const TRun r = Cli(c.Args);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.FirstErrLine(), c.Message);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("用法: tavro-cli"))) << r.Err;
  }
  EXPECT_EQ(ReadAll(Db), before);

  // refused before the start-up: a fresh data folder is not even created
  QTemporaryDir fresh;
  const QString base = fresh.filePath("data");
  // The data folder in this line does not exist yet, and the check below shows parsing refused the
  // line before any folder was made.
  EXPECT_EQ(RunCli({"--data-dir", base, "project-new", "--name", "x", "--bogus"}).Code, 2);
  EXPECT_EQ(RunCli({"--data-dir=", "init"}).Code, 2) << "an empty folder name is no data folder";
  EXPECT_FALSE(QFileInfo::exists(base));
}

TEST_F(CliArguments, ValuesReachTheCommandInEitherSpellingAndRangesStayTheCommandsRefusal) {
  // The = spelling, a flag without a value, and the new project getting id 2 after SetUp's project
  // 1.
  TRun r = Cli({"project-new", "--name=乙", "--levels=3", "--manual"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "2\n");
  EXPECT_EQ(r.Err, QString());
  // a negative number is a value, and the range check is the command's own refusal
  r = Cli({"project-new", "--name", "丙", "--levels", "-1"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, QStringLiteral("薪酬挡位只能是 1、3、5 或 7！\n"));
  r = Cli({"project-new", "--name", " "});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, QStringLiteral("项目名称不能为空，请输入项目名称！\n"));
  r = Cli({"project-list"});
  // One line per project: SetUp's and the one made above; the refused names added none.
  EXPECT_EQ(r.Out.count('\n'), 2) << r.Out;
  EXPECT_TRUE(r.Out.contains(QStringLiteral("2\t乙\t方案版\t手工录入职位等级\t3\t")));

  // --project before the command or after it; without it the newest project, named on stderr
  r = Cli({"--project=1", "set-org", "--staffs", "50"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  r = Cli({"set-org", "--project", "2", "--staffs", "-5"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_TRUE(r.Err.startsWith(QStringLiteral("员工数量无效：-5"))) << r.Err;
  // Without --project the newest project, 2, is used. With no standard computed, the command still
  // exits 0 and writes only to stderr.
  r = Cli({"show-std"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, QString());
  EXPECT_EQ(r.Err, QStringLiteral("未指定 --project，使用最近新建的项目: 2 乙\n没有薪酬标准数据，请先计算薪酬标准\n"));
  // --project placed after a positional argument is still read.
  r = Cli({"set-rule", "9", "--project", "1"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, QStringLiteral("没有编号为“9”的套档规则\n"));
}

TEST(CliHelp, HelpVersionAndCommandHelp) {
  TRun r = RunCli({"--help"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_TRUE(r.Out.startsWith(QStringLiteral("用法: tavro-cli [--data-dir DIR] COMMAND [--project ID] [options]\n")));
  EXPECT_GE(ListedCommands().size(), 18);
  r = RunCli({"--version"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "tavro-cli " + Platform::FileVersion() + "\n");

  // the help comes first, even where the rest of the line would be refused
  r = RunCli({"import-staff", "--help", "--bogus"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Err, QString());
  EXPECT_TRUE(r.Out.startsWith(QStringLiteral("用法: tavro-cli [--data-dir DIR] import-staff [--project ID] FILE"))) << r.Out;
  const THelp help = HelpOf("import-staff");
  // The listing also holds the global --project, --data-dir and --help.
  EXPECT_EQ(help.Options,
            QSet<QString>({"--start-row", "--cols", "--class", "--replace", "--match", "--place", "--sheet", "--project", "--data-dir", "--help"}));
  EXPECT_EQ(help.Valued, QSet<QString>({"--start-row", "--cols", "--class", "--match", "--sheet", "--project", "--data-dir"}));
  EXPECT_EQ(help.Files, QSet<QString>({"csv", "txt", "xlsx", "xls"}));
  // -h is accepted as the short form of --help.
  EXPECT_TRUE(RunCli({"match", "-h"}).Out.contains(QStringLiteral("--mode position|department")));
}

// The completion script is written by hand; it must know every command and option there is.
TEST(CliHelp, TheBashCompletionKnowsEveryCommandOptionAndFileType) {
  QFile file(SourcePath("scripts/tavro-cli.bash-completion"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString script = QString::fromUtf8(file.readAll());
  // what the first group of the pattern finds in the script, or the fallback
  auto quoted = [&](const QString& pattern, const QString& fallback = QStringLiteral("<missing>")) {
    const QRegularExpressionMatch m = QRegularExpression(pattern, QRegularExpression::MultilineOption).match(script);
    return m.hasMatch() ? m.captured(1) : fallback;
  };
  const QStringList commands = ListedCommands();
  EXPECT_EQ(Words(quoted(QStringLiteral("local commands=\"([^\"]*)\"")), " "), QSet<QString>(commands.begin(), commands.end()));
  const QSet<QString> valued = Words(quoted(QStringLiteral("local valued=\"([^\"]*)\"")), " ");
  for (const QString& command : commands) {
    SCOPED_TRACE(command.toStdString());
    const THelp help = HelpOf(command);
    const QString line = "^  " + QRegularExpression::escape(command) + "\\) opts=\"([^\"]*)\"";
    const QString files = "^  " + QRegularExpression::escape(command) + "\\) opts=\"[^\"]*\" files=\"([^\"]*)\"";
    // --help and --data-dir are taken out because the per-command opts line is not expected to
    // list them.
    QSet<QString> own = help.Options;
    own.remove("--help");
    own.remove("--data-dir");
    EXPECT_EQ(Words(quoted(line), " "), own);
    // An empty fallback here, so a command with no files entry must have no file types in its
    // help.
    EXPECT_EQ(Words(quoted(files, QString()), "|"), help.Files);
    // Every option that takes a value must be in the script's valued list.
    for (const QString& option : help.Valued) EXPECT_TRUE(valued.contains(option)) << option.toStdString();
  }

  // and it works: sourced into bash, it offers commands, options and the files of the command
  QTemporaryDir dir;
  for (const char* name : {"a.csv", "b.XLS", "c.pdf"}) WriteAll(dir.filePath(name), "x");
  QProcess bash;
  bash.setWorkingDirectory(dir.path());
  // $0 is the script path. t sets COMP_WORDS and sets COMP_CWORD to the last word, runs
  // _tavro_cli, and prints COMPREPLY on one line, so the five calls give five lines.
  bash.start("bash", {"-c", "source \"$0\"; t() { COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=(); _tavro_cli; "
                            "printf '%s\\n' \"${COMPREPLY[*]}\"; }; "
                            "t tavro-cli pro; t tavro-cli --project 1 match --m; t tavro-cli match --mode ''; t tavro-cli export-report ''; "
                            "t tavro-cli project-new --levels ''",
                      SourcePath("scripts/tavro-cli.bash-completion")});
  ASSERT_TRUE(bash.waitForFinished(30000));
  const QStringList lines = QString::fromUtf8(bash.readAllStandardOutput()).split('\n');
  // The trailing line end yields a sixth, empty element, so at least five are required.
  ASSERT_GE(lines.size(), 5) << QString::fromUtf8(bash.readAllStandardError());
  // "pro" is a prefix of exactly these two listed commands.
  EXPECT_EQ(lines[0], "project-new project-list");
  // Only --mode starts with --m for match, even after the global --project 1.
  EXPECT_EQ(lines[1], "--mode");
  EXPECT_EQ(lines[2], "position department");
  // export-report offers every file in the folder here, whatever its extension, c.pdf included.
  EXPECT_EQ(Words(lines[3], " "), QSet<QString>({"a.csv", "b.XLS", "c.pdf"}));
  // --levels offers nothing, so an empty line is printed.
  EXPECT_EQ(lines[4], QString());
}
} // namespace
