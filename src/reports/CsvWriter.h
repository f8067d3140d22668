#pragma once
#include <QIODevice>

class IExportSource;

// Comma-separated values as Excel reads them in China: UTF-8 with a byte order mark (without it
// Excel takes the bytes for GBK), CR LF line ends, the titles as the first line.
class TCsvWriter {
public:
  bool Write(const IExportSource& source, QIODevice& device) const; // false when the device fails
};
