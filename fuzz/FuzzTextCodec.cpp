// The encoding detection: IsValidUTF8 over any range of any bytes, and ReadTextFileAuto on a file
// of them. Every strictly valid UTF-8 text must be taken as UTF-8, a byte-order mark is dropped,
// and whatever is not UTF-8 is read as GBK.
#include "FuzzCheck.h"

#include "core/UDMSys.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <unistd.h>

namespace {
bool StrictUtf8(const QByteArray& bytes) {
  QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)d.decode(bytes).operator QString();
  return !d.hasError();
}

QString TempFile() {
  static const QString name = QDir::tempPath() + QStringLiteral("/tavro-fuzz-codec-%1.txt").arg(::getpid());
  return name;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const bool lax = TDMSys::IsValidUTF8(bytes, 0, bytes.size());
  if (StrictUtf8(bytes)) FUZZ_CHECK(lax, QString::fromLatin1(bytes.toHex()));
  // any window, also one reaching past either end, is read within the bytes
  if (size >= 2) {
    const qsizetype start = qsizetype(data[0]) - 8, count = qsizetype(data[1]) * 2 - 16;
    (void)TDMSys::IsValidUTF8(bytes, start, count);
    (void)TextCodec::IsValidUTF8(bytes, start, count);
  }
  const QString gbk = TextCodec::DecodeGbk(bytes);
  (void)TextCodec::EncodeGbk(gbk);

  {
    QFile f(TempFile());
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate), TempFile());
    f.write(bytes);
  }
  const QString text = TDMSys::ReadTextFileAuto(TempFile());
  if (bytes.isEmpty())
    FUZZ_CHECK(text.isEmpty(), QString());
  else if (bytes.size() > 2 && bytes.startsWith("\xEF\xBB\xBF"))
    FUZZ_CHECK(text == QString::fromUtf8(bytes.mid(3)), QString::fromLatin1(bytes.toHex()));
  else if (lax)
    FUZZ_CHECK(text == QString::fromUtf8(bytes), QString::fromLatin1(bytes.toHex()));
  else
    FUZZ_CHECK(text == gbk, QString::fromLatin1(bytes.toHex()));
  return 0;
}
