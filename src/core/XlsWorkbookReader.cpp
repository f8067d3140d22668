/*
 * Reads a legacy .xls workbook with FreeXL. On Unix every FreeXL call runs in a forked child, so a
 * crash inside FreeXL ends only the child. The constructor and ReadSheet each hand a job
 * (ListSheets or ReadRows) to Isolated, which returns the records the job wrote; the caller then
 * decodes them with TRecordReader. Each job opens the file afresh through TFreeXl.
 */
#include "core/XlsWorkbookReader.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <freexl.h>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
// The records: 'S' a sheet name, 'R' a row (its number, its cells), 'E' a reason the file cannot
// be read, 'Z' the end. Numbers are 32 bits in the machine's order: both ends are this program.
void PutU32(QByteArray& out, quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void PutText(QByteArray& out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  PutU32(out, quint32(utf8.size()));
  out.append(utf8);
}

// Walks a record buffer from Pos. Once a read runs short, Ok never turns true again, so callers
// check it once after a batch of reads.
struct TRecordReader {
  const QByteArray& Bytes;
  qsizetype Pos = 0;
  bool Ok = true;
  quint32 U32() {
    if (Pos + 4 > Bytes.size()) {
      Ok = false;
      return 0;
    }
    quint32 v;
    std::memcpy(&v, Bytes.constData() + Pos, 4);
    Pos += 4;
    return v;
  }
  QString Text() {
    const quint32 n = U32();
    if (!Ok || n > quint32(Bytes.size() - Pos)) {
      Ok = false;
      return QString();
    }
    const QString text = QString::fromUtf8(Bytes.constData() + Pos, qsizetype(n));
    Pos += n;
    return text;
  }
};

class TFreeXl {
public:
  explicit TFreeXl(const QString& fileName) : FRc(freexl_open(QFile::encodeName(fileName).constData(), &FHandle)) {}
  ~TFreeXl() {
    if (FHandle) freexl_close(FHandle);
  }
  int Rc() const { return FRc; }
  const void* Handle() const { return FHandle; }

private:
  // Declared before FRc, so it is already null when FRc's initialiser passes its address to
  // freexl_open; the destructor closes it only if FreeXL set it.
  const void* FHandle = nullptr;
  int FRc;
};
} // namespace

// The records are accepted only as zero or more 'S' names followed by 'Z'. An empty buffer, an
// unknown kind byte or a cut-off name falls through to Fail.
TXlsWorkbookReader::TXlsWorkbookReader(const QString& FileName) : TWorkbookReader(FileName) {
  const QByteArray records = Isolated([this](QByteArray& out) { ListSheets(out); });
  TRecordReader in{records};
  while (in.Ok && in.Pos < records.size()) {
    const char kind = records[in.Pos++];
    if (kind == 'S') FSheetNames << in.Text();
    else if (kind == 'Z') return;
    else break;
  }
  Fail(QStringLiteral("读取时出错，文件已损坏"));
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

QByteArray TXlsWorkbookReader::Isolated(const std::function<void(QByteArray&)>& Work) const {
  QByteArray records;
#ifdef Q_OS_UNIX
  int fds[2];
  if (::pipe(fds) != 0) Fail(QStringLiteral("无法启动读取进程"));
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    Fail(QStringLiteral("无法启动读取进程"));
  }
  // The child writes the whole buffer in chunks of at most 64 KiB, continuing after short writes.
  // It leaves with status 2 on a failed write, so the parent rejects a partial stream.
  if (child == 0) {
    ::close(fds[0]);
    QByteArray out;
    Work(out);
    for (qsizetype done = 0; done < out.size();) {
      const ssize_t n = ::write(fds[1], out.constData() + done, size_t(qMin<qsizetype>(out.size() - done, 1 << 16)));
      if (n <= 0) ::_exit(2);
      done += n;
    }
    ::_exit(0); // no destructors, no exit handlers of the parent's objects
  }
  ::close(fds[1]);
  // The parent's write end is already closed, so read returns 0 once the child's end closes at
  // exit; with it open the loop would never see end of file.
  char buffer[1 << 16];
  // The pipe is drained before waitpid because a child with more output than the pipe holds blocks
  // in write until the parent reads; waiting first would hang both.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) records.append(buffer, n);
    else if (n == 0 || errno != EINTR) break;
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal, as a crash in FreeXL would be, or one that exits non-zero, fails
  // the read whatever records arrived.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail(QStringLiteral("文件已损坏或是特意构造的，读取时出错（读取进程异常结束）"));
#else
  Work(records);
#endif
  // a reason the work gave ends the reading here
  if (records.startsWith('E')) {
    // Pos starts at 1 to step over the 'E' kind byte.
    TRecordReader in{records, 1};
    Fail(in.Text());
  }
  return records;
}

