#include "widgets/DBEdit.h"

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), FLink([this] { Refresh(); }) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    const TFieldType t = FLink.FieldType();
    if (t == TFieldType::ftString || t == TFieldType::ftUnknown)
      FLink.Store(text);
    else
      FPending = true;
  });
  connect(this, &QLineEdit::editingFinished, this, [this] {
    if (FPending) UpdateRecord();
  });
}

void TDBEdit::Bind(TDataSource* source, const QString& fieldName) { FLink.Bind(source, fieldName); }
TFieldDataLink& TDBEdit::Link() { return FLink; }

void TDBEdit::UpdateRecord() {
  FPending = false;
  if (FLink.FieldIndex() < 0 || text() == FLink.Text()) return;
  FLink.Store(text());
}

// Text typed into a number or date field waits for the edit to be left. Meanwhile another
// control may store its own field of the same row, which refreshes every control bound to it:
// the typed text stays as long as the row is still being edited, is the same row, and this
// field's stored value has not changed under it.
bool TDBEdit::KeepsTypedText() const {
  const TDataSet* ds = FLink.DataSet();
  if (!FPending || !ds) return false;
  const bool editing = ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert;
  return editing && ds->RecNo() == FShownRow && FLink.Text() == FShownText;
}

void TDBEdit::Refresh() {
  if (KeepsTypedText()) return;
  FRefreshing = true;
  FPending = false;
  FShownText = FLink.Text();
  FShownRow = FLink.DataSet() ? FLink.DataSet()->RecNo() : -1;
  setText(FShownText);
  FRefreshing = false;
}
