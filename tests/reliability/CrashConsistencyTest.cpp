// The short form of the crash test: a few SIGKILLs during every writing operation of tavro-cli,
// each followed by the integrity check, the before-or-after comparison and a restart. The long
// form is scripts/crash-test.sh.
#include "ReliabilityFixture.h"

#include <QProcess>

TEST(CrashConsistency, KilledOperationsLeaveTheStateBeforeOrAfter) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("python3"), {SourcePath("tests/reliability/crash_consistency.py"), "--cli", QStringLiteral(TAVRO_CLI_PATH), "--migrate",
                                       SourcePath("db/migrate"), "--trials", "4", "--rows", "1500"});
  ASSERT_TRUE(p.waitForStarted(10000)) << "python3 is part of the build's dependencies";
  ASSERT_TRUE(p.waitForFinished(300000));
  const QString out = QString::fromUtf8(p.readAll());
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("all trials held")) << out.toStdString();
  // every operation ran its trials
  for (const char* op : {"import-staff", "place", "calc-std ", "import-std", "migration", "new-database", "match", "calc-std-options"})
    EXPECT_TRUE(out.contains(QString::fromLatin1(op))) << op;
}
