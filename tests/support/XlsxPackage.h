#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A small .xlsx laid out as Excel writes it, part by part, so a test can show each thing the
// reader must cope with (shared and inline strings, number formats, formulas, a broken part).
class TXlsxPackage {
public:
  // A sheet with the content of its <sheetData> (rows and cells as XML) and what follows it.
  void AddSheet(const QString& name, const QString& sheetData, const QString& after = QString());
  void SetSharedStrings(const QStringList& strings);
  // The styles part from its <numFmts> and <cellXfs> (no styles part when never set).
  void SetStyles(const QString& numFmtsAndCellXfs);
  void SetDate1904();
  // A part as given, in place of the one the package would have (an empty text leaves it out).
  void SetPart(const QString& path, const QByteArray& bytes);
  // false when the zip cannot be written
  bool Write(const QString& file) const;

private:
  QList<QPair<QString, QString>> FSheets; // name, the sheet part
  QStringList FShared;
  bool FHasShared = false;
  QString FStyles;
  bool FHasStyles = false;
  bool FDate1904 = false;
  QList<QPair<QString, QByteArray>> FOverrides;
};
