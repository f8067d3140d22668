#pragma once
#include <QByteArray>
#include <QString>

// Text encodings the program meets in files from Windows machines.
namespace TextCodec {

// Structural UTF-8 check: lead bytes and continuation bytes only. Overlong forms and encoded
// surrogates pass, as the imports have always accepted them.
bool IsValidUTF8(const QByteArray& bytes, qsizetype start, qsizetype count);

QString DecodeGbk(const QByteArray& bytes);
QByteArray EncodeGbk(const QString& text);

} // namespace TextCodec
