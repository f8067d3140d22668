// Faults of the machine around the program: a full disk, a write-protected database file, a
// database locked by another program, a log folder that cannot be written, the scripts folder
// removed while the program runs. Each must give a clear message, leave every stored row as it
// was, and let the program go on where that makes sense.
#include "ReliabilityFixture.h"

#include "core/TransactionScope.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {
// A small tmpfs mounted over a folder for the length of a test (root only; elsewhere Ok is false
// and Error says why).
class TTmpfsMount {
public:
  TTmpfsMount(const QString& dir, qint64 bytes) : FDir(dir) {
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    Ok = ::mount("tmpfs", FDir.toUtf8().constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    if (!Ok) Error = QString::fromLocal8Bit(std::strerror(errno));
  }
  ~TTmpfsMount() {
    if (Ok) ::umount2(FDir.toUtf8().constData(), MNT_DETACH);
  }
  bool Ok = false;
  QString Error;

private:
  QString FDir;
};

// Writes a filler file until the file system is full, then gives back `leave` bytes.
void FillDisk(const QString& file, qint64 leave) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
  const QByteArray block(64 * 1024, 'x');
  while (f.write(block) == block.size()) {
  }
  while (f.write(block.left(512)) == 512) {
  }
  f.close();
  if (leave > 0) ASSERT_TRUE(QFile::resize(file, qMax<qint64>(0, QFileInfo(file).size() - leave)));
}

// Holds a write transaction on the database from another process until it is killed or its time
// is up, as a second program writing to the same file would.
class TLockHolder {
public:
  TLockHolder(const QString& dbFile, double seconds) {
    FProcess.start(QStringLiteral("python3"),
                   {"-c",
                    "import sqlite3,sys,time\n"
                    "c=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
                    "c.execute('BEGIN IMMEDIATE')\n"
                    "c.execute(\"UPDATE tavro_projects SET description='held by another program'\")\n"
                    "print('locked',flush=True)\n"
                    "time.sleep(float(sys.argv[2]))\n"
                    "c.execute('ROLLBACK')\n",
                    dbFile, QString::number(seconds)});
    Locked = FProcess.waitForReadyRead(10000) && FProcess.readAll().startsWith("locked");
  }
  ~TLockHolder() {
    FProcess.kill();
    FProcess.waitForFinished();
  }
  bool Locked = false;

private:
  QProcess FProcess;
};

void MakeWorldWritable(const QString& dir) {
  QFile::setPermissions(dir, QFileDevice::Permissions(0x7777));
  QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) QFile::setPermissions(it.next(), QFileDevice::Permissions(0x7777));
}

QString WriteFile(const QString& path, const QString& text) {
  WriteAll(path, text.toUtf8());
  return path;
}
} // namespace

// ---- a full disk ---------------------------------------------------------------------------------

class FullDisk : public TReliabilityTest {
protected:
  void SetUp() override {
    Mount = std::make_unique<TTmpfsMount>(Dir.Base(), 4 * 1024 * 1024);
    if (!Mount->Ok) GTEST_SKIP() << "a tmpfs cannot be mounted here (" << Mount->Error.toStdString() << "): the full-disk case needs root";
    TReliabilityTest::SetUp();
  }
  void TearDown() override {
    DM.reset();
    Logger.SetLogDir(QDir::tempPath() + "/tavro-reliability-logs"); // lets go of the log file on the tmpfs
    Mount.reset();
  }
  QString Filler() const { return Dir.Base() + "/filler"; }
  std::unique_ptr<TTmpfsMount> Mount;
  QTemporaryDir Files; // input files live off the full disk
};

