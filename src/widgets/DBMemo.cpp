/*
 * Keeps a plain-text editor and a field in step both ways: each edit stores the whole text into
 * the current row, and data set changes rewrite the editor through Refresh.
 */
#include "widgets/DBMemo.h"

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), FLink([this] { Refresh(); }) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!FRefreshing && toPlainText() != FLink.Text()) FLink.Store(toPlainText());
  });
}

void TDBMemo::Bind(TDataSource* source, const QString& fieldName) { FLink.Bind(source, fieldName); }
TFieldDataLink& TDBMemo::Link() { return FLink; }

void TDBMemo::Refresh() {
  // FRefreshing stops the textChanged handler from storing the text that setPlainText is putting
  // in.
  FRefreshing = true;
  const QString text = FLink.Text();
  if (text != toPlainText()) setPlainText(text);
  FRefreshing = false;
}
