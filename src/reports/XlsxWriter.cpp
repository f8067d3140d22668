#include "reports/XlsxWriter.h"

#include "core/IExportSource.h"
#include "reports/ExportText.h"
#include "reports/XlsWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <filesystem>
#include <utility>
#include <system_error>

namespace {

constexpr int MaxSheetRows = 1048576;
constexpr int MaxColumns = 16384;
constexpr int MaxCellChars = 32767; // Excel's limit for the text of one cell
constexpr int MaxSheetNameChars = 31;
constexpr int MinColumnChars = 8;
constexpr int MaxColumnChars = 60;
constexpr int MaxDecimals = 15;

QString CannotWrite(const QString& fileName) { return QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(fileName)); }

QString LeftUnits(const QString& text, qsizetype max) {
  if (text.size() <= max) return text;
  qsizetype n = max;
  if (n > 0 && text[n - 1].isHighSurrogate()) --n;
  return text.left(n);
}

// Digits after the decimal point of a plain number's text: the grid's display format.
int DecimalsOf(const QString& text) {
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  return point < 0 ? 0 : int(text.size() - point - 1);
}

// "0123" is a code, not the number 123: a number keeps no leading zero before its digits.
bool LeadingZero(const QString& text) {
  const qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  return text.size() > i + 1 && text[i] == QLatin1Char('0') && text[i + 1].isDigit();
}

// The workbook being written; closes (and frees) it on every path.
class TWorkbook {
public:
  // the library's own scratch files (a sheet's rows until the workbook is packed) go to tempDir
  TWorkbook(const QByteArray& path, QByteArray tempDir, bool zip64) : FTempDir(std::move(tempDir)) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = FTempDir.data();
    options.use_zip64 = zip64 ? LXW_TRUE : LXW_FALSE;
    FBook = workbook_new_opt(path.constData(), &options);
  }
  ~TWorkbook() {
    if (FBook) workbook_close(FBook);
  }
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  lxw_workbook* Book() const { return FBook; }
  lxw_error Close() {
    lxw_workbook* book = FBook;
    FBook = nullptr;
    return book ? workbook_close(book) : LXW_ERROR_MEMORY_MALLOC_FAILED;
  }

private:
  QByteArray FTempDir;
  lxw_workbook* FBook = nullptr;
};

class TSheetFormats {
public:
  explicit TSheetFormats(lxw_workbook* book) : FBook(book), FNumbers(MaxDecimals + 1, nullptr) {
    FTitle = workbook_add_format(book);
    format_set_bold(FTitle);
    format_set_align(FTitle, LXW_ALIGN_CENTER);
    FWrapped = workbook_add_format(book);
    format_set_text_wrap(FWrapped);
    format_set_align(FWrapped, LXW_ALIGN_VERTICAL_TOP);
  }
  lxw_format* Title() const { return FTitle; }
  lxw_format* Wrapped() const { return FWrapped; }
  // ratios (0.9523) shown as percentages (95.23%), as the .xls writer shows them
  lxw_format* Percent() {
    if (!FPercent) {
      FPercent = workbook_add_format(FBook);
      format_set_num_format(FPercent, "0.00%");
    }
    return FPercent;
  }
  // "0" for whole numbers, so long ones never turn into an exponent; "0.00" for two decimals
  lxw_format* Number(int decimals) {
    decimals = qBound(0, decimals, MaxDecimals);
    if (!FNumbers[decimals]) {
      FNumbers[decimals] = workbook_add_format(FBook);
      const QByteArray code = decimals == 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
      format_set_num_format(FNumbers[decimals], code.constData());
    }
    return FNumbers[decimals];
  }

private:
  lxw_workbook* FBook;
  lxw_format* FTitle;
  lxw_format* FWrapped;
  lxw_format* FPercent = nullptr;
  QList<lxw_format*> FNumbers;
};

