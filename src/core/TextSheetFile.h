#pragma once
#include <QByteArray>
#include <QString>

// A sheet saved as text for an import (the staff salaries, the salary standard). Beside the
// encodings ReadTextFileAuto takes (UTF-8 with or without byte-order mark, else GBK) it reads
// UTF-16 with a byte-order mark, and it recognises by their first bytes the files people pick
// by mistake (a workbook, UTF-16 text without byte-order mark): those are refused with a
// message that says what the file is and what to do, not read as garbled text.
class TTextSheetFile {
public:
  // The file as text; EInOutError with the reason when it cannot be read or is no text sheet.
  static QString Read(const QString& FileName);
  // The whole file; EInOutError when it cannot be opened or is no regular file.
  static QByteArray ReadBytes(const QString& FileName);
  // UTF-8 after a byte-order mark, UTF-8 when the bytes are valid UTF-8, else GBK.
  static QString DecodeAuto(const QByteArray& Bytes);
  // Why the bytes are no text sheet, naming the file; empty when they may be read as text.
  static QString NotTextReason(const QByteArray& Bytes, const QString& FileName);
};
