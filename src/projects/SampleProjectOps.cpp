// The sample engagement: a small complete project built from the files shipped with the program,
// by the same operations the windows and the command line call.
#include "core/Exceptions.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "placement/StaffCsvFile.h"
#include "platform/IProgress.h"
#include "platform/IUiServices.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// The three files every sample folder must hold. All are checked before anything is written.
const QString kSampleIni = QStringLiteral("sample.ini");
const QString kPositionsFile = QStringLiteral("positions.csv");
const QString kStaffFile = QStringLiteral("staff.csv");

// Wraps a failure reason. Its promise that no data stays behind rests on the rollback in
// CreateSampleProject's handler.
QString Incomplete(const QString& what) { return QStringLiteral("示例项目未能创建：") + what + QStringLiteral("。没有留下任何数据。"); }
} // namespace

// Returns the first candidate folder holding sample.ini, made absolute with ".." parts removed, or
// an empty string when none does. Without an application object, only the folder fixed at build
// time, if defined, is tried.
QString TDMSys::SampleDataDir() {
  QStringList candidates;
  // an installed program: <prefix>/bin/tavro beside <prefix>/share/tavro/sample
  if (QCoreApplication::instance()) {
    const QString appDir = QCoreApplication::applicationDirPath();
    candidates << appDir + QStringLiteral("/../share/tavro/sample") << appDir + QStringLiteral("/../data/sample");
  }
#ifdef TAVRO_SOURCE_SAMPLE_DIR
  candidates << QStringLiteral(TAVRO_SOURCE_SAMPLE_DIR); // a build run from its source tree
#endif
  for (const QString& dir : candidates)
    if (QFileInfo::exists(dir + "/" + kSampleIni)) return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
  return QString();
}

