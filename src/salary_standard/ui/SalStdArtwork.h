#pragma once
#include <QPixmap>
#include <QStringList>

// The example of a salary standard CSV file that the import dialog shows, drawn by the program
// itself.
class TSalStdArtwork {
public:
  // A text editor showing the example file: the header line and one line per grade from 46 on.
  static QPixmap CsvExample(const QSize& size);
  // The lines of that example file, as the picture shows them.
  static QStringList CsvExampleLines();
};
