/*
 * Picks the reader for a workbook file and provides what every concrete reader shares. Open looks
 * at the file's first bytes: a package signature leads to TXlsxWorkbookReader, and a compound-file
 * signature leads to TXlsWorkbookReader unless encryption stream names show up. Anything else
 * raises EInOutError. Concrete readers fill FSheetNames, which SheetIndex and the name overload of
 * ReadSheet search before the virtual ReadSheet runs. NumberText and SerialDateText turn raw cell
 * numbers into the texts the rows carry.
 */
#include "core/WorkbookReader.h"
#include "core/Ulogs.h"

#include "core/Exceptions.h"
#include "core/TextSheetFile.h"
#include "core/XlsWorkbookReader.h"
#include "core/XlsxWorkbookReader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace {
const char kZipMagic[] = "PK\x03\x04";
const char kCfbMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// Widens an ASCII name by following each byte with a zero byte, so "Ab" becomes 'A',0,'b',0, and
// searches the raw bytes for that form. Compound-file directory entries store their names this
// way.
bool ContainsUtf16(const QByteArray& bytes, const char* ascii) {
  QByteArray wide;
  for (const char* p = ascii; *p; ++p) {
    wide += *p;
    wide += '\0';
  }
  return bytes.contains(wide);
}

// Returns an empty array when the file cannot be opened, which LooksLikeWorkbook treats as no
// workbook. A short file gives fewer bytes than asked for.
QByteArray ReadHead(const QString& fileName, qint64 size) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.read(size);
}
} // namespace

TWorkbookReader::TWorkbookReader(const QString& FileName) : FFileName(FileName) {}
TWorkbookReader::~TWorkbookReader() = default;

bool TWorkbookReader::LooksLikeWorkbook(const QByteArray& Head) { return Head.startsWith(kZipMagic) || Head.startsWith(kCfbMagic); }

bool TWorkbookReader::HasWorkbookExtension(const QString& FileName) {
  const QString suffix = QFileInfo(FileName).suffix().toLower();
  return suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm") || suffix == QLatin1String("xls");
}

bool TWorkbookReader::IsWorkbookFile(const QString& FileName) {
  if (!QFileInfo(FileName).isFile()) return false;
  // Either test is enough, so a text file renamed to .xls still counts, and Open later tells the
  // user why it fails.
  return LooksLikeWorkbook(ReadHead(FileName, 8)) || HasWorkbookExtension(FileName);
}

std::unique_ptr<TWorkbookReader> TWorkbookReader::Open(const QString& FileName) {
  const QString name = QFileInfo(FileName).fileName();
  // The lambda always throws; its return type only lets each check end with "return fail(...)".
  auto fail = [&](const QString& reason) -> std::unique_ptr<TWorkbookReader> {
    throw EInOutError(QStringLiteral("无法读取工作簿 %1：%2").arg(name, reason));
  };
  // A path that exists but is no regular file, such as a folder, is refused here. A missing path
  // falls through to the open, whose error text gives the reason.
  if (QFileInfo::exists(FileName) && !QFileInfo(FileName).isFile()) return fail(QStringLiteral("不是普通文件"));
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return fail(f.errorString());
  const QByteArray head = f.read(8);
  if (head.startsWith(kZipMagic)) return std::make_unique<TXlsxWorkbookReader>(FileName);
  if (head.startsWith(kCfbMagic)) {
    // a password-protected .xlsx is a compound file holding the encrypted package; the stream
    // names sit in the directory sectors, which a small file has near its start
    f.seek(0);
    // 4 << 20 is 4,194,304 bytes. Names lying beyond that window are not found, and such a file
    // goes to the .xls reader.
    const QByteArray bytes = f.read(qint64(4) << 20);
    if (ContainsUtf16(bytes, "EncryptionInfo") || ContainsUtf16(bytes, "EncryptedPackage"))
      return fail(QStringLiteral("工作簿设有打开密码（已加密），请在 Excel/WPS 中取消密码后再导入"));
    return std::make_unique<TXlsWorkbookReader>(FileName);
  }
  // Reached only when neither signature matched, so an empty file gets its own message.
  if (f.size() == 0) return fail(QStringLiteral("文件是空的"));
  return fail(QStringLiteral("文件内容不是 Excel 工作簿（.xlsx/.xls），可能是改了扩展名的其他文件"));
}

QStringList TWorkbookReader::SheetNamesOf(const QString& FileName) { return Open(FileName)->SheetNames(); }

QStringList TWorkbookReader::SheetNames() const { return FSheetNames; }

// Fail never returns, so no value is needed after the last call.
int TWorkbookReader::SheetIndex(const QString& Name) const {
  if (Name.isEmpty()) {
    if (FSheetNames.isEmpty()) Fail(QStringLiteral("工作簿中没有工作表"));
    return 0;
  }
  for (int i = 0; i < FSheetNames.size(); ++i)
    if (FSheetNames[i].compare(Name, Qt::CaseInsensitive) == 0) return i;
  Fail(QStringLiteral("没有名为“%1”的工作表（工作表：%2）").arg(Name, FSheetNames.join(QStringLiteral("、"))));
}

QStringList TWorkbookReader::SheetChoices(const QString& FileName) {
  // A file that is no workbook is never opened, and only std::exception is caught.
  if (!IsWorkbookFile(FileName)) return {};
  try {
    return SheetNamesOf(FileName);
  } catch (const std::exception& e) {
    Logger.LogException(&e, QStringLiteral("读取工作簿的工作表"));
    return {};
  }
}

void TWorkbookReader::ReadSheet(const QString& Name, const TRowFn& Row) { ReadSheet(SheetIndex(Name), Row); }

void TWorkbookReader::Fail(const QString& Reason) const {
  throw EInOutError(QStringLiteral("无法读取工作簿 %1：%2").arg(QFileInfo(FFileName).fileName(), Reason));
}

// For example, 53620.0 gives "53620" and 0.1 gives "0.1". A NaN also gives "0".
QString TWorkbookReader::NumberText(double Value) {
  if (Value == 0 || !std::isfinite(Value)) return QStringLiteral("0"); // -0 too; a cell holds no infinity
  return QString::number(Value, 'f', QLocale::FloatingPointShortest);
}

QString TWorkbookReader::SerialDateText(double Serial, bool Date1904) {
  // 1 January 1900 is serial 1; Excel counts a 29 February 1900 that never was as serial 60
  if (!std::isfinite(Serial) || Serial < 0 || Serial >= 2958466) return QString();
  // floor drops the time of day.
  qint64 days = qint64(std::floor(Serial));
  QDate date;
  if (Date1904) {
    date = QDate(1904, 1, 1).addDays(days);
  } else {
    if (days == 0) return QString();
    if (days == 60) return QStringLiteral("1900-02-29");
    // Worked through: serial 1 is 31 December 1899 plus 1, which is 1900-01-01. Serial 59 is
    // 1900-02-28. Serial 61 is 30 December 1899 plus 61, which is 1900-03-01. In the 1904 system,
    // serial 0 is 1904-01-01.
    date = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days);
  }
  return date.toString(QStringLiteral("yyyy-MM-dd"));
}
