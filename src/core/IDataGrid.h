#pragma once
#include <QString>

// What the list fillers need of a data-aware grid: the pick list (shown texts) and key list
// (stored values) of a column, kept aligned item for item.
class IDataGrid {
public:
  virtual ~IDataGrid() = default;
  virtual int ColumnCount() const = 0;
  virtual void ClearColumnLists(int column) = 0;
  virtual void AppendPickItem(int column, const QString& display) = 0;
  virtual void AppendKeyItem(int column, const QString& key) = 0;
  virtual void SetColumnLeftAligned(int column) = 0;
};
