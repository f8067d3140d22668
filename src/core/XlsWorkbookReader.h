#pragma once
#include "core/WorkbookReader.h"

#include <QByteArray>
#include <functional>

// A legacy Excel workbook (.xls, BIFF) through FreeXL. FreeXL 1.0.6 reads out of bounds on some
// crafted files, so on Unix it runs in a child process: such a file ends only the child, and the
// import is refused with a message. The child hands back the sheet names or the rows of a sheet
// as a small record stream.
class TXlsWorkbookReader : public TWorkbookReader {
public:
  explicit TXlsWorkbookReader(const QString& FileName);

  void ReadSheet(int Index, const TRowFn& Row) override;
  using TWorkbookReader::ReadSheet;

private:
  // FreeXL's own message for one of its error codes, in the user's words
  static QString Reason(int Code);
  // Runs Work (which writes records to its argument) apart from this process and returns the
  // records; Fail with the reason the work gave or with the child's end.
  QByteArray Isolated(const std::function<void(QByteArray&)>& Work) const;
  void ListSheets(QByteArray& Out) const;
  void ReadRows(int Index, QByteArray& Out) const;
};
