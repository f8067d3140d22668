#include "core/UDMSys.h"

#include "core/IUpdateChecker.h"
#include "core/Ulogs.h"
#include "platform/IUiServices.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QDir>

TDMSys* DMSys = nullptr;

namespace {
const int CSIDL_COMMON_APPDATA = 0x23;
// Where the help pages and the update information file live; both can be changed in Tavro.ini.
const QString kDefaultHelpURL = QStringLiteral("https://tavro.example.com/help/");
const QString kDefaultInfFileURL = QStringLiteral("https://tavro.example.com/update/tavro-update.ini");
QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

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
}
} // namespace

// the newer types come last, so the stored and scripted type numbers keep naming the same types
const QString TDMSys::SaveDialogFilter = QStringLiteral(
    "CSV(逗号分隔符) (*.csv)|*.CSV|Microsoft Office Excel 工作簿 (*.xls)|*.XLS|网页 (*.htm)|*.HTM|RTF格式 (*.rtf)|*.RTF|文本文件 (*.txt)|*.TXT|"
    "Excel 工作簿 (*.xlsx)|*.XLSX");
const QString TDMSys::SavePagesDialogFilter = SaveDialogFilter + QStringLiteral("|PDF 文件 (*.pdf)|*.PDF");

TDMSys::TDMSys(IUiServices* ui, IUpdateChecker* updater) : atupgrd(updater), FUI(ui) {
  DMSys = this;
  FDConn.OnTrace = [](const QString& sql, const QVariantList& params) {
    QStringList values;
    for (const QVariant& v : params) values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    Logger.InfoFmt(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-M-d H:mm:ss")) + "----Post,SQL=%s,Params=[%s]", sql,
                   values.join(QStringLiteral(", ")));
  };
  // the data sets' own handlers, for as long as the data module lives
  FDQryDept.BeforePost = [this](TDataSet& ds) { FDQryDeptBeforePost(ds); };
  FDQrySalary.BeforePost = [this](TDataSet& ds) { FDQrySalaryBeforePost(ds); };
  FDQryIndusCls.AfterScroll = [this](TDataSet& ds) { FDQryIndusClsAfterScroll(ds); };
}

TDMSys::~TDMSys() {
  FDConn.Close();
  if (DMSys == this) DMSys = nullptr;
}

IUiServices* TDMSys::UI() const { return FUI; }

QString TDMSys::AppPath() const { return FAppPath; }
QString TDMSys::DataPath() const { return FDataPath; }
QString TDMSys::IniFilePath() const { return FIniFile; }
QString TDMSys::DBFilePath() const { return FDBFile; }
QString TDMSys::MigratePath() const { return FDataPath + "db/migrate/"; }
bool TDMSys::DBNewer() const { return FDBNewer; }

bool TDMSys::DataModuleCreate() {
  InitPaths();
  InitConfig();
  InitLog();
  BuildVersion = GetFileVer();
  CheckUpdateOnStart();
  InstallDeliveredScripts();
  return ConnectDB();
}

QString TDMSys::GetSpecialFolderPath(int CSIDL) {
  if (CSIDL != CSIDL_COMMON_APPDATA) return QString();
  return Platform::CommonAppDataPath();
}

QString TDMSys::GetFileVer() { return Platform::FileVersion(); }

void TDMSys::InitPaths() {
  FAppPath = Platform::ExecutableDir();
  const QString base = GetSpecialFolderPath(CSIDL_COMMON_APPDATA);
  FDataPath = base + "/Tavro/";
  // failures surface later, as a database that cannot be opened
  QDir().mkpath(FDataPath);
  FDBPath = FDataPath + "db/";
  QDir().mkpath(FDBPath);
  QDir().mkpath(FDataPath + "db/migrate/");
  Logger.SetLogDir(FDataPath + "logs");
  FIniFile = FDataPath + "Tavro.ini";
  FDBFile = FDBPath + "Tavro.db";
  Logger.Info(QStringLiteral("程序目录: ") + FAppPath);
  Logger.Info(QStringLiteral("数据目录: ") + FDataPath);
}

