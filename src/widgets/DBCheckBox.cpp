/*
 * Ties a check box to a field. A user click stores ValueChecked or ValueUnchecked, and each
 * refresh of the link sets the tick from the stored value.
 */
#include "widgets/DBCheckBox.h"

TDBCheckBox::TDBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), FLink([this] { Refresh(); }) {
  connect(this, &QCheckBox::clicked, this, [this](bool checked) { FLink.Store(checked ? ValueChecked : ValueUnchecked); });
}

void TDBCheckBox::Bind(TDataSource* source, const QString& fieldName) { FLink.Bind(source, fieldName); }
TFieldDataLink& TDBCheckBox::Link() { return FLink; }

void TDBCheckBox::Refresh() {
  const QVariant v = FLink.Value();
  bool on = false;
  if (!v.isNull()) {
    const QString text = FLink.Text();
    // A null value leaves the box unticked. Otherwise the box is ticked when the text equals
    // ValueChecked or when the field reads as true.
    on = text == ValueChecked || TField::ToBoolean(v, FLink.FieldType(), FLink.FieldName());
  }
  const bool blocked = blockSignals(true);
  setChecked(on);
  blockSignals(blocked);
}
