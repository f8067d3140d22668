// Salary standard CSV import: a header line 职级,<one title per step> and one line per grade of
// the project's range; the whole file is checked before the stored standard is replaced.
#include "core/Exceptions.h"
#include "core/TextSheetFile.h"
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "core/WorkbookReader.h"
#include "platform/IProgress.h"
#include "platform/IUiServices.h"
#include "salary_standard/SalStdText.h"

#include <QFileInfo>
#include <vector>

namespace {
// The records of the CSV text with their fields; a record of nothing but blanks is blank.
std::vector<QStringList> SalStdCsvRecords(const QString& text) {
  std::vector<QStringList> records;
  // Text of nothing but blanks yields no records, which ImportSalStd reports as code 2.
  if (TSalStdText::Trim(text).isEmpty()) return records;
  for (const QString& record : TSalStdText::SplitRecords(text)) {
    QStringList fields;
    // A blank record stays in as an empty list, so later records keep the position numbers the
    // error messages report as rows.
    if (!TSalStdText::Trim(record).isEmpty()) TDMSys::SplitCsvLine(record, fields);
    records.push_back(std::move(fields));
  }
  return records;
}

// The sheet's rows as the records Excel saves as CSV: row n is record n (rows left empty are
// blank records), every row as wide as the widest, cells trimmed as CSV fields are.
std::vector<QStringList> SalStdWorkbookRecords(const QString& file, const QString& sheet) {
  std::vector<QStringList> records;
  qsizetype width = 0;
  TWorkbookReader::Open(file)->ReadSheet(sheet, [&](int row, const QStringList& cells) {
    // Resizing to row - 1 before appending puts row n at index n - 1: row 4 after row 1 adds two
    // empty records at indices 1 and 2 and lands at index 3.
    records.resize(size_t(row) - 1);
    QStringList fields;
    fields.reserve(cells.size());
    for (const QString& cell : cells) fields << TSalStdText::Trim(cell);
    width = qMax(width, fields.size());
    records.push_back(std::move(fields));
  });
  // Only non-empty rows are padded to the widest row, so a row with missing trailing cells still
  // matches the header's field count while blank rows stay blank.
  for (QStringList& fields : records)
    if (!fields.isEmpty())
      while (fields.size() < width) fields << QString();
  return records;
}
} // namespace

