/*
 * Passes shown items through to the wrapped combo box, and drops every key item it is handed.
 */
#include "widgets/ComboItems.h"

#include <QComboBox>

TComboItems::TComboItems(QComboBox* combo) : FCombo(combo) {}
TComboKind TComboItems::Kind() const { return TComboKind::PlainCombo; }
void TComboItems::ClearItems() { FCombo->clear(); }
void TComboItems::AppendItem(const QString& display) { FCombo->addItem(display); }
void TComboItems::AppendKeyItem(const QString&) {}
