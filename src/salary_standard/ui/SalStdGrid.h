#pragma once
#include "widgets/StringGrid.h"

// The salary standard's string grid: a string grid that can hand over the amount still open in
// its cell editor, so a toolbar button that takes no focus saves what the user sees.
class TSalStdGrid : public TStringGrid {
  Q_OBJECT
public:
  explicit TSalStdGrid(QWidget* parent = nullptr);
  // Stores the text of an open cell editor into its cell and closes the editor.
  void PostEditor();
};
