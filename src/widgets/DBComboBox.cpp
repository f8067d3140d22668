/*
 * Binds a drop-down to a field and maps between shown items and stored values by position. The
 * user's picks arrive through activated and go to Choose, which stores the value. Filling the
 * lists and each link refresh run Refresh, which reselects the item matching the stored value with
 * signals blocked, so no ValueChanged is sent.
 */
#include "widgets/DBComboBox.h"

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent), FLink([this] { Refresh(); }) {
  setEditable(false);
  connect(this, &QComboBox::activated, this, &TDBComboBox::Choose);
}

void TDBComboBox::Bind(TDataSource* source, const QString& fieldName) { FLink.Bind(source, fieldName); }
TFieldDataLink& TDBComboBox::Link() { return FLink; }

void TDBComboBox::SetItems(const QStringList& items, const QStringList& keys) {
  const bool blocked = blockSignals(true);
  clear();
  addItems(items);
  KeyItems = keys;
  blockSignals(blocked);
  Refresh();
}

QString TDBComboBox::CurrentKey() const {
  const int i = currentIndex();
  if (i < 0) return QString();
  return KeyItems.isEmpty() ? itemText(i) : KeyItems.value(i);
}

void TDBComboBox::Choose(int index) {
  if (index < 0 || index >= count()) return;
  const bool blocked = blockSignals(true);
  setCurrentIndex(index);
  blockSignals(blocked);
  // When there are fewer keys than items, KeyItems.value returns an empty string for the missing
  // position, and that empty string is stored.
  FLink.Store(KeyItems.isEmpty() ? itemText(index) : KeyItems.value(index));
  emit ValueChanged();
}

TComboKind TDBComboBox::Kind() const { return TComboKind::LookupCombo; }

void TDBComboBox::ClearItems() {
  const bool blocked = blockSignals(true);
  clear();
  KeyItems.clear();
  blockSignals(blocked);
}

void TDBComboBox::AppendItem(const QString& display) {
  const bool blocked = blockSignals(true);
  addItem(display);
  blockSignals(blocked);
  Refresh();
}

void TDBComboBox::AppendKeyItem(const QString& key) {
  KeyItems << key;
  Refresh();
}

void TDBComboBox::Refresh() {
  int i = -1;
  if (FLink.FieldIndex() >= 0 && !FLink.Value().isNull()) {
    const QString text = FLink.Text();
    i = KeyItems.isEmpty() ? findText(text) : int(KeyItems.indexOf(text));
    // Keys can outnumber items while the two lists are filled separately. For example, with keys
    // a,b,c, items x,y and a stored c, the index 2 is past count 2, so nothing is shown.
    if (i >= count()) i = -1;
  }
  const bool blocked = blockSignals(true);
  setCurrentIndex(i);
  blockSignals(blocked);
}