void TDMSys::SplitCsvLine(const QString& Line, QStringList& Fields) {
  Fields.clear();
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < Line.size(); ++i) {
    const QChar c = Line.at(i);
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote: "a""b" gives a"b.
      if (c == '"' && i + 1 < Line.size() && Line.at(i + 1) == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true; // a quote opens a quoted part wherever it stands in the field
    } else if (c == ',') {
      // Fields are trimmed after unquoting, so spaces at the ends inside quotes are dropped too.
      Fields << TSalStdText::Trim(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field is always added, so an empty line gives one empty field and "a," gives two.
  Fields << TSalStdText::Trim(field);
}

TDMSys::TSalStdImportCheck TDMSys::CheckSalStdImport(const std::vector<QStringList>& Records, qint64 Levels, qint64 StartGrade, qint64 EndGrade,
                                                     IProgress* Progress) {
  TSalStdImportCheck check;
  // fail records the code and position and empties Rows, so a failed check never carries partial
  // rows.
  auto fail = [&check](quint8 code, qsizetype row, qint64 col) {
    check.Code = code;
    check.ErrRow = int(row);
    check.ErrCol = int(col);
    check.Rows.clear();
    return check;
  };
  // Fewer than two records means there is no data record after the header.
  if (Records.size() < 2) return fail(2, 0, 0);
  if (Records[0].isEmpty() || Records[0][0] != QStringLiteral("职级")) return fail(2, 0, 0);
  const QStringList& header = Records[0];
  const qsizetype headerFields = header.size();
  const qint64 stepColumns = headerFields - 1;
  // Code 4 carries the file's step count as row and the project's as column, the order
  // SalStdImportMessage prints them in.
  if (stepColumns != Levels) return fail(4, stepColumns, Levels);
  if (Progress) Progress->StepIt();

  // rows and columns are those the spreadsheet shows: record n of the file, the grade column 1
  for (qsizetype n = 2; n <= qsizetype(Records.size()); ++n) {
    const QStringList& fields = Records[size_t(n - 1)];
    if (fields.isEmpty()) continue;
    // Every data record needs exactly the header's field count; code 2 then carries the record
    // number and the field count found.
    if (fields.size() != headerFields) return fail(2, n, fields.size());
    TSalStdImportRow row;
    row.Row = int(n);
    if (!TSalStdText::TryParseInt(fields[0], &row.Grade)) return fail(3, n, 1);
    row.Salary.reserve(size_t(Levels));
    for (qint64 k = 1; k <= Levels; ++k) {
      double amount = 0;
      // Step k sits in spreadsheet column k + 1 because the grade takes column 1.
      if (!TSalStdText::TryParseFloat(fields[k], &amount) || !(amount > 0)) return fail(3, n, k + 1);
      row.Salary.push_back(amount);
    }
    check.Rows.push_back(std::move(row));
    if (Progress) Progress->StepIt();
    UI()->ProcessMessages();
  }

  // Blank records were skipped, so only data rows are counted: a range of 3 to 7 needs 5.
  const qint64 gradeCount = EndGrade - StartGrade + 1;
  if (qint64(check.Rows.size()) != gradeCount) return fail(5, qsizetype(check.Rows.size()), gradeCount);
  for (qint64 j = 0; j < gradeCount; ++j)
    if (check.Rows[size_t(j)].Grade != StartGrade + j) return fail(6, check.Rows[size_t(j)].Row, StartGrade + j);
  return check;
}

void TDMSys::WriteSalStdImport(qint64 ProjectKey, const std::vector<TSalStdImportRow>& Rows, qint64 Levels, IProgress* Progress) {
  const QString pid = QString::number(ProjectKey);
  // inside a caller's transaction a savepoint, so a failure still takes back the delete
  TTransactionScope transaction(FDConn, QStringLiteral("import_sal_std"));
  // Every stored row of the project is deleted and each step inserted again, so the import
  // replaces rather than merges.
  RunSQL(&FDQryTemp, QStringLiteral("Delete From tavro_salarystd Where project_id=") + pid, false);
  for (size_t j = 0; j < Rows.size(); ++j) {
    const TSalStdImportRow& row = Rows[j];
    for (qint64 k = 1; k <= Levels; ++k)
      RunSQL(&FDQryTemp,
             QStringLiteral("Insert Into tavro_salarystd(project_id,sal_grade,sal_level,salary) Values(") + pid + ',' + QString::number(row.Grade) +
                 ',' + QString::number(k) + ',' + TSalStdText::FloatToStr(row.Salary[size_t(k - 1)]) + ')',
             false);
    if (Progress) {
      Progress->SetInfo(QStringLiteral("正在写入第 ") + QString::number(row.Grade) + QStringLiteral(" 级... ..."));
      // Position counts inserted cells: after the second grade with 5 steps it is 10, within the
      // range ImportSalStd sets.
      Progress->SetPosition(int((j + 1) * size_t(Levels)));
    }
    UI()->ProcessMessages();
  }
  transaction.Commit();
}

quint8 TDMSys::ImportSalStd(const QString& FilePath, int& ErrRow, int& ErrCol, QString* Reason, const QString& SheetName) {
  ErrRow = 0;
  ErrCol = 0;
  if (Reason) Reason->clear();
  // Code 1 stands alike for a missing file, no open project and no valid project key.
  if (!QFileInfo(FilePath).isFile()) return 1;
  if (!FDQryProject.Active()) return 1;
  // the statements splice the project id: without a valid one nothing can be written
  qint64 projectKey = 0;
  if (!TryProjectKey(&projectKey) || FDQryProject.IsEmpty()) return 1;

  const qint64 levels = FDQryProject.FieldByName(QStringLiteral("levels")).AsInteger();
  const qint64 startGrade = FDQryProject.FieldByName(QStringLiteral("start_grade")).AsInteger();
  const qint64 endGrade = FDQryProject.FieldByName(QStringLiteral("end_grade")).AsInteger();
  // A step count below 1 is reported as code 4 with the stored count as ErrCol.
  if (levels < 1) {
    ErrCol = int(levels);
    return 4;
  }
  if (startGrade < 1 || endGrade < startGrade) return 8;

  std::vector<QStringList> records;
  try {
    // Workbook files are read from the named sheet; any other file is read as text and split as
    // CSV.
    if (TWorkbookReader::IsWorkbookFile(FilePath))
      records = SalStdWorkbookRecords(FilePath, SheetName);
    else
      records = SalStdCsvRecords(TTextSheetFile::Read(FilePath));
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("读取薪酬标准文件"));
    // Only here does Reason get text: the message of the failed read.
    if (Reason) *Reason = ExceptionMessage(e);
    return 1;
  }
  if (records.empty()) return 2;

  auto progress = UI()->ShowProgress(); // closed whenever this operation returns
  progress->SetTitle(QStringLiteral("正在导入薪酬标准... ..."));
  // Records plus one, room for the header step and one step per data record.
  progress->SetRange(0, int(records.size()) + 1);
  progress->SetPosition(0);
  progress->SetInfo(QStringLiteral("正在检查文件格式... ..."));
  UI()->ProcessMessages();

  const TSalStdImportCheck check = CheckSalStdImport(records, levels, startGrade, endGrade, progress.get());
  if (check.Code != 0) {
    ErrRow = check.ErrRow;
    ErrCol = check.ErrCol;
    return check.Code;
  }

  progress->SetTitle(QStringLiteral("正在写入薪酬标准... ..."));
  progress->SetPosition(0);
  // Rows times steps, matching the positions WriteSalStdImport sets after each grade.
  progress->SetRange(0, int(check.Rows.size() * size_t(levels)));
  UI()->ProcessMessages();
  try {
    WriteSalStdImport(projectKey, check.Rows, levels, progress.get());
  } catch (const std::exception& e) {
    // the scope has taken the statements back by the time the failure is logged
    Logger.LogException(&e, QStringLiteral("导入薪酬标准"));
    return 7;
  }
  progress->SetInfo(QStringLiteral("导入完成，共 ") + QString::number(check.Rows.size()) + QStringLiteral(" 个职级，每级 ") + QString::number(levels) +
                    QStringLiteral(" 档。"));
  progress.reset();
  // The data set is reread only after a successful write.
  LoadSalStdData();
  return 0;
}

QString TDMSys::SalStdImportMessage(int Code, int ErrRow, int ErrCol) {
  // Row and column are printed as given; for codes 4 and 5 they carry counts, not positions.
  const QString row = QString::number(ErrRow), col = QString::number(ErrCol);
  switch (Code) {
  case 0:
    return QStringLiteral("薪酬标准导入成功！");
  case 1:
    return QStringLiteral("文件不存在或无法读取，请重新选择！");
  case 2:
    return QStringLiteral("CSV 格式不正确，请按示例格式准备文件：第一行为表头（职级,最小值,...），其后每行一个职级！");
  case 3:
    return QStringLiteral("第 ") + row + QStringLiteral(" 行第 ") + col + QStringLiteral(" 列数据不规范，请填写正数后再试！");
  case 4:
    return QStringLiteral("CSV 有 ") + row + QStringLiteral(" 个档位，与项目的 ") + col + QStringLiteral(" 个薪酬档位不一致，请先调整项目档位或修改文件！");
  case 5:
    return QStringLiteral("CSV 有 ") + row + QStringLiteral(" 行职级数据，与项目职级区间应有的 ") + col +
           QStringLiteral(" 行不一致，请先在职位评估中确认职级区间！");
  case 6:
    return QStringLiteral("第 ") + row + QStringLiteral(" 行职级不规范：应从这里开始填写第 ") + col + QStringLiteral(" 级，且必须逐级递增！");
  case 7:
    return QStringLiteral("薪酬标准写入失败，请查看日志！");
  case 8:
    return QStringLiteral("项目职级区间为空，请先在「职位评估」中点「计算」生成职级区间，再导入薪酬标准！");
  default:
    return QStringLiteral("薪酬标准导入失败！");
  }
}

QString TDMSys::SalStdImportReport(int Code, int ErrRow, int ErrCol, const QString& Reason) {
  const QString message = SalStdImportMessage(Code, ErrRow, ErrCol);
  // A read failure's reason, when there is one, follows after a blank line.
  return Reason.isEmpty() ? message : message + QStringLiteral("\r\n\r\n") + Reason;
}

int TDMSys::SalaryStdImport(const QString& FilePath, const QString& SheetName) {
  if (FilePath.trimmed().isEmpty()) {
    UI()->ShowInfo(QStringLiteral("请先选择要导入的 CSV 文件！"));
    return -1;
  }
  // The user confirms the overwrite before anything is read; declining returns -1, as an empty
  // path does.
  if (!UI()->AskYesNo(QStringLiteral("导入将覆盖本项目现有的全部薪酬标准数据，是否继续？"))) return -1;
  int errRow = 0, errCol = 0;
  QString reason;
  const quint8 code = ImportSalStd(FilePath, errRow, errCol, &reason, SheetName);
  // The report is shown for every code, success included, and the code goes back to the caller.
  UI()->ShowInfo(SalStdImportReport(code, errRow, errCol, reason));
  return code;
}
