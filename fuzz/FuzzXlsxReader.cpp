// The .xlsx reader on hostile packages. The first byte chooses the form: even, the rest is the
// file as it stands (the zip container itself is attacked); odd, the rest is taken apart into
// the sheet, the shared strings, the styles and the workbook part, packed into a sound zip, so
// the XML readers behind the container get the mutations. Any refusal must be EInOutError.
#include "FuzzInput.h"
#include "WorkbookRowCheck.h"

#include "core/XlsxWorkbookReader.h"

#include <QBuffer>
#include "StoredZip.h"

namespace {
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QByteArray Package(TFuzzInput& in) {
  const QByteArray sheet = in.Bytes(60000), shared = in.Bytes(20000), styles = in.Bytes(20000), book = in.Bytes(4000);
  const QList<QPair<QString, QByteArray>> parts = {
      {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", book.isEmpty() ? "<workbook xmlns:r=\"" + kRel + "\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>" : book},
      {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                     "<Relationship Id=\"rId2\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                                     "<Relationship Id=\"rId3\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", sheet},
      {"xl/sharedStrings.xml", shared},
      {"xl/styles.xml", styles},
  };
  return StoredZip(parts);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // QBuffer warns on every broken read; the warnings are no finding
  static const bool quiet = (qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}), true);
  (void)quiet;
  TFuzzInput in(data, size);
  QByteArray bytes = (in.Byte() & 1) ? Package(in) : in.Rest();
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  CheckWorkbookReading([&] { return std::unique_ptr<TWorkbookReader>(std::make_unique<TXlsxWorkbookReader>(QStringLiteral("fuzz.xlsx"), &device)); }, QStringLiteral("无法读取工作簿 fuzz.xlsx："));
  return 0;
}
