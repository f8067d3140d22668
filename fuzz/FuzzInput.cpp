/*
 * Implements the byte reader declared in its header: FPos walks FData forward, and each reader
 * returns zero or empty once it reaches FSize.
 */
#include "FuzzInput.h"

TFuzzInput::TFuzzInput(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

bool TFuzzInput::Empty() const { return FPos >= FSize; }

uint8_t TFuzzInput::Byte() { return FPos < FSize ? FData[FPos++] : 0; }

// Byte 13 with Int(0, 4) gives 0 + 13 % 5 = 3; past the end Byte is 0, so the answer is lo.
int TFuzzInput::Int(int lo, int hi) { return lo + Byte() % (hi - lo + 1); }

QByteArray TFuzzInput::Bytes(int max) {
  QByteArray out;
  while (FPos < FSize && out.size() < max) {
    const uint8_t b = FData[FPos++];
    if (b == 0x1E) break;
    out.append(char(b));
  }
  return out;
}

QString TFuzzInput::Text(int maxBytes) { return QString::fromUtf8(Bytes(maxBytes)); }

QByteArray TFuzzInput::Rest() {
  const QByteArray out(reinterpret_cast<const char*>(FData + FPos), qsizetype(FSize - FPos));
  FPos = FSize;
  return out;
}