TEST_F(FullDisk, WritesFailWithTheMessageKeepEveryRowAndWorkAgainOnceThereIsRoom) {
  SeedProject();
  const QString staff = WriteFile(Files.filePath("staff.csv"), StaffCsv(20000));
  WriteAll(Dir.DataPath() + "db/migrate/version/900_fill.sql",
           "CREATE TABLE fill (t TEXT);\nINSERT INTO fill WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000)"
           " SELECT printf('%0100d', i) FROM n;\n");
  const QString before = DatabaseDigest(DbFile());

  // nearly full: the import gets going and fails part way, at a spill or at the commit
  FillDisk(Filler(), 48 * 1024);
  TDMSys::TSalaryImportResult r = Import(QString::fromUtf8(ReadAll(staff)));
  EXPECT_EQ(r.Code, 6);
  EXPECT_TRUE(r.ErrMsg.contains("原有数据未被修改")) << r.ErrMsg;
  EXPECT_TRUE(r.ErrMsg.contains("磁盘空间已满")) << r.ErrMsg;
  EXPECT_EQ(DatabaseDigest(DbFile()), before);

  // full: every writing operation refuses, the data stays
  FillDisk(Filler(), 0);
  Ui.Shown.clear();
  EXPECT_EQ(DM->CalcSalStd(), 3);
  EXPECT_EQ(DM->CalcStaffSal(nullptr), 0);
  EXPECT_TRUE(Ui.LastText().startsWith("计算靠档薪酬时出错，已整体回滚，薪酬数据未被修改")) << Ui.LastText();
  try {
    DM->CreateProject(QStringLiteral("乙公司"), 5, true);
    ADD_FAILURE() << "a project was saved on a full disk";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message.contains("磁盘")) << e.Message;
  }
  EXPECT_EQ(DatabaseDigest(DbFile()), before);
  EXPECT_EQ(IntegrityCheck(DbFile()), "ok");

  // the command line on the full disk: it starts to read, refuses to write, and the pending
  // migration is refused with the upgrade message; a new data folder there cannot start at all
  TCliRun cli = RunCli(Dir.Base(), {"show-std", "--project", "1"});
  EXPECT_EQ(cli.Code, 1) << "the pending migration cannot be applied";
  EXPECT_TRUE(cli.Err.contains("数据库升级失败，程序无法启动")) << cli.Err;
  EXPECT_TRUE(cli.Err.contains("原有数据未被破坏")) << cli.Err;
  QFile::remove(Dir.DataPath() + "db/migrate/version/900_fill.sql");
  cli = RunCli(Dir.Base(), {"import-staff", staff, "--project", "1", "--replace", "--match", "position", "--place"});
  EXPECT_EQ(cli.Code, 6);
  EXPECT_TRUE(cli.Err.contains("磁盘空间已满")) << cli.Err;
  cli = RunCli(Dir.Base() + "/new", {"init"});
  EXPECT_EQ(cli.Code, 1);
  EXPECT_TRUE(cli.Err.contains("程序无法启动")) << cli.Err;
  EXPECT_EQ(DatabaseDigest(DbFile()), before);

  // room again: the same running program does what it refused
  QFile::remove(Filler());
  r = Import(QString::fromUtf8(ReadAll(staff)).left(60000));
  EXPECT_EQ(r.Code, 0) << r.ErrMsg;
  EXPECT_GT(r.PlacedCount, 0);
  EXPECT_EQ(DM->CalcSalStd(), 0);
  EXPECT_EQ(IntegrityCheck(DbFile()), "ok");
}

// ---- a write-protected database file -------------------------------------------------------------