void TDMSys::InitConfig() {
  TIniFile ini(FIniFile);
  bool written = true;
  if (!ini.SectionExists(QStringLiteral("Configure"))) {
    written &= ini.WriteString(QStringLiteral("Configure"), QStringLiteral("AutoOpenProject"), QStringLiteral("0"));
    written &= ini.WriteString(QStringLiteral("Configure"), QStringLiteral("Debug"), QStringLiteral("0"));
    written &= ini.WriteString(QStringLiteral("Configure"), QStringLiteral("HelpURL"), kDefaultHelpURL);
  }
  if (!ini.SectionExists(QStringLiteral("LiveUpdate"))) {
    written &= ini.WriteString(QStringLiteral("LiveUpdate"), QStringLiteral("OnStartCheck"), QStringLiteral("1"));
    written &= ini.WriteString(QStringLiteral("LiveUpdate"), QStringLiteral("InfFileURL"), kDefaultInfFileURL);
  }
  // an unwritable configuration file only costs the defaults; the start-up goes on
  if (!written) Logger.Warn(QStringLiteral("配置文件无法写入: ") + FIniFile);
  ReadConfig();
  Logger.InfoFmt(QStringLiteral("配置: AutoOpenPrj=%s DebugOn=%s"), BoolText(AutoOpenPrj), BoolText(DebugOn));
}

void TDMSys::ReadConfig() {
  TIniFile ini(FIniFile);
  AutoOpenPrj = ini.ReadBool(QStringLiteral("Configure"), QStringLiteral("AutoOpenProject"), false);
  DebugOn = ini.ReadBool(QStringLiteral("Configure"), QStringLiteral("Debug"), false);
  HelpURL = ini.ReadString(QStringLiteral("Configure"), QStringLiteral("HelpURL"), kDefaultHelpURL);
  OnStartCheckUpdate = ini.ReadBool(QStringLiteral("LiveUpdate"), QStringLiteral("OnStartCheck"), true);
  AUInfoFileURL = ini.ReadString(QStringLiteral("LiveUpdate"), QStringLiteral("InfFileURL"), kDefaultInfFileURL);
}

void TDMSys::InitLog() {
  if (DebugOn) Logger.MinLevel = llDebug;
  Logger.ToIDE = DebugOn;
  Logger.MaxFileSize = 8388608;
  // the log never stops the program, but the user should know that this run keeps none
  if (!Logger.CanWrite() && FUI)
    FUI->MessageBox(QStringLiteral("日志目录无法写入，本次运行将不记录日志，程序可以继续使用：\r\n") + Logger.LogDir(), QStringLiteral("提示"),
                    TMsgIcon::Warning, TMsgButtons::Ok);
}

void TDMSys::CheckUpdateOnStart() {
  if (!OnStartCheckUpdate || !atupgrd) return;
  atupgrd->SetInfoFileURL(AUInfoFileURL);
  atupgrd->SetVersionNumber(BuildVersion);
  atupgrd->CheckUpdate(); // the start-up only waits for it; the main window shows the answer
}

bool TDMSys::SaveIniValue(const QString& ASection, const QString& AIdent, const QString& AValue) {
  TIniFile ini(FIniFile);
  const bool ok = ini.WriteString(ASection, AIdent, AValue);
  if (!ok) Logger.WarnFmt(QStringLiteral("配置写入失败: [%s] %s"), ASection, AIdent);
  return ok;
}

QString TDMSys::QuotedStr(const QString& text) { return QString(text).replace('\'', QStringLiteral("''")); }

void TDMSys::RunSQL(TDataSet* Query, const QString& SQL, bool OpenMode) {
  Query->Close();
  Query->SQL.clear();
  Query->SQL = SQL;
  // the line "<time>----OpenMode=<True|False>,SQL=<statement>", put together directly: this runs
  // for every imported and every placed row
  QString line;
  line.reserve(SQL.size() + 48);
  line += StatementTime();
  line += QLatin1String("----OpenMode=");
  line += BoolText(OpenMode);
  line += QLatin1String(",SQL=");
  line += SQL;
  Logger.Info(line);
  if (OpenMode)
    Query->Open();
  else
    Query->ExecSQL();
}
