#pragma once
#include "core/DataSet.h"

// Keeps a data set's bound controls still while an operation walks or rewrites its rows, and
// re-attaches them however the operation ends (they then show the final state once).
class TControlsDetached {
public:
  explicit TControlsDetached(TDataSet& ds) : FDs(ds) { FDs.DisableControls(); }
  ~TControlsDetached() { FDs.EnableControls(); }
  TControlsDetached(const TControlsDetached&) = delete;
  TControlsDetached& operator=(const TControlsDetached&) = delete;

private:
  TDataSet& FDs;
};
