#pragma once
#include "core/IExportSource.h"

// What the grid export needs of a data grid beyond its columns and texts: the input focus and
// the selected-rows list, which the export fills with every row while it runs and leaves empty.
class IExportGrid : public IExportSource {
public:
  virtual void SetFocus() = 0;
  virtual void SelectAllRows() = 0;
  virtual void ClearSelectedRows() = 0;
};
