#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Takes a fuzzer's bytes apart into the small decisions and texts a target needs; once the bytes
// run out every answer is zero or empty, so any input is a valid one.
class TFuzzInput {
public:
  TFuzzInput(const uint8_t* data, size_t size);

  bool Empty() const;
  uint8_t Byte();
  int Int(int lo, int hi);             // lo..hi from one byte
  QByteArray Bytes(int max);           // up to max bytes, cut at the next 0x1E (which is dropped)
  QString Text(int maxBytes);          // Bytes read as UTF-8 (invalid sequences become U+FFFD)
  QByteArray Rest();

private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};
