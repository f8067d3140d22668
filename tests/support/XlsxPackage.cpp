/*
 * Builds a minimal .xlsx: the setters only record sheets, shared strings, styles, the 1904 flag
 * and replacement parts, and Write assembles every part from them and zips the result with
 * StoredZip. Sheets are numbered in the order they were added, the first being sheet1.xml with
 * rId1. The shared strings and styles parts, and their relationships, are written only when their
 * setter was called. Replacement parts are applied last, in the order given, so a later SetPart
 * for the same path wins and an empty one removes even a generated part.
 */
#include "XlsxPackage.h"

#include <QMap>
#include "StoredZip.h"

#include <QFile>

namespace {
// Escapes the characters that would break markup, for sheet names in attributes and shared strings
// in element text.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }
} // namespace

// sheetData and after go in as raw XML, unescaped, so a test can place any cells or deliberately
// broken markup.
void TXlsxPackage::AddSheet(const QString& name, const QString& sheetData, const QString& after) {
  FSheets.append({name, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                        "<sheetData>" +
                            sheetData + "</sheetData>" + after + "</worksheet>"});
}

void TXlsxPackage::SetSharedStrings(const QStringList& strings) {
  FShared = strings;
  FHasShared = true;
}

void TXlsxPackage::SetStyles(const QString& numFmtsAndCellXfs) {
  FStyles = numFmtsAndCellXfs;
  FHasStyles = true;
}

void TXlsxPackage::SetDate1904() { FDate1904 = true; }

void TXlsxPackage::SetPart(const QString& path, const QByteArray& bytes) { FOverrides.append({path, bytes}); }

bool TXlsxPackage::Write(const QString& file) const {
  const QString ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  const QString rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // QMap keeps parts sorted by path, so the zip order follows names, not insertion:
  // "[Content_Types].xml" comes first, then "_rels/.rels", then the "xl/" parts, because '[' sorts
  // before '_', which sorts before 'x'.
  QMap<QString, QByteArray> parts;
  QString types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
  parts["[Content_Types].xml"] = types.toUtf8();
  parts["_rels/.rels"] = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" Type=\"" +
                          rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
                             .toUtf8();
  QString book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns + " xmlns:r=\"" + rel + "\">";
  if (FDate1904) book += "<workbookPr date1904=\"1\"/>";
  book += "<sheets>";
  QString rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (int i = 0; i < FSheets.size(); ++i) {
    // Sheets take rId1, rId2, and so on, while shared strings and styles use rIdS and rIdT, so
    // those ids can never collide with a sheet's.
    const QString id = "rId" + QString::number(i + 1);
    book += "<sheet name=\"" + Escaped(FSheets[i].first) + "\" sheetId=\"" + QString::number(i + 1) + "\" r:id=\"" + id + "\"/>";
    rels += "<Relationship Id=\"" + id + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + QString::number(i + 1) + ".xml\"/>";
    parts["xl/worksheets/sheet" + QString::number(i + 1) + ".xml"] = FSheets[i].second.toUtf8();
  }
  book += "</sheets></workbook>";
  if (FHasShared) {
    rels += "<Relationship Id=\"rIdS\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    // count is the number of strings given, duplicates included.
    QString sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + " count=\"" + QString::number(FShared.size()) + "\">";
    // xml:space="preserve" keeps leading and trailing spaces of each string as given.
    for (const QString& s : FShared) sst += "<si><t xml:space=\"preserve\">" + Escaped(s) + "</t></si>";
    parts["xl/sharedStrings.xml"] = (sst + "</sst>").toUtf8();
  }
  if (FHasStyles) {
    rels += "<Relationship Id=\"rIdT\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
    parts["xl/styles.xml"] = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet " + ns + ">" + FStyles + "</styleSheet>").toUtf8();
  }
  parts["xl/workbook.xml"] = book.toUtf8();
  parts["xl/_rels/workbook.xml.rels"] = (rels + "</Relationships>").toUtf8();
  // Overrides are applied after every generated part exists, so they can replace any of them;
  // empty bytes remove the path.
  for (const auto& o : FOverrides) {
    if (o.second.isEmpty())
      parts.remove(o.first);
    else
      parts[o.first] = o.second;
  }

  QList<QPair<QString, QByteArray>> entries;
  for (auto it = parts.cbegin(); it != parts.cend(); ++it) entries.append({it.key(), it.value()});
  QFile out(file);
  const QByteArray zip = StoredZip(entries);
  // Returns false when the file cannot be opened or fewer bytes are written than the zip holds.
  return out.open(QIODevice::WriteOnly) && out.write(zip) == zip.size();
}
