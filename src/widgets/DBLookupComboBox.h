#pragma once
#include "core/IComboItems.h"
#include "widgets/FieldDataLink.h"

#include <QComboBox>
#include <QStringList>
#include <memory>

// A lookup combo bound to a field: it lists the rows of a list data source (ListField shown,
// KeyField stored), or items with keys filled through IComboItems. The stored key shows its text.
// With SyncListCursor, choosing an item also moves the list data set to that row, so that data
// sets hanging off it (the industries of a classification) follow.
class TDBLookupComboBox : public QComboBox, public IComboItems {
  Q_OBJECT
public:
  explicit TDBLookupComboBox(QWidget* parent = nullptr);
  ~TDBLookupComboBox() override;
  void Bind(TDataSource* source, const QString& fieldName);
  void SetListSource(TDataSource* listSource, const QString& keyField, const QString& listField);
  TFieldDataLink& Link();

  bool SyncListCursor = false;
  QStringList KeyItems;
  QString CurrentKey() const;
  void Choose(int index); // as the user chooses: stores the key and tells ValueChanged
  void RebuildList();     // re-reads the list data source

  TComboKind Kind() const override;
  void ClearItems() override;
  void AppendItem(const QString& display) override;
  void AppendKeyItem(const QString& key) override;

signals:
  void ValueChanged();

private:
  class TListLink;
  void Refresh();
  TFieldDataLink FLink;
  std::unique_ptr<TListLink> FList;
  TDataSource* FListSource = nullptr;
  QString FKeyField;
  QString FListField;
};
