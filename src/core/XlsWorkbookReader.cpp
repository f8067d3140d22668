#include "core/XlsWorkbookReader.h"

#include <QFile>
#include <freexl.h>

TXlsWorkbookReader::TXlsWorkbookReader(const QString& FileName) : TWorkbookReader(FileName) {
  const int rc = freexl_open(QFile::encodeName(FileName).constData(), &FHandle);
  if (rc != FREEXL_OK) {
    if (FHandle) freexl_close(FHandle);
    FHandle = nullptr;
    Fail(Reason(rc));
  }
  unsigned int info = 0;
  if (freexl_get_info(FHandle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
    freexl_close(FHandle);
    FHandle = nullptr;
    Fail(QStringLiteral("工作簿设有打开密码（已加密），请在 Excel/WPS 中取消密码后再导入"));
  }
  unsigned int count = 0;
  freexl_get_info(FHandle, FREEXL_BIFF_SHEET_COUNT, &count);
  for (unsigned int i = 0; i < count && i < 65536; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(FHandle, (unsigned short)i, &name) != FREEXL_OK) break;
    FSheetNames << QString::fromUtf8(name ? name : "");
  }
}

TXlsWorkbookReader::~TXlsWorkbookReader() {
  if (FHandle) freexl_close(FHandle);
}

QString TXlsWorkbookReader::Reason(int Code) {
  switch (Code) {
  case FREEXL_FILE_NOT_FOUND:
    return QStringLiteral("文件不存在或无法打开");
  case FREEXL_INSUFFICIENT_MEMORY:
    return QStringLiteral("内存不足");
  case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    return QStringLiteral("文件中没有 Excel 工作簿（可能是 Word 等其他 Office 文档）");
  case FREEXL_UNSUPPORTED_CHARSET:
  case FREEXL_INVALID_CHARACTER:
    return QStringLiteral("文件使用了无法识别的字符编码");
  default:
    return QStringLiteral("不是有效的 .xls 工作簿，文件已损坏（错误码 %1）").arg(Code);
  }
}

void TXlsWorkbookReader::ReadSheet(int Index, const TRowFn& Row) {
  if (Index < 0 || Index >= FSheetNames.size()) Fail(QStringLiteral("没有第 %1 个工作表").arg(Index + 1));
  int rc = freexl_select_active_worksheet(FHandle, (unsigned short)Index);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (rc == FREEXL_OK) rc = freexl_worksheet_dimensions(FHandle, &rows, &cols);
  if (rc != FREEXL_OK) Fail(QStringLiteral("工作表“%1”：").arg(FSheetNames[Index]) + Reason(rc));
  if (rows > unsigned(kMaxRows)) rows = unsigned(kMaxRows);
  QStringList cells;
  for (unsigned int r = 0; r < rows; ++r) {
    cells.clear();
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(FHandle, r, c, &cell) != FREEXL_OK) continue;
      QString value;
      switch (cell.type) {
      case FREEXL_CELL_INT:
        value = QString::number(cell.value.int_value);
        break;
      case FREEXL_CELL_DOUBLE:
        value = NumberText(cell.value.double_value);
        break;
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_TIME:
        value = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
        break;
      case FREEXL_CELL_DATETIME:
        // the date, as the import takes dates; the time of day is dropped
        value = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "").left(10);
        break;
      default:
        break;
      }
      if (value.isEmpty()) continue;
      if (value.size() > kMaxCellChars) value.truncate(kMaxCellChars);
      while (cells.size() < int(c)) cells.append(QString());
      cells.append(value);
    }
    if (!cells.isEmpty()) Row(int(r) + 1, cells);
  }
}
