#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;

// A workbook the user picked for an import (.xlsx or legacy .xls), read sheet by sheet as rows of
// cell texts. Rows and columns are the sheet's own: Row is 1 for the sheet's first row, Cells[0]
// is column A. Only rows holding something are handed out, in ascending order; a consumer that
// needs the gaps sees them in the row numbers. Cells are their values, as the user sees them
// without the display format: numbers as plain decimals (53620, not 53,620.00), text unchanged
// (000123 stays), dates as yyyy-MM-dd, formulas by their stored result, booleans TRUE/FALSE.
//
// A broken, encrypted or foreign file, or one beyond the bounds below, raises EInOutError with a
// message that names the file and the reason.
class TWorkbookReader {
public:
  using TRowFn = std::function<void(int Row, const QStringList& Cells)>;

  // Excel's own bounds for one sheet and one cell.
  static constexpr int kMaxRows = 1048576;
  static constexpr int kMaxCols = 16384;
  static constexpr int kMaxCellChars = 32767;

  virtual ~TWorkbookReader();

  // A workbook by its first bytes: an Office Open XML package or an Office compound file.
  static bool LooksLikeWorkbook(const QByteArray& Head);
  // .xlsx, .xlsm or .xls: the user means a workbook, whatever the bytes turn out to be.
  static bool HasWorkbookExtension(const QString& FileName);
  // Whether the file should be read as a workbook (its first bytes, else its extension).
  static bool IsWorkbookFile(const QString& FileName);
  // Opens the workbook of the right kind; EInOutError when it is none or cannot be read.
  static std::unique_ptr<TWorkbookReader> Open(const QString& FileName);
  // The sheet names of a workbook file, in the workbook's order.
  static QStringList SheetNamesOf(const QString& FileName);
  // For a file dialog's sheet list: the sheets of a workbook, none for a text file or for a
  // workbook that cannot be read (logged; the import that follows says why to the user).
  static QStringList SheetChoices(const QString& FileName);

  QStringList SheetNames() const;
  // The sheet called Name (case as Excel compares names: without regard to case), the first
  // sheet when Name is empty; EInOutError naming the file and the sheet when there is none.
  int SheetIndex(const QString& Name) const;
  // Hands out the rows of a sheet in order; EInOutError when the sheet cannot be read.
  virtual void ReadSheet(int Index, const TRowFn& Row) = 0;
  // ReadSheet on the sheet SheetIndex(Name) picks.
  void ReadSheet(const QString& Name, const TRowFn& Row);

  // A number as the cell holds it: integral without a decimal point, else the shortest decimal
  // that reads back as the same double, never with an exponent.
  static QString NumberText(double Value);
  // An Excel date serial as yyyy-MM-dd (1900 system with its phantom 29 February, or 1904);
  // empty when the serial is no date Excel can show.
  static QString SerialDateText(double Serial, bool Date1904);

protected:
  explicit TWorkbookReader(const QString& FileName);
  // EInOutError "无法读取工作簿 <file>：<reason>".
  [[noreturn]] void Fail(const QString& Reason) const;
  QString FFileName;
  QStringList FSheetNames;
};
