#pragma once
#include <QIcon>
#include <QPixmap>

// The placement windows' pictures, drawn by the program itself: the toolbar icons, the import
// wizard's side image with its steps, and the sample sheet of a staff salary file.
class TPlacementArt {
public:
  enum class TGlyph { Rule, Import, Calculate, Clear, Close, Filter };
  static QIcon Icon(TGlyph glyph);
  static QPixmap Glyph(TGlyph glyph, int size);

  // The side image (150 × Height) with the five working steps, the current one highlighted.
  static QPixmap WizardSide(int currentStep, int height);
  // A title row, then one row per employee: serial number, department, name, position, salary,
  // with the row and column numbers the column page asks for.
  static QPixmap CsvSample();
};
