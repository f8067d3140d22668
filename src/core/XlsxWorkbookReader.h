#pragma once
#include "core/WorkbookReader.h"

#include <QHash>
#include <memory>
#include <vector>

class TZipArchive;
class QXmlStreamReader;

// An Office Open XML workbook (.xlsx, .xlsm): the zip container through minizip, its parts through
// Qt's XML stream reader. The sheet is parsed as it is unpacked, never held whole; shared strings
// and number formats are loaded once, when the first sheet is read.
class TXlsxWorkbookReader : public TWorkbookReader {
public:
  // Bounds on what one part may unpack to: far above what a sheet of Excel's 1,048,576 rows of
  // payroll columns needs, far below what would take minutes or the machine's memory.
  static constexpr qint64 kMaxSheetBytes = qint64(1) << 30;
  static constexpr qint64 kMaxSharedStringBytes = qint64(512) << 20;
  static constexpr qint64 kMaxPartBytes = qint64(64) << 20;
  static constexpr qint64 kMaxSharedChars = qint64(64) << 20;

  explicit TXlsxWorkbookReader(const QString& FileName);
  // Reads the package from Device (kept by the caller); FileName only names it in messages.
  TXlsxWorkbookReader(const QString& FileName, QIODevice* Device);
  ~TXlsxWorkbookReader() override;

  void ReadSheet(int Index, const TRowFn& Row) override;
  using TWorkbookReader::ReadSheet;

private:
  enum class TCellKind : quint8 { Number, Date, Time };
  struct TRel {
    QString Type;
    QString Target;
  };
  void OpenPackage();
  // Parses the part at Path (a zip entry name) with Handle called at every token; false when
  // the package has no such part. Bounds, XML errors and nesting are checked here.
  bool ParsePart(const QString& Path, qint64 Limit, const std::function<void(QXmlStreamReader&)>& Handle);
  QHash<QString, TRel> ReadRels(const QString& PartPath);
  void LoadSharedStrings();
  void LoadStyles();
  TCellKind KindOfStyle(int Style) const;
  QString CellValue(const QString& Type, int Style, const QString& Raw, int Row, int Col) const;

  std::unique_ptr<TZipArchive> FZip;
  QString FSharedStringsPath;
  QString FStylesPath;
  std::vector<QString> FSheetPaths;
  bool FDate1904 = false;
  bool FSharedLoaded = false;
  std::vector<QString> FSharedStrings;
  std::vector<TCellKind> FStyleKinds;
};
