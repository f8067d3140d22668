#pragma once
#include <QByteArray>
#include <QIODevice>

// Collects the small pieces a text writer produces and hands them to the device in large blocks;
// remembers a failed write so the writer checks once, at the end.
class TBufferedOutput {
public:
  explicit TBufferedOutput(QIODevice& device);

  void Write(const QByteArray& bytes);
  void Write(const char* data, qsizetype size);
  bool Finish(); // true when every byte reached the device

private:
  void Flush();

  QIODevice& FDevice;
  QByteArray FBuffer;
  bool FOk = true;
};
