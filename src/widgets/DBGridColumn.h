#pragma once
#include "core/Field.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TDBGridColumn;

// Called before a typed value is stored in a cell. The handler may change the value, or set
// handled to keep the grid from storing it at all.
using TColumnUpdateData = std::function<void(TDBGridColumn& column, QVariant& value, bool& handled)>;

// One column of a data-aware grid: which field it shows and how. A title written "band|title"
// puts the column under a band shared with its neighbours of the same band. With a key list the
// cell stores the key and shows the pick-list text at the same position.
class TDBGridColumn {
public:
  explicit TDBGridColumn(const QString& fieldName = QString(), const QString& title = QString());

  QString FieldName;
  QString Title;
  Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
  Qt::Alignment TitleAlignment = Qt::AlignCenter;
  bool TitleBold = false;
  int Width = 80;
  bool Visible = true;
  bool ReadOnly = false;
  QString DisplayFormat; // date-time columns: a Qt date-time format, e.g. "yyyy-MM-dd HH:mm:ss"
  TColumnUpdateData OnUpdateData;

  QString Band() const;    // the part before "|", empty for a one-level title
  QString Caption() const; // the part after "|", or the whole title

  const QStringList& PickList() const;
  const QStringList& KeyList() const;
  void SetPickList(const QStringList& items);
  void SetKeyList(const QStringList& keys);
  void AppendPickItem(const QString& display);
  void AppendKeyItem(const QString& key);
  void ClearLists();
  bool HasKeys() const;

  // What the cell shows for a stored value, and what a typed or picked text stores.
  QString DisplayText(const QVariant& stored, TFieldType type) const;
  QVariant StoredValue(const QString& text) const;

private:
  void IndexKeys() const;
  QStringList FPickList;
  QStringList FKeyList;
  mutable QHash<QString, int> FKeyIndex; // key text → position; rebuilt when the lists change
  mutable bool FIndexed = false;
};
