/*
 * Gathers writes in memory and passes them to the device in blocks of about 256 KiB.
 */
#include "reports/BufferedOutput.h"

namespace {
constexpr qsizetype FlushSize = 256 * 1024;
}

TBufferedOutput::TBufferedOutput(QIODevice& device) : FDevice(device) { FBuffer.reserve(FlushSize + 4096); }

void TBufferedOutput::Write(const QByteArray& bytes) { Write(bytes.constData(), bytes.size()); }

void TBufferedOutput::Write(const char* data, qsizetype size) {
  FBuffer.append(data, size);
  if (FBuffer.size() >= FlushSize) Flush();
}

bool TBufferedOutput::Finish() {
  Flush();
  return FOk;
}

void TBufferedOutput::Flush() {
  if (FBuffer.isEmpty()) return;
  // After the first failed write, later blocks are discarded rather than written, so FOk stays
  // false.
  if (FOk && FDevice.write(FBuffer) != FBuffer.size()) FOk = false;
  FBuffer.clear();
}
