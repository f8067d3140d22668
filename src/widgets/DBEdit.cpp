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

void TDBEdit::Refresh() {
  FRefreshing = true;
  FPending = false;
  setText(FLink.Text());
  FRefreshing = false;
}
