#pragma once
#include "widgets/FieldDataLink.h"

#include <QLineEdit>

// A line edit bound to a field of the current row. Text fields take every keystroke at once (the
// row enters edit mode as the user types, so a save button sees what is typed); other kinds are
// stored when editing finishes, so a half-typed number is not refused keystroke by keystroke.
class TDBEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TDBEdit(QWidget* parent = nullptr);
  void Bind(TDataSource* source, const QString& fieldName);
  TFieldDataLink& Link();
  void UpdateRecord(); // stores the shown text now

private:
  void Refresh();
  bool KeepsTypedText() const;
  TFieldDataLink FLink;
  bool FRefreshing = false;
  bool FPending = false; // typed into a field that is stored when the edit is left
  QString FShownText;    // the stored text last shown, and its row
  int FShownRow = -1;
};
