// Salary standard CSV import: a header line 职级,<one title per step> and one line per grade of
// the project's range; the whole file is checked before the stored standard is replaced.
#include "core/TransactionScope.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "platform/IUiServices.h"
#include "salary_standard/SalStdText.h"

#include <QFileInfo>
#include <vector>

namespace {
// One data line of the file: the grade and its amounts, step k at index k - 1.
struct TSalStdImportRow {
  qint64 Grade = 0;
  std::vector<double> Salary;
};
} // namespace

void TDMSys::SplitCsvLine(const QString& Line, QStringList& Fields) {
  Fields.clear();
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < Line.size(); ++i) {
    const QChar c = Line.at(i);
    if (quoted) {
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
      Fields << TSalStdText::Trim(field);
      field.clear();
    } else {
      field += c;
    }
  }
  Fields << TSalStdText::Trim(field);
}

quint8 TDMSys::ImportSalStd(const QString& FilePath, int& ErrRow, int& ErrCol) {
  ErrRow = 0;
  ErrCol = 0;
  if (!QFileInfo(FilePath).isFile()) return 1;
  if (!FDQryProject.Active()) return 1;
  // the statements splice the project id: without a valid one nothing can be written
  bool idOk = false;
  const qint64 projectKey = ProjectID.trimmed().toLongLong(&idOk);
  if (!idOk || FDQryProject.IsEmpty()) return 1;

  const qint64 levels = FDQryProject.FieldByName(QStringLiteral("levels")).AsInteger();
  const qint64 startGrade = FDQryProject.FieldByName(QStringLiteral("start_grade")).AsInteger();
  const qint64 endGrade = FDQryProject.FieldByName(QStringLiteral("end_grade")).AsInteger();
  if (levels < 1) {
    ErrCol = int(levels);
    return 4;
  }
  if (startGrade < 1 || endGrade < startGrade) return 8;
  const qint64 gradeCount = endGrade - startGrade + 1;

  QString text;
  try {
    text = ReadTextFileAuto(FilePath);
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("读取薪酬标准文件"));
    return 1;
  }
  if (TSalStdText::Trim(text).isEmpty()) return 2;
  const QStringList lines = TSalStdText::SplitLines(text);

  auto progress = UI()->ShowProgress(); // closed whenever this operation returns
  progress->SetTitle(QStringLiteral("正在导入薪酬标准... ..."));
  progress->SetRange(0, int(lines.size()) + 1);
  progress->SetPosition(0);
  progress->SetInfo(QStringLiteral("正在检查文件格式... ..."));
  UI()->ProcessMessages();

  if (lines.size() < 2) return 2;
  QStringList fields;
  SplitCsvLine(lines[0], fields);
  if (fields[0] != QStringLiteral("职级")) return 2;
  const qsizetype headerFields = fields.size();
  const qint64 stepColumns = headerFields - 1;
  if (stepColumns != levels) {
    ErrRow = int(stepColumns);
    ErrCol = int(levels);
    return 4;
  }
  progress->StepIt();

  std::vector<TSalStdImportRow> records;
  for (qsizetype n = 2; n <= lines.size(); ++n) {
    const QString& line = lines[n - 1];
    if (TSalStdText::Trim(line).isEmpty()) continue;
    SplitCsvLine(line, fields);
    if (fields.size() != headerFields) {
      ErrRow = int(n);
      ErrCol = int(fields.size());
      return 2;
    }
    TSalStdImportRow record;
    if (!TSalStdText::TryParseInt(fields[0], &record.Grade)) {
      ErrRow = int(n);
      ErrCol = 1;
      return 3;
    }
    for (qint64 k = 1; k <= levels; ++k) {
      double amount = 0;
      if (!TSalStdText::TryParseFloat(fields[k], &amount) || !(amount > 0)) {
        ErrRow = int(n);
        ErrCol = int(k + 1);
        return 3;
      }
      record.Salary.push_back(amount);
    }
    records.push_back(std::move(record));
    progress->StepIt();
    UI()->ProcessMessages();
  }

  if (qint64(records.size()) != gradeCount) {
    ErrRow = int(records.size());
    ErrCol = int(gradeCount);
    return 5;
  }
  for (qint64 j = 0; j < gradeCount; ++j)
    if (records[size_t(j)].Grade != startGrade + j) {
      // j + 2 is the line number only when no blank line came before it
      ErrRow = int(j + 2);
      ErrCol = int(startGrade + j);
      return 6;
    }

  progress->SetTitle(QStringLiteral("正在写入薪酬标准... ..."));
  progress->SetPosition(0);
  progress->SetRange(0, int(records.size() * size_t(levels)));
  UI()->ProcessMessages();

  const QString pid = QString::number(projectKey);
  try {
    // inside a caller's transaction a savepoint, so a failure still takes back the delete
    TTransactionScope transaction(FDConn, QStringLiteral("import_sal_std"));
    RunSQL(&FDQryTemp, QStringLiteral("Delete From tavro_salarystd Where project_id=") + pid, false);
    for (size_t j = 0; j < records.size(); ++j) {
      const TSalStdImportRow& record = records[j];
      for (qint64 k = 1; k <= levels; ++k)
        RunSQL(&FDQryTemp,
               QStringLiteral("Insert Into tavro_salarystd(project_id,sal_grade,sal_level,salary) Values(") + pid + ',' +
                   QString::number(record.Grade) + ',' + QString::number(k) + ',' + TSalStdText::FloatToStr(record.Salary[size_t(k - 1)]) + ')',
               false);
      progress->SetInfo(QStringLiteral("正在写入第 ") + QString::number(record.Grade) + QStringLiteral(" 级... ..."));
      progress->SetPosition(int((j + 1) * size_t(levels)));
      UI()->ProcessMessages();
    }
    transaction.Commit();
  } catch (const std::exception& e) {
    // the scope has taken the statements back by the time the failure is logged
    Logger.LogException(&e, QStringLiteral("导入薪酬标准"));
    return 7;
  }
  progress->SetInfo(QStringLiteral("导入完成，共 ") + QString::number(records.size()) + QStringLiteral(" 个职级，每级 ") + QString::number(levels) +
                    QStringLiteral(" 档。"));
  progress.reset();
  LoadSalStdData();
  return 0;
}

QString TDMSys::SalStdImportMessage(int Code, int ErrRow, int ErrCol) {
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

int TDMSys::SalaryStdImport(const QString& FilePath) {
  if (FilePath.trimmed().isEmpty()) {
    UI()->ShowInfo(QStringLiteral("请先选择要导入的 CSV 文件！"));
    return -1;
  }
  if (!UI()->AskYesNo(QStringLiteral("导入将覆盖本项目现有的全部薪酬标准数据，是否继续？"))) return -1;
  int errRow = 0, errCol = 0;
  const quint8 code = ImportSalStd(FilePath, errRow, errCol);
  UI()->ShowInfo(SalStdImportMessage(code, errRow, errCol));
  return code;
}
