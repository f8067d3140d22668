#pragma once
#include <QIODevice>

class IExportSource;

// Tab-separated text, UTF-8 with a byte order mark and CR LF, titles first. A cell's own tabs and
// line breaks become spaces so every grid row stays one line.
class TTextWriter {
public:
  bool Write(const IExportSource& source, QIODevice& device) const; // false when the device fails
};
