#pragma once
#include "core/Connection.h"
#include "core/DataSet.h"

#include <QStringList>
#include <memory>

class IUiServices;
class IUpdateChecker;
class IDataGrid;
class IComboItems;

// The data module: owns the paths and settings, the one connection, the named data sets and the
// current project, and holds every data operation of the program. Windows hold presentation
// only and call these operations; the command line calls the same ones.
class TDMSys {
public:
  // ui answers every message box and question; updater may be null (no update check).
  explicit TDMSys(IUiServices* ui, IUpdateChecker* updater = nullptr);
  ~TDMSys();
  TDMSys(const TDMSys&) = delete;
  TDMSys& operator=(const TDMSys&) = delete;

  // ---- start-up, paths and configuration ----
  // Runs the whole start-up; false when the program must end (the cause is logged and shown).
  bool DataModuleCreate();
  void InitPaths();
  void InitConfig();
  void ReadConfig();
  void InitLog();
  void CheckUpdateOnStart();
  bool SaveIniValue(const QString& ASection, const QString& AIdent, const QString& AValue);
  static QString GetFileVer();
  static QString GetSpecialFolderPath(int CSIDL);

  QString AppPath() const;
  QString DataPath() const;
  QString IniFilePath() const;
  QString DBFilePath() const;
  QString MigratePath() const; // DataPath + "db/migrate/"

  bool DebugOn = false;
  bool AutoOpenPrj = false;
  QString HelpURL;
  bool OnStartCheckUpdate = true;
  QString AUInfoFileURL;
  QString BuildVersion;

  // ---- statements and the schema ----
  void RunSQL(TDataSet* Query, const QString& SQL, bool OpenMode);
  bool ConnectDB();
  bool MigrateDatabase();
  bool IsEmptyDatabase();
  bool TableExists(const QString& name);
  bool InitEmptyDatabase();
  bool ApplyPendingMigrations();
  int ListScriptVersions(QStringList& list);
  int ListAppliedVersions(QStringList& list);
  bool ApplySchemaScript(const QString& fileName);
  bool ApplyMigrationScript(const QString& fileName, int version, const QString& scriptName);
  static int SplitSQLScript(const QString& text, QStringList& list);
  bool DBNewer() const;

  // ---- shared utilities ----
  void FillColumnLists(const QString& SQL, IDataGrid* Grid, int ColumnIndex, const QString& KeyField, const QString& DisplayField);
  void FillComboItems(IComboItems* Control, const QString& SQL, const QString& KeyField, const QString& DisplayField);
  static QString ReadTextFileAuto(const QString& AFile);
  static bool IsValidUTF8(const QByteArray& bytes, qsizetype start, qsizetype count);
  // An outside text made safe inside single quotes of a statement: every quote doubled.
  static QString QuotedStr(const QString& text);

  // ---- the current project ----
  QString ProjectID;
  QString ProjectName;
  bool IPEEnable = false;

  // ---- projects and departments (src/projects/ProjectOps.cpp) ----
  bool LoadLastPrj();
  // Makes the project with this id the current one and FDQryProject its single row.
  bool OpenProject(const QString& id);
  // @@projects

  // ---- position evaluation (src/evaluation/EvaluationOps.cpp) ----
  // @@evaluation

  // ---- salary standard (src/salary_standard/SalaryStandardOps.cpp) ----
  // @@salary_standard

  // ---- staff placement (src/placement/PlacementOps.cpp) ----
  // @@placement

  // ---- reports and export (src/reports/ReportOps.cpp) ----
  // @@reports

  // ---- components ----
  IUiServices* UI() const;
  IUpdateChecker* atupgrd = nullptr;
  TConnection FDConn;
  TDataSet FDQryProject{&FDConn, "FDQryProject"};
  TDataSet FDQryDept{&FDConn, "FDQryDept"};
  TDataSet FDQryPostion{&FDConn, "FDQryPostion"};
  TDataSet FDQrySalaryStd{&FDConn, "FDQrySalaryStd"};
  TDataSet FDQrySalary{&FDConn, "FDQrySalary"};
  TDataSet FDQryReport{&FDConn, "FDQryReport"};
  TDataSet FDQryTemp{&FDConn, "FDQryTemp"};
  TDataSet FDQryTmpSec{&FDConn, "FDQryTmpSec"};
  TDataSet FDQryIndusCls{&FDConn, "FDQryIndusCls"};
  TDataSet FDQryIndustries{&FDConn, "FDQryIndustries"};
  TDataSource dsProject{&FDQryProject};
  TDataSource dsDept{&FDQryDept};
  TDataSource dsPostion{&FDQryPostion};
  TDataSource dsSalaryStd{&FDQrySalaryStd};
  TDataSource dsSalary{&FDQrySalary};
  TDataSource dsReport{&FDQryReport};
  TDataSource dsInudsCls{&FDQryIndusCls};
  TDataSource dsIndustries{&FDQryIndustries};
  // The filter of the shared save dialog: five file types, description and pattern pairs.
  static const QString SaveDialogFilter;

private:
  IUiServices* FUI;
  QString FAppPath;
  QString FDataPath;
  QString FDBPath;
  QString FIniFile;
  QString FDBFile;
  bool FDBNewer = false;
};

extern TDMSys* DMSys; // the one data module of the running program, set while it lives
