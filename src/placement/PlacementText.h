#pragma once
#include <QString>

// Texts the placement operations share: the number formats of the staff table and the captions
// the import confirmation repeats.
class TPlacementText {
public:
  // General format with up to 15 significant digits, "." and no grouping: 3200, 3412.5.
  static QString GeneralFloat(double value);
  // Fixed notation with exactly two decimals, "." and no grouping: 3412.50.
  static QString Fixed2(double value);
  // "岗位优先" for 0, "部门优先" for 1, empty otherwise.
  static QString MatchModeText(int mode);
  static QString AppendCaption();
  static QString AutoMatchCaption();
  static QString PlaceAfterImportCaption();
};
