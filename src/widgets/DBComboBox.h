#pragma once
#include "core/IComboItems.h"
#include "widgets/FieldDataLink.h"

#include <QComboBox>
#include <QStringList>

// A drop-down list bound to a field. With key items, choosing the n-th item stores the n-th key
// and a stored key shows its item; without them the item's text is stored. The data module fills
// it through IComboItems as a combo with key items.
class TDBComboBox : public QComboBox, public IComboItems {
  Q_OBJECT
public:
  explicit TDBComboBox(QWidget* parent = nullptr);
  void Bind(TDataSource* source, const QString& fieldName);
  TFieldDataLink& Link();

  void SetItems(const QStringList& items, const QStringList& keys = QStringList());
  QStringList KeyItems;
  QString CurrentKey() const; // the key (or text) of the shown item; empty when none
  // Chooses an item as the user does: stores it and tells ValueChanged.
  void Choose(int index);

  TComboKind Kind() const override;
  void ClearItems() override;
  void AppendItem(const QString& display) override;
  void AppendKeyItem(const QString& key) override;

signals:
  void ValueChanged();

private:
  void Refresh();
  TFieldDataLink FLink;
};