void TXlsWorkbookReader::ListSheets(QByteArray& Out) const {
  TFreeXl book(FFileName);
  if (book.Rc() != FREEXL_OK) {
    Out = "E";
    PutText(Out, Reason(book.Rc()));
    return;
  }
  unsigned int info = 0;
  if (freexl_get_info(book.Handle(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
    Out = "E";
    PutText(Out, QStringLiteral("工作簿设有打开密码（已加密），请在 Excel/WPS 中取消密码后再导入"));
    return;
  }
  unsigned int count = 0;
  freexl_get_info(book.Handle(), FREEXL_BIFF_SHEET_COUNT, &count);
  // Sheet indexes reach FreeXL as unsigned short, hence the 65536 stop; the loop also stops at the
  // first name FreeXL cannot give, keeping earlier names.
  for (unsigned int i = 0; i < count && i < 65536; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(book.Handle(), (unsigned short)i, &name) != FREEXL_OK) break;
    Out.append('S');
    PutText(Out, QString::fromUtf8(name ? name : ""));
  }
  Out.append('Z');
}

// Sends each non-empty row as 'R', its 1-based number, its cell count and the cells, then 'Z'. A
// failure to open, select or measure the sheet becomes a single 'E' record.
void TXlsWorkbookReader::ReadRows(int Index, QByteArray& Out) const {
  TFreeXl book(FFileName);
  int rc = book.Rc();
  if (rc == FREEXL_OK) rc = freexl_select_active_worksheet(book.Handle(), (unsigned short)Index);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (rc == FREEXL_OK) rc = freexl_worksheet_dimensions(book.Handle(), &rows, &cols);
  if (rc != FREEXL_OK) {
    Out = "E";
    PutText(Out, QStringLiteral("工作表“%1”：").arg(FSheetNames[Index]) + Reason(rc));
    return;
  }
  if (rows > unsigned(kMaxRows)) rows = unsigned(kMaxRows);
  QStringList cells;
  for (unsigned int r = 0; r < rows; ++r) {
    cells.clear();
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(book.Handle(), r, c, &cell) != FREEXL_OK) continue;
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
      // Empty cells add nothing, and a later value pads the gap, so list position is the 0-based
      // column: values in columns 0 and 3 give [a, '', '', d].
      if (value.isEmpty()) continue;
      if (value.size() > kMaxCellChars) value.truncate(kMaxCellChars);
      while (cells.size() < int(c)) cells.append(QString());
      cells.append(value);
    }
    if (cells.isEmpty()) continue;
    Out.append('R');
    PutU32(Out, r + 1);
    PutU32(Out, quint32(cells.size()));
    for (const QString& cell : cells) PutText(Out, cell);
  }
  Out.append('Z');
}

// Index is checked here, before forking, so the child never indexes FSheetNames out of range.
void TXlsWorkbookReader::ReadSheet(int Index, const TRowFn& Row) {
  if (Index < 0 || Index >= FSheetNames.size()) Fail(QStringLiteral("没有第 %1 个工作表").arg(Index + 1));
  const QByteArray records = Isolated([this, Index](QByteArray& out) { ReadRows(Index, out); });
  TRecordReader in{records};
  QStringList cells;
  while (in.Ok && in.Pos < records.size()) {
    const char kind = records[in.Pos++];
    if (kind == 'Z') return;
    if (kind != 'R') break;
    const int row = int(in.U32());
    const quint32 count = in.U32();
    cells.clear();
    for (quint32 i = 0; i < count && in.Ok; ++i) cells << in.Text();
    // A row whose cells were cut off is not delivered; the loop then exits and the sheet fails.
    if (in.Ok) Row(row, cells);
  }
  Fail(QStringLiteral("工作表“%1”：读取时出错，文件已损坏").arg(FSheetNames[Index]));
}