TEST_F(TReliabilityTest, ReadOnlyDatabaseIsReportedAtStartAndEveryWriteRefusedWithoutLoss) {
  SeedProject();
  DM.reset();
  const QString staff = WriteFile(Dir.Base() + "/staff.csv", StaffCsv(200));
  MakeWorldWritable(Dir.Base()); // the unprivileged child must reach the folder, logs and files
  ASSERT_TRUE(QFile::setPermissions(DbFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  const QString before = DatabaseDigest(DbFile());

  TCliRun r = RunCli(Dir.Base(), {"init"}, true);
  EXPECT_EQ(r.Code, 0) << "the data can still be looked at: " << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains("数据库文件是只读的，本次只能查看数据")) << r.Err;
  r = RunCli(Dir.Base(), {"import-staff", staff, "--project", "1", "--replace", "--match", "position", "--place"}, true);
  EXPECT_EQ(r.Code, 6);
  EXPECT_TRUE(r.Err.contains("原有数据未被修改")) << r.Err;
  EXPECT_TRUE(r.Err.contains("数据库文件是只读的，无法写入")) << r.Err;
  r = RunCli(Dir.Base(), {"calc-std", "--project", "1"}, true);
  EXPECT_EQ(r.Code, 3);
  EXPECT_TRUE(r.Out.contains("薪酬标准写入失败")) << r.Out;
  r = RunCli(Dir.Base(), {"project-new", "--name", "乙公司"}, true);
  EXPECT_EQ(r.Code, 1);
  EXPECT_TRUE(r.Err.contains("只读")) << r.Err;
  r = RunCli(Dir.Base(), {"export-report", Dir.Base() + "/report.csv", "--project", "1"}, true);
  EXPECT_EQ(r.Code, 0) << "reading and exporting still work: " << r.Err.toStdString();
  EXPECT_EQ(DatabaseDigest(DbFile()), before);
}

// ---- a database locked by another program --------------------------------------------------------

TEST_F(TReliabilityTest, LockedDatabaseWaitsForABriefLockAndRefusesALongOneWithoutLoss) {
  SeedProject();
  {
    TLockHolder brief(DbFile(), 0.7);
    ASSERT_TRUE(brief.Locked);
    QElapsedTimer t;
    t.start();
    const TDMSys::TSalaryImportResult r = Import(StaffCsv(50));
    EXPECT_EQ(r.Code, 0) << "a lock of a second is waited out: " << r.ErrMsg.toStdString();
    EXPECT_GT(t.elapsed(), 300);
  }
  {
    // a transaction that reads before it writes waits too: it takes the write lock when it begins
    TLockHolder brief(DbFile(), 0.7);
    ASSERT_TRUE(brief.Locked);
    EXPECT_NO_THROW({
      TTransactionScope transaction(DM->FDConn, QStringLiteral("read_then_write"));
      Scalar(QStringLiteral("select count(*) from tavro_salary"));
      Exec(QStringLiteral("update tavro_salary set staff_class='读后写' where project_id=1"));
      transaction.Commit();
    });
  }
  const QString before = DatabaseDigest(DbFile());
  {
    TLockHolder held(DbFile(), 30);
    ASSERT_TRUE(held.Locked);
    QElapsedTimer t;
    t.start();
    const TDMSys::TSalaryImportResult r = Import(StaffCsv(80));
    EXPECT_EQ(r.Code, 6);
    EXPECT_TRUE(r.ErrMsg.contains("数据库正被其他程序占用")) << r.ErrMsg;
    EXPECT_TRUE(r.ErrMsg.contains("原有数据未被修改")) << r.ErrMsg;
    EXPECT_GE(t.elapsed(), 4500) << "the busy timeout waits five seconds";
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_EQ(DatabaseDigest(DbFile()), before) << "reading is allowed while the other program writes";
  }
  // the lock gone, the same program writes again
  EXPECT_EQ(Import(StaffCsv(80)).Code, 0);
  EXPECT_EQ(IntegrityCheck(DbFile()), "ok");
}

// ---- a log folder that cannot be written ---------------------------------------------------------

TEST(Faults, UnwritableLogFolderIsReportedOnceAndTheProgramWorksWithoutALog) {
  TTempDataDir dir;
  dir.InstallScripts();
  WriteAll(dir.DataPath() + "logs", "a file where the log folder should be"); // no folder can be made there
  TScriptedUiServices ui;
  TDMSys dm(&ui);
  ASSERT_TRUE(dm.DataModuleCreate());
  ASSERT_EQ(ui.Texts().size(), 1);
  EXPECT_TRUE(ui.LastText().startsWith("日志目录无法写入，本次运行将不记录日志")) << ui.LastText();
  EXPECT_EQ(ui.Shown.last().Icon, TMsgIcon::Warning);
  EXPECT_GT(dm.CreateProject(QStringLiteral("甲公司"), 5, true), 0);
  EXPECT_TRUE(Logger.CurrentFileName().isEmpty());

  const TCliRun r = RunCli(dir.Base(), {"project-list"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_TRUE(r.Err.contains("日志目录无法写入")) << r.Err;
  EXPECT_TRUE(r.Out.contains("甲公司")) << r.Out;
}

// ---- the scripts folder removed while the program runs ------------------------------------------

TEST_F(TReliabilityTest, ScriptsFolderRemovedWhileRunningStopsOnlyTheNextStart) {
  SeedProject();
  ASSERT_TRUE(QDir(Dir.DataPath() + "db/migrate").removeRecursively());
  // the running program needs no scripts
  EXPECT_EQ(Import(StaffCsv(100)).Code, 0);
  EXPECT_EQ(DM->CalcSalStd(), 0);
  const QString data = DatabaseDigest(DbFile());

  // the next start refuses with the message that names the folder, and touches nothing
  Ui.Shown.clear();
  EXPECT_FALSE(DM->ConnectDB());
  EXPECT_TRUE(Ui.LastText().startsWith("数据库升级失败，程序无法启动。")) << Ui.LastText();
  EXPECT_TRUE(Ui.LastText().contains(DM->MigratePath())) << Ui.LastText();
  const TCliRun r = RunCli(Dir.Base(), {"init"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_TRUE(r.Err.contains("请确认升级脚本目录完整")) << r.Err;
  EXPECT_EQ(DatabaseDigest(DbFile()), data);

  // the scripts back in place: it starts again on the same data
  Dir.InstallScripts();
  EXPECT_TRUE(DM->ConnectDB());
  ASSERT_TRUE(DM->OpenProject(QStringLiteral("1")));
  EXPECT_EQ(DatabaseDigest(DbFile()), data);
  EXPECT_EQ(DM->CalcSalStd(), 0);
}
