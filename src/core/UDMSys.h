#pragma once
#include "core/Connection.h"
#include "core/DataSet.h"

#include <QStringList>
#include <memory>
#include <vector>

class IUiServices;
class IUpdateChecker;
class IDataGrid;
class IComboItems;
class IStringGrid;
class IProgress;
class IExportGrid;
class IExportSource;
class TDataSetExportSource;
class TStaffCsvFile;
class TSalaryAnalysis;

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
  // Copies the *.sql scripts under SrcDir (which must hold schema.sql) into MigratePath(), each
  // written beside its target and renamed over it; with OnlyMissing, scripts already there are
  // kept. Returns the number copied; EInOutError naming the script that could not be laid in.
  int InstallScripts(const QString& SrcDir, bool OnlyMissing = false);
  // An installed program delivers its scripts under share/tavro/db/migrate: those missing from
  // the data folder are laid in before the database is opened (the first start, an upgrade).
  void InstallDeliveredScripts();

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
  // The current project's id as it goes into a statement: a whole number above 0. ProjectKey()
  // raises NoProjectMessage() when no such project is open; TryProjectKey says so instead.
  QString ProjectKey() const;
  bool TryProjectKey(qint64* Key) const;
  static QString NoProjectMessage();
  QString ProjectID;
  QString ProjectName;
  bool IPEEnable = false;

  // ---- projects and departments (src/projects/ProjectOps.cpp) ----
  bool LoadLastPrj();
  // Makes the project with this id the current one and FDQryProject its single row.
  bool OpenProject(const QString& id);
  // @@projects
  // One step on FDQryProject (1 append, 2 edit, 3/4 save new/edited, 5/6 reload the visible/all
  // projects, 7 open the selected project, 8 delete it with all its data); false when 7 or 8 find
  // no row.
  bool PrjOperation(quint8 Action);
  // The number of all projects and of those created in the current local month.
  void GetProjectStatic(int& TotelProject, int& MonthlyProject);
  // Reopens the classification standards (the project's own one current) and so its industries.
  void LoadIndusCls();
  void FDQryIndusClsAfterScroll(TDataSet& DataSet);
  // The centre step follows the number of steps while the project row is being edited.
  void PrjLevelsChange();
  static int CenterLevelOf(int levels);
  // A new project with its defaults, saved at once; returns its id (the command line's project-new).
  qint64 CreateProject(const QString& name, int levels, bool peMode);
  // The folder of the sample engagement's files: <prefix>/share/tavro/sample beside the installed
  // program, else the source tree's data/sample; "" when neither holds them.
  static QString SampleDataDir();
  // "从示例开始": a complete small engagement (departments, rated and graded positions, a computed
  // standard, the staff imported, matched and placed) made by the operations below from the files
  // in SampleDir (default SampleDataDir()). The new-project dialog's unsaved row, when there is
  // one, becomes the sample's project; otherwise a new row named Name (default the sample's own
  // name) with Levels steps (0: the row's or the sample's). One transaction: any failure raises
  // with the reason and leaves nothing. The open project stays open; returns the new id.
  qint64 CreateSampleProject(const QString& Name = QString(), int Levels = 0, const QString& SampleDir = QString());
  void LoadDeptList();
  void FDQryDeptBeforePost(TDataSet& DataSet);
  QString DeleteDept();

  // ---- position evaluation (src/evaluation/EvaluationOps.cpp) ----
  // @@evaluation
  // Loads FDQryPostion with the positions of the current project's departments, highest grade
  // first; returns how many there are.
  int LoadPosEvalData();
  // Refills the department pick and key lists of the evaluation grid (column 2, dept_id) and the
  // organisation class list; either may be null.
  void InitPosEvalCtrl(IDataGrid* Grid, IComboItems* OrgClassCombo);
  // The size measure's name of a class key ("" for none); OrgTypeLabel adds "(百万美元)".
  QString OrgClassChg(const QString& ClsName);
  QString OrgTypeLabel(const QString& ClsName);
  // The size level of the current project row (0 while an input is missing); writes nothing.
  int CalcOrgScale();
  // Sets org_size of the project row to CalcOrgScale and posts the row; returns the level.
  int StoreOrgScale();
  // The scale group's "保存(&S)": with unsaved changes on the project row, StoreOrgScale and
  // "组织规模数据保存成功！"; false, and nothing shown, when there was nothing to save.
  bool SaveOrgScale();
  // Takes the given inputs (an invalid QVariant leaves one as it is) into the project row, then
  // saves as the button does; returns the stored level.
  int SaveOrgScaleInputs(const QVariant& ClassId, const QVariant& Amount, const QVariant& Staffs);
  // The currency dialog: local amount × exchange rate × CPI factor, held to two decimals.
  static double CurrConvert(double LocalAmount, double ExRate, double CPI);
  // Scores the current row of FDQryPostion, after setting FieldName to FieldValue when a name is
  // given. 0 finished (scored and posted, or a required rating missing), 1 organisation scale
  // not initialised, 2 a rating combination without a table row.
  quint8 CalcOnePos_IPE(const QVariant& FieldValue, const QString& FieldName);
  // Scores every loaded position with the progress window and stores the project's grade range.
  // 0 finished (counters added to), 1 no positions, 2 organisation scale not initialised.
  quint8 CalcAllPos_IPE(int& UpdateCount, int& FailedCount);
  static QString CalcOnePosMessage(quint8 Code); // "" for 0
  static QString CalcAllPosMessage(quint8 Code, int UpdateCount, int FailedCount);
  // The evaluation window's actions, messages included. A rating typed into a cell: scores it
  // (nothing for an empty text) and leaves the row in editing for the grid to store the text.
  quint8 PosRatingEntered(const QString& FieldName, const QString& Text);
  bool DelPosting();        // refuses with no positions, asks, deletes the current row
  int CalcAllPositions();   // asks, CalcAllPos_IPE, shows its result; -1 when declined
  bool PLMatrixAvailable(); // false, with the message, when there is no position
  bool RefreshPosEval(IDataGrid* Grid, IComboItems* OrgClassCombo); // refuses while a row is unsaved
  // The evaluation grid's visible columns, titles and shown texts over FDQryPostion.
  void FillPosEvalExport(TDataSetExportSource* Source);
  // The position/grade matrix: builds it into Grid (row 0 departments, column 0 grades); the
  // window centres the cells and sizes rows and columns to their content.
  bool LoadPLMatrix(IStringGrid* Grid);
  static QString PLMatrixFileName(const QString& ProjectName, const QDate& Today);
  // Asks for a file, proposing a workbook, and writes the matrix in the type the final name says;
  // false when the dialog was cancelled.
  bool ExportPL(IStringGrid* Grid);
  // Writes the matrix to FileName in the format its extension names (csv, xls, xlsx, htm, rtf,
  // txt, pdf; xlsx and pdf keep one name a line in a cell);
  // returns the number of worksheets written. Failures, a matrix too wide for .xls among them,
  // raise EInOutError and leave no file.
  int SavePLMatrix(IStringGrid* Grid, const QString& FileName);
  // Positions from a CSV file (dept_code, dept_name, pos_code, pos_name, eleven ratings,
  // optional grade) into the current project; returns the number added.
  int ImportPositions(const QString& FileName, int* Updated = nullptr, int* NewDepts = nullptr);

  // ---- salary standard (src/salary_standard/SalaryStandardOps.cpp) ----
  // @@salary_standard
  // The inputs of the calculation dialog as typed, one text per control; an empty text stores
  // NULL. CurveModel "1" linear, "2" exponential; RoundType "1" down, "2" half up, "3" up.
  struct TSalStdCalcInput {
    QString Levels, CenterLevel, StartGrade, EndGrade, StartGradeSal, EndGradeSal, CurveModel, LevelRatio, RoundType, RoundDigits;
  };
  // One grade of the salary curve: a band from its lowest to its highest step amount and the
  // amount of the project's centre step (the middle of the band when that step has no row).
  struct TSalStdGradeBand {
    int Grade = 0;
    double Min = 0;
    double Max = 0;
    double Mid = 0;
  };
  // Calculation (SalaryStandardOps.cpp): CalcSalStd returns 0-3 and shows nothing.
  quint8 CalcSalStd();
  static double RoundSalary(int RoundType, int Digits, double Amount);
  void LoadSalStdData();
  static QString SalStdCalcMessage(int Code);
  // The calculation dialog: its start values, its "保存" (false when nothing was written) and its
  // "计算" (asks, writes the inputs, calculates, shows the message; -1 when stopped before).
  // Inputs reach the project row only through these two, so closing the dialog discards them.
  TSalStdCalcInput ReadSalStdCalcInput();
  bool SaveSalStdCalcInput(const TSalStdCalcInput& Input);
  int SalaryStdCalc(const TSalStdCalcInput& Input);
  // The grid (SalaryStandardGridOps.cpp). Levels is the step column count the grid was built with.
  int GetSalStdLevels();
  static QStringList SalStdHeaderTitles(int Levels);
  void BuildSalStdHeader(IStringGrid* Grid, int Levels);
  bool FillSalStdGrid(IStringGrid* Grid, int Levels);
  static QString StripNumberSeparators(const QString& Text);
  static bool IsGridRowBlank(const IStringGrid* Grid, int Row, int Levels);
  // Saves the typed amounts with every check and message; AfterSave runs after a successful
  // write, before the result message (empty: reload and refill here). Returns the number of
  // records updated, -1 when nothing was saved.
  int SaveSalStdGrid(IStringGrid* Grid, int Levels, const std::function<void()>& AfterSave = {});
  // The save's steps: the typed rows checked against the project's grade range and the stored
  // records (the first problem's message, empty when all is well), and the changed amounts
  // written in one transaction (raises on failure, nothing kept); returns how many changed.
  struct TSalStdGridRow {
    int Grade = 0;
    std::vector<double> Salary;
  };
  QString ReadSalStdGrid(const IStringGrid* Grid, int Levels, IProgress* Progress, std::vector<TSalStdGridRow>& Rows);
  int WriteSalStdGrid(const std::vector<TSalStdGridRow>& Rows, int Levels, IProgress* Progress);
  // the (grade, step) cell of the rows a stored record stands for; -1 outside them
  static qint64 SalStdGridCell(const std::vector<TSalStdGridRow>& Rows, int Levels, qint64 Grade, qint64 Level);
  // CSV import (SalaryStandardImportOps.cpp): ImportSalStd returns 0-8 and shows nothing;
  // Reason, when given, gets why the file could not be read (code 1), if that is known.
  // A workbook's sheet SheetName (the first when empty) is read as the CSV's records would be.
  quint8 ImportSalStd(const QString& FilePath, int& ErrRow, int& ErrCol, QString* Reason = nullptr, const QString& SheetName = QString());
  // Its steps. The check reads the records of the file (the header first) against the project's
  // step count and grade range: code 0 with one row per grade, or the code 2-6 of the first
  // problem with its record (row) and column.
  struct TSalStdImportRow {
    int Row = 0; // the record of the file it came from, from 1
    qint64 Grade = 0;
    std::vector<double> Salary; // step k at index k - 1
  };
  struct TSalStdImportCheck {
    quint8 Code = 0;
    int ErrRow = 0, ErrCol = 0;
    std::vector<TSalStdImportRow> Rows;
  };
  // Records holds every record's fields in file order; an empty list is a blank record.
  TSalStdImportCheck CheckSalStdImport(const std::vector<QStringList>& Records, qint64 Levels, qint64 StartGrade, qint64 EndGrade, IProgress* Progress);
  // Replaces the project's standard with the rows in one transaction scope (a savepoint inside
  // a caller's transaction); raises on failure with nothing of it kept.
  void WriteSalStdImport(qint64 ProjectKey, const std::vector<TSalStdImportRow>& Rows, qint64 Levels, IProgress* Progress);
  static void SplitCsvLine(const QString& Line, QStringList& Fields);
  static QString SalStdImportMessage(int Code, int ErrRow, int ErrCol);
  // The message the dialog shows: SalStdImportMessage, followed by the reason when there is one.
  static QString SalStdImportReport(int Code, int ErrRow, int ErrCol, const QString& Reason);
  // The import dialog's "导入": checks the path, asks, imports, shows the message; -1 when stopped before.
  int SalaryStdImport(const QString& FilePath, const QString& SheetName = QString());
  // The curve chart's data, one band per grade in ascending order; empty when nothing is loaded.
  QList<TSalStdGradeBand> SalStdCurveBands();

  // ---- staff placement (src/placement/PlacementOps.cpp) ----
  // @@placement
  // The import wizard's choices as plain values (the wizard's pages fill it). Columns count
  // from 1; 0 means "no column" for code, department and position.
  struct TSalaryImportOptions {
    QString FileName;
    int StartRow = 2;
    int CodeCol = 1, NameCol = 1, DeptCol = 3, PosCol = 4, SalaryCol = 5;
    QString StaffClass;
    bool Append = true;
    bool AutoMatch = true;
    quint8 MatchMode = 0; // 0 "岗位优先", 1 "部门优先"
    bool PlaceAfterImport = true;
  };
  // What an import run ended with. Code 0 success, 1-5 a fault of the file (nothing written),
  // 6 a database error while writing (rolled back, the old rows intact).
  struct TSalaryImportResult {
    quint8 Code = 0;
    int ErrRow = 0, ErrCol = 0;
    QString ErrMsg; // empty after success; the failure page shows it
    int Imported = 0;
    bool Matched = false;
    int DeptCount = 0, PosCount = 0;
    bool Placed = false;
    int PlacedCount = 0;
  };
  // The column page's lists for a loaded file: items "1".."n" and the default selections as
  // indexes into them, -1 for none. Empty item lists: the page keeps what its lists held.
  struct TSalaryColumnChoices {
    QStringList ColumnItems, RowItems;
    int CodeIndex = -1, NameIndex = -1, DeptIndex = -1, PosIndex = -1, SalaryIndex = -1, StartRowIndex = -1;
  };
  // Import (PlacementOps.cpp). The file itself is held by a TStaffCsvFile (placement/StaffCsvFile.h).
  static QString NormalizeStaffName(const QString& AName);
  static int ImportListNumber(const QString& Text, int Default);
  static TSalaryColumnChoices SalaryColumnChoices(int RowCount, int ColumnCount);
  static QStringList SalaryImportConfirmation(const TSalaryImportOptions& Options);
  static QString SalaryImportMessage(quint8 Code, int ErrRow, const QString& FieldText);
  // The columns and start row chosen at the last import into the current project (Tavro.ini,
  // one entry a project): false when there is none or it no longer fits the file's ColumnCount.
  bool LoadSalaryColumnChoice(int ColumnCount, TSalaryImportOptions& Options) const;
  void SaveSalaryColumnChoice(const TSalaryImportOptions& Options);
  void DeleteSalData();
  void InsertSalData(const QString& scode, const QString& sname, const QString& sclass, const QString& rdeptname, const QString& rpos, double comsal);
  // Checks every row, then deletes (unless appending) and writes in one transaction.
  quint8 ImportRows(const TStaffCsvFile& Csv, const TSalaryImportOptions& Options, IProgress* Progress, TSalaryImportResult& Result);
  // The wizard's whole run: ImportRows, then auto-match with the unmatched-data warning, then placement.
  TSalaryImportResult RunSalaryImport(const TStaffCsvFile& Csv, const TSalaryImportOptions& Options, IProgress* Progress);
  // Matching (PlacementOps.cpp): false and nothing done for a mode other than 0 and 1.
  bool PosDataMatch(quint8 MatchMode, int& DeptCount, int& PosCount);
  void FDQrySalaryBeforePost(TDataSet& DataSet);
  // Placement (StepPlacementOps.cpp): plain records of a run.
  struct TCalcStaffRow {
    int Id = 0;
    int Grade = 0;
    QString StaffName;
    double Compute = 0;
  };
  using TCalcStaffRowArray = std::vector<TCalcStaffRow>;
  using TDoubleArray = std::vector<double>;
  struct TCalcGradeCache {
    int Grade = 0;
    TDoubleArray Amounts;
  };
  using TCalcGradeCacheArray = std::vector<TCalcGradeCache>;
  struct TCalcSkipRow {
    int Grade = 0;
    QString StaffName;
  };
  using TCalcSkipRowArray = std::vector<TCalcSkipRow>;
  // Returns the number placed; null AProgress opens the shared progress window. Shows its own messages.
  int CalcStaffSal(IProgress* AProgress = nullptr);
  // The run's three steps: the checks (the rule, or 0 after the refusal was shown), the placement
  // in one transaction (raises on failure, nothing kept), and the skip report.
  int CheckCalcStaffSal(int* Candidates);
  int WriteStaffPlacement(int Rule, IProgress* AProgress, TCalcSkipRowArray& Skips);
  void ReportStaffPlacement(int Placed, const TCalcSkipRowArray& Skips);
  static QString CalcRuleName(int RuleID);
  int LoadCalcStaffRows(TCalcStaffRowArray& Rows);
  TDoubleArray LoadGradeAmounts(int Grade, int Levels);
  static int PickStepLevel(const TDoubleArray& Amounts, int Rule, double X);
  int PlaceStaffRows(const TCalcStaffRowArray& Rows, int Rule, IProgress* AProgress, TCalcSkipRowArray& Skips);
  static QString BuildSkipReport(int Placed, const TCalcSkipRowArray& Skips);
  // The placement window and the rule dialog (PlacementOps.cpp).
  void LoadSalImp(IDataGrid* Sender);
  void RefreshStaffSal(quint8 FilterIndex);
  int EmpMatchClear(); // deletes every staff row of the project; returns how many
  void LoadCalcRuleList(IComboItems* Sender);
  QString LoadCalcRuleDescp(int RuleID);
  // The rule's name from the rule list; empty when the list has no such rule.
  QString LoadCalcRuleName(int RuleID);
  // Toolbar actions with their questions and messages: false/-1 when refused or declined.
  bool CheckCalcRuleChosen();
  // AfterCalc (the window's reload) runs after the run, before its count message.
  int RecalcStaffSal(const std::function<void()>& AfterCalc = {});
  bool ClearStaffSal();
  int CurrentCalcRule(); // the project row's rule id, 0 when none
  void SetCalcRule(int RuleID);
  void SaveCalcRule();
  void CancelCalcRule();
  // Fixing unmatched staff in the placement window (StaffLinkOps.cpp): the project's departments
  // with their positions to choose from, by department code and name, positions by name.
  struct TPositionChoice {
    qint64 Id = 0;
    QString Name;
  };
  struct TDeptChoice {
    qint64 Id = 0;
    QString Name;
    std::vector<TPositionChoice> Positions;
  };
  std::vector<TDeptChoice> StaffPositionChoices();
  // The rows of FDQrySalary among Rows (0-based) that carry the imported department and position
  // texts of row Row; Row itself always among them.
  QList<int> SameTextStaffRows(int Row, const QList<int>& Rows);
  // Links those rows of FDQrySalary to a position of the project through the before-post rule (which
  // sets the department); a row that changes position loses its step until the next placement.
  // Returns how many rows changed; a position outside the project raises with nothing changed.
  int SetStaffPosition(const QList<int>& Rows, qint64 PositionId);

  // ---- reports and export (src/reports/ReportOps.cpp) ----
  // @@reports
  // Exports the grid to the file and type chosen in the save dialog (a failed write raises);
  // always 0, the result the callers of the grid export expect. With a page title the dialog
  // offers PDF too: the printout's pages under that title.
  quint8 ExportReport(IExportGrid* Sender, const QString& PageTitle = QString());
  // Writes the grid to the file in the format its extension names and logs it; returns how many
  // sheets a workbook took. A refused or failed write raises with the reason, nothing left.
  // A .pdf is written as pages (ExportPagesToFile) when a page title is given, else refused.
  int ExportGridToFile(const IExportSource& Source, const QString& FileName, const QString& PageTitle = QString());
  // The grid as the printout's pages in a PDF file: the title, the project and the time in the
  // footer, page numbers. Returns the pages written; a failed write raises, nothing left.
  int ExportPagesToFile(const IExportSource& Source, const QString& FileName, const QString& Title);
  // The chosen name with the chosen type's extension appended unless it already ends in it;
  // "" for a filter index outside the save dialog's types (1-7: SavePagesDialogFilter's).
  static QString ExportFileName(const QString& FileName, int FilterIndex);
  static QString ExportProposedName(const QDateTime& Now);
  int SaveFilterIndex = 1; // the save dialog's file type, kept between exports as the dialog keeps it
  // The report data set opened for the current project (ReportDataOps.cpp).
  void LoadDefReport();
  // The analysis of the current project (AnalysisOps.cpp): the standard's ranges and every staff
  // row matched to a position, in the report's order. Without StaffDetails the rows keep only
  // what the summaries need (no codes, names or positions) and come in no particular order.
  void LoadSalaryAnalysis(TSalaryAnalysis& Analysis, bool StaffDetails = true);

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
  // The filter of the shared save dialog: six file types, description and pattern pairs.
  static const QString SaveDialogFilter;
  // The same with PDF as the seventh type, for the windows whose grid is also printed.
  static const QString SavePagesDialogFilter;
  static const QString ReportPageTitle; // "员工薪酬套档结果报表", over every page of the report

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