// Builds the sample project in one transaction and returns its id. An empty SampleDir means
// SampleDataDir. An empty Name falls back to a non-blank name in a pending new-project row, then
// to the ini's name, then to "示例项目". Levels 0 falls back the same way: to the row, then the ini,
// then 5.
qint64 TDMSys::CreateSampleProject(const QString& Name, int Levels, const QString& SampleDir) {
  const QString dir = SampleDir.isEmpty() ? SampleDataDir() : SampleDir;
  for (const QString& file : {kSampleIni, kPositionsFile, kStaffFile})
    if (dir.isEmpty() || !QFileInfo(dir + "/" + file).isFile())
      throw EInOutError(QStringLiteral("找不到示例数据文件 %1（%2），请重新安装本程序。")
                            .arg(file, dir.isEmpty() ? QStringLiteral("share/tavro/sample") : QDir::toNativeSeparators(dir)));
  const TIniFile ini(dir + "/" + kSampleIni);
  TStaffCsvFile staff;
  // The staff file is parsed before the transaction starts, so an unreadable file fails without
  // touching the database.
  if (!staff.LoadCsvFile(dir + "/" + kStaffFile)) throw EInOutError(staff.LoadError());

  // An insert pending on FDQryProject, as the project list's New button leaves it, is the row the
  // sample fills instead of appending its own.
  const bool dialogRow = FDQryProject.Active() && FDQryProject.State() == TDataSetState::dsInsert;
  const QString name = !Name.trimmed().isEmpty() ? Name
                       : dialogRow && !FDQryProject.FieldByName(QStringLiteral("project_name")).AsString().trimmed().isEmpty()
                           ? FDQryProject.FieldByName(QStringLiteral("project_name")).AsString()
                           : ini.ReadString(QStringLiteral("Project"), QStringLiteral("Name"), QStringLiteral("示例项目"));
  int levels = Levels;
  if (levels == 0 && dialogRow && !FDQryProject.FieldByName(QStringLiteral("levels")).IsNull())
    levels = int(FDQryProject.FieldByName(QStringLiteral("levels")).AsInteger());
  if (levels == 0) levels = ini.ReadInteger(QStringLiteral("Project"), QStringLiteral("Levels"), 5);
  // The ini or the row may hold any number, so the level count is checked after all the fallbacks.
  if (levels != 1 && levels != 3 && levels != 5 && levels != 7) throw EConvertError(QStringLiteral("薪酬挡位只能是 1、3、5 或 7！"));

  // the project that was open stays the open one: the sample is one more project in the list
  const QString openId = ProjectID, openName = ProjectName;
  const bool openIpe = IPEEnable;
  // Called on both paths, because OpenProject below makes the new project the open one for the
  // steps that follow.
  auto restoreOpenProject = [&] {
    ProjectID = openId;
    ProjectName = openName;
    IPEEnable = openIpe;
  };

  Logger.Separator();
  Logger.InfoFmt(QStringLiteral("创建示例项目：%s（%s）"), name, QDir::toNativeSeparators(dir));
  qint64 id = 0;
  // everything or nothing: a sample cut off half way would be a project that teaches wrong numbers
  TTransactionScope transaction(FDConn, QStringLiteral("sample_project"), QStringLiteral("创建示例项目：回滚"));
  try {
    // the new-project dialog's row keeps what was typed into it (description, industry, ...)
    if (!dialogRow) PrjOperation(1);
    FDQryProject.FieldByName(QStringLiteral("project_name")).SetAsString(name);
    // A version already set in the pending row is kept; otherwise it is set to 1.
    if (FDQryProject.FieldByName(QStringLiteral("version")).IsNull()) FDQryProject.FieldByName(QStringLiteral("version")).SetAsInteger(1);
    if (FDQryProject.FieldByName(QStringLiteral("description")).AsString().trimmed().isEmpty())
      FDQryProject.FieldByName(QStringLiteral("description")).SetAsString(ini.ReadString(QStringLiteral("Project"), QStringLiteral("Description"), QString()));
    FDQryProject.FieldByName(QStringLiteral("PE_mode")).SetAsBoolean(true); // the sample's grades come from its evaluation
    FDQryProject.FieldByName(QStringLiteral("levels")).SetAsInteger(levels);
    PrjLevelsChange();
    PrjOperation(3);
    id = FDQryProject.FieldByName(QStringLiteral("id")).AsInteger();
    // The later steps, such as the ungraded count through ProjectKey, work on the open project, so
    // the new one must be opened first.
    if (!OpenProject(QString::number(id))) throw EDatabaseError(Incomplete(QStringLiteral("新项目保存后读不到")));

    // departments and rated positions, then the organisation's size, then every grade
    ImportPositions(dir + "/" + kPositionsFile);
    // The row goes back into edit mode before the organisation fields are set. StoreOrgScale
    // returning 0 marks a size it could not compute.
    FDQryProject.Edit();
    FDQryProject.FieldByName(QStringLiteral("org_class_id")).SetValue(ini.ReadInteger(QStringLiteral("Organisation"), QStringLiteral("Class"), 1));
    FDQryProject.FieldByName(QStringLiteral("org_amt_scale"))
        .SetValue(ini.ReadString(QStringLiteral("Organisation"), QStringLiteral("Amount"), QStringLiteral("15")).toDouble());
    FDQryProject.FieldByName(QStringLiteral("org_staffs")).SetValue(ini.ReadInteger(QStringLiteral("Organisation"), QStringLiteral("Staffs"), 200));
    if (StoreOrgScale() == 0) throw EConvertError(Incomplete(QStringLiteral("机构规模无法计算")));
    const int positions = LoadPosEvalData();
    int updated = 0, failed = 0;
    const quint8 scored = CalcAllPos_IPE(updated, failed);
    if (scored != 0) throw EConvertError(Incomplete(CalcAllPosMessage(scored, updated, failed)));
    // Counts this project's positions that lack a grade of at least 1.
    RunSQL(&FDQryTemp,
           "Select Count(*) As intN From tavro_positions P,tavro_depts D Where P.dept_id=D.id And D.project_id=" + ProjectKey() +
               " And (P.sal_grade Is Null Or P.sal_grade<1)",
           true);
    const qint64 ungraded = FDQryTemp.FieldByName(QStringLiteral("intN")).AsInteger();
    // Any of these aborts: no positions, any failed scoring, or any ungraded position. With 40
    // positions, 0 failed and 3 ungraded, the message reports 3 of 40.
    if (positions == 0 || failed != 0 || ungraded != 0)
      throw EConvertError(Incomplete(QStringLiteral("%1 个岗位中有 %2 个没有算出职级").arg(positions).arg(qMax<qint64>(failed, ungraded))));

    // the standard over the grade range the evaluation found (scoring and calculation show their own progress)
    TSalStdCalcInput input = ReadSalStdCalcInput();
    const QString section = QStringLiteral("Standard");
    // Each setting comes from the ini's Standard section and replaces what ReadSalStdCalcInput
    // read. A start or end salary missing from the ini becomes an empty string.
    input.StartGradeSal = ini.ReadString(section, QStringLiteral("StartGradeSal"), QString());
    input.EndGradeSal = ini.ReadString(section, QStringLiteral("EndGradeSal"), QString());
    input.CurveModel = ini.ReadString(section, QStringLiteral("CurveModel"), QStringLiteral("2"));
    input.LevelRatio = ini.ReadString(section, QStringLiteral("LevelRatio"), QStringLiteral("1.08"));
    input.RoundType = ini.ReadString(section, QStringLiteral("RoundType"), QStringLiteral("2"));
    input.RoundDigits = ini.ReadString(section, QStringLiteral("RoundDigits"), QStringLiteral("2"));
    if (!SaveSalStdCalcInput(input)) throw EConvertError(Incomplete(QStringLiteral("示例的薪酬标准参数无效")));
    const quint8 calculated = CalcSalStd();
    if (calculated != 0) throw EConvertError(Incomplete(SalStdCalcMessage(calculated)));

    // the staff: imported, matched by position and placed by the sample's rule
    auto progress = UI()->ShowProgress();
    progress->SetTitle(QStringLiteral("正在导入示例员工... ..."));
    UI()->ProcessMessages();
    TSalaryImportOptions options;
    options.FileName = dir + "/" + kStaffFile;
    // Staff rows are read from the second row on, with code, name, department, position and salary
    // in columns one to five.
    options.StartRow = 2;
    options.CodeCol = 1;
    options.NameCol = 2;
    options.DeptCol = 3;
    options.PosCol = 4;
    options.SalaryCol = 5;
    options.StaffClass = ini.ReadString(QStringLiteral("Staff"), QStringLiteral("Class"), QString());
    options.Append = false;
    options.MatchMode = 0;
    TSalaryImportResult imported;
    if (ImportRows(staff, options, progress.get(), imported) != 0) throw EConvertError(Incomplete(imported.ErrMsg));
    int deptCount = 0, posCount = 0;
    PosDataMatch(0, deptCount, posCount);
    // Every imported staff member must be matched to both a department and a position, so either
    // count falling below the imported number aborts.
    if (deptCount < imported.Imported || posCount < imported.Imported)
      throw EConvertError(Incomplete(QStringLiteral("%1 名员工中部门匹配 %2 名、岗位匹配 %3 名").arg(imported.Imported).arg(deptCount).arg(posCount)));
    // The project row goes into edit mode before the ini's calculation rule (2 when absent) is set
    // and saved.
    FDQryProject.Edit();
    SetCalcRule(ini.ReadInteger(QStringLiteral("Staff"), QStringLiteral("Rule"), 2));
    SaveCalcRule();
    int candidates = 0;
    const int rule = CheckCalcStaffSal(&candidates);
    if (rule == 0) throw EConvertError(Incomplete(QStringLiteral("套档规则或员工数据不可用")));
    progress->SetTitle(QStringLiteral("正在计算靠档薪酬... ..."));
    TCalcSkipRowArray skips;
    // Placement must cover every imported staff member with no skipped rows, or the whole sample
    // is undone.
    const int placed = WriteStaffPlacement(rule, progress.get(), skips);
    if (placed != imported.Imported || !skips.empty())
      throw EConvertError(Incomplete(QStringLiteral("%1 名员工中只有 %2 名套档成功").arg(imported.Imported).arg(placed)));
    // Commit comes only after every check above has passed.
    transaction.Commit();
    Logger.InfoFmt(QStringLiteral("示例项目已创建：ID %d，岗位 %d 个，员工 %d 名"), int(id), positions, placed);
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("创建示例项目"));
    transaction.Rollback();
    restoreOpenProject();
    // the data sets held rows the rollback took back: show what the database holds
    if (FDQryProject.Active() && FDQryProject.State() != TDataSetState::dsBrowse) FDQryProject.Cancel();
    FDQryPostion.Close();
    FDQrySalary.Close();
    FDQrySalaryStd.Close();
    PrjOperation(5);
    throw;
  }
  // On success the same reset runs, and the reloaded visible list is placed on the new project.
  restoreOpenProject();
  FDQryPostion.Close();
  FDQrySalary.Close();
  FDQrySalaryStd.Close();
  // back to the project list, the new project the current row, as after saving a new project
  PrjOperation(5);
  FDQryProject.Locate(QStringLiteral("id"), id);
  return id;
}
