#pragma once
#include "core/IComboItems.h"

class QComboBox;

// A plain combo box as the data module's list fillers see it: shown items only, no keys.
class TComboItems : public IComboItems {
public:
  explicit TComboItems(QComboBox* combo);
  TComboKind Kind() const override;
  void ClearItems() override;
  void AppendItem(const QString& display) override;
  void AppendKeyItem(const QString& key) override;

private:
  QComboBox* FCombo;
};
