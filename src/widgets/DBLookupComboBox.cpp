/*
 * Implements the lookup combo. The items are display texts read from the list data set, and
 * KeyItems holds the key text at the same position. The field link follows the bound field and
 * calls Refresh, which selects the item whose key equals the field's text. TListLink follows the
 * list data set and rebuilds the items. Only Choose writes the key back. Items and the selection
 * are changed with signals blocked, so refilling the list emits no index-change signals.
 */
#include "widgets/DBLookupComboBox.h"

// Follows the list data set: its rows are the combo's items.
class TDBLookupComboBox::TListLink : public IDataSetObserver {
public:
  TListLink(TDBLookupComboBox* owner, TDataSet* dataSet) : FOwner(owner), FDataSet(dataSet) {
    if (FDataSet) FDataSet->AddObserver(this);
  }
  ~TListLink() override {
    if (FDataSet) FDataSet->RemoveObserver(this);
  }
  void DataSetChanged(TDataSet*, TDataEvent event, int) override {
    // Scroll and state events are skipped. Every other event clears and rereads the whole list.
    if (event != TDataEvent::deScrolled && event != TDataEvent::deStateChanged) FOwner->RebuildList();
  }

private:
  TDBLookupComboBox* FOwner;
  TDataSet* FDataSet;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent), FLink([this] { Refresh(); }) {
  setEditable(false);
  connect(this, &QComboBox::activated, this, &TDBLookupComboBox::Choose);
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

void TDBLookupComboBox::Bind(TDataSource* source, const QString& fieldName) { FLink.Bind(source, fieldName); }
TFieldDataLink& TDBLookupComboBox::Link() { return FLink; }

void TDBLookupComboBox::SetListSource(TDataSource* listSource, const QString& keyField, const QString& listField) {
  // The old observer is destroyed first, so it stops watching the previous data set before the
  // fields change.
  FList.reset();
  FListSource = listSource;
  FKeyField = keyField;
  FListField = listField;
  // A source without a data set leaves FList empty, and RebuildList then returns at once, keeping
  // the current items.
  if (listSource && listSource->DataSet) FList = std::make_unique<TListLink>(this, listSource->DataSet);
  RebuildList();
}

void TDBLookupComboBox::RebuildList() {
  if (!FListSource || !FListSource->DataSet) return;
  TDataSet* ds = FListSource->DataSet;
  const bool blocked = blockSignals(true);
  clear();
  KeyItems.clear();
  if (ds->Active()) {
    const int k = ds->FieldIndex(FKeyField);
    const int l = ds->FieldIndex(FListField);
    // If either field name is absent from the data set, the combo is left with no items.
    if (k >= 0 && l >= 0)
      for (int r = 0; r < ds->RecordCount(); ++r) {
        addItem(TField::ToText(ds->RowValue(r, l), ds->FieldDef(l).Type));
        KeyItems << TField::ToText(ds->RowValue(r, k), ds->FieldDef(k).Type);
      }
  }
  blockSignals(blocked);
  // Refresh runs after the rebuild so the selection follows the bound field's key in the new item
  // order.
  Refresh();
}

QString TDBLookupComboBox::CurrentKey() const { return currentIndex() < 0 ? QString() : KeyItems.value(currentIndex()); }

void TDBLookupComboBox::Choose(int index) {
  // KeyItems can be shorter than the items when AppendItem was called without a matching
  // AppendKeyItem. An index without a key stores nothing.
  if (index < 0 || index >= count() || index >= KeyItems.size()) return;
  const QString key = KeyItems[index];
  const bool blocked = blockSignals(true);
  setCurrentIndex(index);
  blockSignals(blocked);
  // The key text is stored, not the display text. The link does not refresh this combo while it
  // stores.
  FLink.Store(key);
  // Locate moves the list cursor. TListLink ignores scroll events, so moving the cursor does not
  // rebuild the items.
  if (SyncListCursor && FListSource && FListSource->DataSet && FListSource->DataSet->Active())
    FListSource->DataSet->Locate(FKeyField, key);
  emit ValueChanged();
}

TComboKind TDBLookupComboBox::Kind() const { return TComboKind::LookupCombo; }

void TDBLookupComboBox::ClearItems() {
  const bool blocked = blockSignals(true);
  clear();
  KeyItems.clear();
  blockSignals(blocked);
}

void TDBLookupComboBox::AppendItem(const QString& display) {
  const bool blocked = blockSignals(true);
  addItem(display);
  blockSignals(blocked);
  Refresh();
}

void TDBLookupComboBox::AppendKeyItem(const QString& key) {
  KeyItems << key;
  Refresh();
}

void TDBLookupComboBox::Refresh() {
  int i = -1;
  // An unbound, closed or empty link, or a null value, leaves the index at -1, which selects
  // nothing.
  if (FLink.FieldIndex() >= 0 && !FLink.Value().isNull()) {
    i = int(KeyItems.indexOf(FLink.Text()));
    // A key found beyond the shown items counts as no match. For example, with 3 keys and 2 items,
    // a key at position 2 gives -1.
    if (i >= count()) i = -1;
  }
  const bool blocked = blockSignals(true);
  setCurrentIndex(i);
  blockSignals(blocked);
}
