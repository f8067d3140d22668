#include "core/TextSheetFile.h"

#include "core/Exceptions.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
const QString kSaveAsCsv = QStringLiteral("请在 Excel/WPS 中另存为 CSV（逗号分隔）后再导入。");

bool Contains(const QByteArray& bytes, const char* what, qsizetype length) { return bytes.indexOf(QByteArray::fromRawData(what, length)) >= 0; }

// Text in UTF-16 without a byte-order mark: every plain character (digits, commas, line breaks)
// leaves a zero byte on the same side. A text sheet has no zero bytes otherwise; a file padded
// with zero bytes has them on both sides and is left to the text rules.
bool NulInterleaved(const QByteArray& bytes) {
  const qsizetype pairs = qMin<qsizetype>(bytes.size(), 4096) / 2;
  qsizetype even = 0, odd = 0;
  for (qsizetype i = 0; i < pairs; ++i) {
    if (bytes[2 * i] == '\0') ++even;
    if (bytes[2 * i + 1] == '\0') ++odd;
  }
  const qsizetype most = qMax(even, odd), least = qMin(even, odd);
  return most >= qMax<qsizetype>(4, pairs / 16) && least * 8 <= most;
}
} // namespace

QByteArray TTextSheetFile::ReadBytes(const QString& FileName) {
  // a device or a pipe given as the file would be read without end or wait for a writer forever
  if (QFileInfo::exists(FileName) && !QFileInfo(FileName).isFile())
    throw EInOutError(QStringLiteral("无法打开文件 %1：不是普通文件").arg(FileName));
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) throw EInOutError(QStringLiteral("无法打开文件 %1：%2").arg(FileName, f.errorString()));
  return f.readAll();
}

QString TTextSheetFile::DecodeAuto(const QByteArray& Bytes) {
  if (Bytes.isEmpty()) return QString();
  if (Bytes.size() > 2 && Bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(Bytes.constData() + 3, Bytes.size() - 3);
  if (TextCodec::IsValidUTF8(Bytes, 0, Bytes.size())) return QString::fromUtf8(Bytes);
  return TextCodec::DecodeGbk(Bytes);
}

QString TTextSheetFile::NotTextReason(const QByteArray& Bytes, const QString& FileName) {
  const QString file = QStringLiteral("文件 ") + QFileInfo(FileName).fileName() + QStringLiteral(" 是");
  if (Bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    // the compound file of the old Office formats; a workbook keeps its sheets in a stream
    // named Workbook (or Book), stored as UTF-16
    if (Contains(Bytes, "W\0o\0r\0k\0b\0o\0o\0k\0", 16) || Contains(Bytes, "B\0o\0o\0k\0", 8))
      return file + QStringLiteral(" Excel 工作簿（.xls），") + kSaveAsCsv;
    return file + QStringLiteral(" Office 文档，不是文本文件，") + kSaveAsCsv;
  }
  if (Bytes.startsWith("PK\x03\x04")) {
    if (Contains(Bytes, "xl/", 3)) return file + QStringLiteral(" Excel 工作簿（.xlsx），") + kSaveAsCsv;
    if (Contains(Bytes, "opendocument.spreadsheet", 24)) return file + QStringLiteral(" OpenDocument 电子表格（.ods），") + kSaveAsCsv;
    return file + QStringLiteral("压缩文件，不是文本文件，") + kSaveAsCsv;
  }
  if (Bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4)) || Bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
    return file + QStringLiteral(" UTF-32 编码的文本，") + kSaveAsCsv;
  if (!Bytes.startsWith("\xFF\xFE") && !Bytes.startsWith("\xFE\xFF") && NulInterleaved(Bytes))
    return file + QStringLiteral("没有字节顺序标记的 UTF-16（Unicode）文本，无法确定其编码，") + kSaveAsCsv;
  return QString();
}

QString TTextSheetFile::Read(const QString& FileName) {
  const QByteArray bytes = ReadBytes(FileName);
  const QString reason = NotTextReason(bytes, FileName);
  if (!reason.isEmpty()) throw EInOutError(reason);
  const bool le = bytes.startsWith("\xFF\xFE"), be = bytes.startsWith("\xFE\xFF");
  if (!le && !be) return DecodeAuto(bytes);
  QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
  const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
  // Excel's "Unicode text" is UTF-16 with tabs between the cells: no comma-separated sheet
  qsizetype lineEnd = 0;
  while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n') ++lineEnd;
  const QStringView firstLine = QStringView(text).first(lineEnd);
  if (firstLine.contains(u'\t') && !firstLine.contains(u','))
    throw EInOutError(QStringLiteral("文件 ") + QFileInfo(FileName).fileName() + QStringLiteral(" 是以制表符分隔的 Unicode 文本，") + kSaveAsCsv);
  return text;
}
