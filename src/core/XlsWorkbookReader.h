#pragma once
#include "core/WorkbookReader.h"

// A legacy Excel workbook (.xls, BIFF) through FreeXL.
class TXlsWorkbookReader : public TWorkbookReader {
public:
  explicit TXlsWorkbookReader(const QString& FileName);
  ~TXlsWorkbookReader() override;

  void ReadSheet(int Index, const TRowFn& Row) override;
  using TWorkbookReader::ReadSheet;

private:
  // FreeXL's own message for one of its error codes, in the user's words
  static QString Reason(int Code);
  const void* FHandle = nullptr;
};
