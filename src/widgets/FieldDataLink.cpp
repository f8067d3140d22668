/*
 * Binds one control to one field of a data set. It observes the data set, calls the control's
 * refresh callback when the current row may look different, and writes values through
 * SetFieldValue. FStoring marks a write in progress, so the events caused by that write do not
 * refresh the control that made it.
 */
#include "widgets/FieldDataLink.h"

TFieldDataLink::TFieldDataLink(std::function<void()> onRefresh) : FOnRefresh(std::move(onRefresh)) {}

TFieldDataLink::~TFieldDataLink() {
  if (FDataSet) FDataSet->RemoveObserver(this);
}

void TFieldDataLink::Bind(TDataSource* source, const QString& fieldName) {
  // The link unregisters from the old data set first, so it never observes two data sets at once.
  if (FDataSet) FDataSet->RemoveObserver(this);
  FSource = source;
  FDataSet = source ? source->DataSet : nullptr;
  FFieldName = fieldName;
  if (FDataSet) FDataSet->AddObserver(this);
  // The control is refreshed at once, so it shows the new field without waiting for an event.
  if (FOnRefresh) FOnRefresh();
}

TDataSource* TFieldDataLink::DataSource() const { return FSource; }
TDataSet* TFieldDataLink::DataSet() const { return FDataSet; }
QString TFieldDataLink::FieldName() const { return FFieldName; }

int TFieldDataLink::FieldIndex() const {
  // Unlike FieldType, a missing current row also gives -1, so Value is null and Store does nothing
  // on an empty data set.
  if (!FDataSet || !FDataSet->Active() || FDataSet->CurrentRow() < 0) return -1;
  return FDataSet->FieldIndex(FFieldName);
}

TFieldType TFieldDataLink::FieldType() const {
  const int f = FDataSet && FDataSet->Active() ? FDataSet->FieldIndex(FFieldName) : -1;
  return f < 0 ? TFieldType::ftUnknown : FDataSet->FieldDef(f).Type;
}

QVariant TFieldDataLink::Value() const {
  const int f = FieldIndex();
  return f < 0 ? QVariant() : FDataSet->FieldValue(f);
}

QString TFieldDataLink::Text() const { return TField::ToText(Value(), FieldType()); }

void TFieldDataLink::Store(const QVariant& value) {
  const int f = FieldIndex();
  if (f < 0) return;
  FStoring = true;
  // The flag is reset on both paths so a failed write does not mute all later refreshes, and the
  // exception still reaches the caller.
  try {
    FDataSet->SetFieldValue(f, value);
  } catch (...) {
    FStoring = false;
    throw;
  }
  FStoring = false;
}

bool TFieldDataLink::Storing() const { return FStoring; }

void TFieldDataLink::DataSetChanged(TDataSet*, TDataEvent event, int row) {
  if (FStoring) return; // the control already shows what it just stored
  // Changes and inserts in other rows do not alter what this control shows.
  if (event == TDataEvent::deRecordChanged && FDataSet && row != FDataSet->CurrentRow()) return;
  if (event == TDataEvent::deRowInserted && FDataSet && row != FDataSet->CurrentRow()) return;
  if (FOnRefresh) FOnRefresh();
}
