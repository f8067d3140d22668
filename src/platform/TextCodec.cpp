#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextCodec {

bool IsValidUTF8(const QByteArray& bytes, qsizetype start, qsizetype count) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype end = qMin(start + count, bytes.size());
  qsizetype i = qMax<qsizetype>(start, 0);
  while (i < end) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int n;
    if ((c & 0xE0) == 0xC0) n = 1;
    else if ((c & 0xF0) == 0xE0) n = 2;
    else if ((c & 0xF8) == 0xF0) n = 3;
    else return false;
    if (i + n >= end) return false; // a sequence cut off at the end of the data
    for (int k = 1; k <= n; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

QString DecodeGbk(const QByteArray& bytes) {
  // GB18030 is a superset of GBK (code page 936) and decodes every GBK file identically.
  QStringDecoder dec("GB18030");
  if (!dec.isValid()) dec = QStringDecoder("GBK");
  return dec.decode(bytes);
}

QByteArray EncodeGbk(const QString& text) {
  QStringEncoder enc("GBK");
  if (!enc.isValid()) enc = QStringEncoder("GB18030");
  return enc.encode(text);
}

} // namespace TextCodec
