#pragma once
#include <QString>

// What the list fillers need of a combo box. A data-aware lookup combo keeps key items beside
// its shown items; a plain combo has shown items only; other controls take nothing.
enum class TComboKind { LookupCombo, PlainCombo, Other };

class IComboItems {
public:
  virtual ~IComboItems() = default;
  virtual TComboKind Kind() const = 0;
  virtual void ClearItems() = 0;
  virtual void AppendItem(const QString& display) = 0;
  virtual void AppendKeyItem(const QString& key) = 0;
};