bool HasLineBreak(const QString& text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')); }

// Excel keeps LF alone as the line break inside a cell. The library writes control characters as
// "_x0001_"; a text that itself looks like such an escape gets its underscore escaped, so Excel
// shows it as typed.
QByteArray CellUtf8(const QString& text) {
  QString cell = LeftUnits(text, MaxCellChars);
  if (cell.contains(QLatin1Char('\r'))) {
    cell.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cell.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  if (cell.contains(QStringLiteral("_x"), Qt::CaseInsensitive)) {
    static const QRegularExpression escape(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"), QRegularExpression::CaseInsensitiveOption);
    cell.replace(escape, QStringLiteral("_x005F_\\1"));
  }
  return cell.toUtf8();
}

QString WriteFailed(lxw_error code) { return QStringLiteral("写入 xlsx 文件失败：%1").arg(QString::fromUtf8(lxw_strerror(code))); }

} // namespace

TXlsxWriter::TXlsxWriter(const QString& sheetName) : FSheetName(TXlsWriter::ValidSheetName(sheetName)) {}

int TXlsxWriter::SheetCount(int rows) {
  const int rowsPerSheet = MaxSheetRows - 1; // below the title row
  return rows <= 0 ? 1 : (rows - 1) / rowsPerSheet + 1;
}

bool TXlsxWriter::Write(const IExportSource& source, const QString& fileName, QString* error) const {
  const int columns = source.ColumnCount();
  if (columns > MaxColumns) {
    if (error) *error = QStringLiteral("xlsx 格式最多容纳 %1 列，本表有 %2 列，请改用 csv 或 txt 格式导出。").arg(MaxColumns).arg(columns);
    return false;
  }
  const int rows = qMax(0, source.RowCount());

  // libxlsxwriter writes to a file name: it gets a temporary file of our own beside the target,
  // removed on every path but success
  const QFileInfo target(fileName);
  QTemporaryFile part(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
  if (!part.open()) {
    if (error) *error = CannotWrite(fileName);
    return false;
  }
  part.close();
  const QByteArray partPath = QFile::encodeName(part.fileName());

  // a zip entry beyond 4 GB needs the ZIP64 extension; only huge grids come near it
  TWorkbook workbook(partPath, QFile::encodeName(target.absolutePath()), qint64(rows) * qMax(columns, 1) > 20'000'000);
  if (!workbook.Book()) {
    if (error) *error = WriteFailed(LXW_ERROR_MEMORY_MALLOC_FAILED);
    return false;
  }
  TSheetFormats formats(workbook.Book());
  QList<bool> numeric;
  for (int col = 0; col < columns; ++col) numeric << source.ColumnIsNumeric(col);

  const int rowsPerSheet = MaxSheetRows - 1;
  int number = 0;
  for (int first = 0; first == 0 || first < rows; first += rowsPerSheet) {
    ++number;
    const QString suffix = number == 1 ? QString() : QStringLiteral("_%1").arg(number);
    const QByteArray name = (LeftUnits(FSheetName, MaxSheetNameChars - suffix.size()) + suffix).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.Book(), name.constData());
    if (!sheet) {
      if (error) *error = WriteFailed(LXW_ERROR_MEMORY_MALLOC_FAILED);
      return false;
    }
    QList<int> widths(columns, 0);
    lxw_error failed = LXW_NO_ERROR;
    for (int col = 0; col < columns && !failed; ++col) {
      const QString title = source.ColumnTitle(col);
      widths[col] = ExportText::DisplayWidth(title);
      if (!title.isEmpty()) failed = worksheet_write_string(sheet, 0, lxw_col_t(col), CellUtf8(title).constData(), formats.Title());
    }
    const int count = qMin(rowsPerSheet, rows - first);
    for (int r = 0; r < count && !failed; ++r) {
      const lxw_row_t row = lxw_row_t(r + 1);
      for (int col = 0; col < columns && !failed; ++col) {
        const QString text = source.CellText(first + r, col);
        if (text.isEmpty()) continue;
        widths[col] = qMax(widths[col], ExportText::DisplayWidth(text));
        double value = 0;
        if (numeric[col] && !LeadingZero(text) && ExportText::ParsePlainNumber(text, &value))
          failed = worksheet_write_number(sheet, row, lxw_col_t(col), value,
                                          source.ColumnIsPercent(col) ? formats.Percent() : formats.Number(DecimalsOf(text)));
        else
          failed = worksheet_write_string(sheet, row, lxw_col_t(col), CellUtf8(text).constData(), HasLineBreak(text) ? formats.Wrapped() : nullptr);
      }
    }
    if (failed) {
      if (error) *error = WriteFailed(failed);
      return false;
    }
    for (int col = 0; col < columns; ++col) worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), qBound(MinColumnChars, widths[col] + 2, MaxColumnChars), nullptr);
    if (columns > 0) worksheet_freeze_panes(sheet, 1, 0);
    if (number == 1) worksheet_activate(sheet);
  }

  const lxw_error closed = workbook.Close();
  if (closed != LXW_NO_ERROR) {
    if (error) *error = closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE ? CannotWrite(fileName) : WriteFailed(closed);
    return false;
  }
  // the complete workbook takes the target's place in one step
  std::error_code renamed;
  std::filesystem::rename(std::filesystem::path(part.fileName().toStdU16String()), std::filesystem::path(target.absoluteFilePath().toStdU16String()), renamed);
  if (renamed) {
    if (error) *error = CannotWrite(fileName);
    return false;
  }
  part.setAutoRemove(false);
  return true;
}
