#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>

// The salary standard windows' pictures, drawn by the program itself: the toolbar images and the
// example of a salary standard CSV file that the import dialog shows.
class TSalStdArtwork {
public:
  // A toolbar image by its name: "calculator", "table_import", "chart_curve", "disk", "door_in";
  // an empty icon for any other name.
  static QIcon ToolIcon(const QString& name);
  static QPixmap ToolPixmap(const QString& name, int size);
  // A text editor showing the example file: the header line and one line per grade from 46 on.
  static QPixmap CsvExample(const QSize& size);
  // The lines of that example file, as the picture shows them.
  static QStringList CsvExampleLines();
};
