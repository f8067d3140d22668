#pragma once
#include <QIODevice>

class IExportSource;

// A word-processor document holding the grid as one table. The text is plain ASCII: other
// characters go out as \u escapes so any reader shows Chinese whatever its code page.
class TRtfWriter {
public:
  bool Write(const IExportSource& source, QIODevice& device) const; // false when the device fails
};
