#pragma once
#include <QPixmap>

// The placement windows' pictures, drawn by the program itself: the import wizard's side image
// with its steps, and the sample sheet of a staff salary file.
class TPlacementArt {
public:
  // The side image (150 × Height) with the five working steps, the current one highlighted.
  static QPixmap WizardSide(int currentStep, int height);
  // A title row, then one row per employee: serial number, department, name, position, salary,
  // with the row and column numbers the column page asks for.
  static QPixmap CsvSample();
};
