// Small operations several windows share: filling pick lists and reading text files.
#include "core/IComboItems.h"
#include "core/IDataGrid.h"
#include "core/TextSheetFile.h"
#include "core/UDMSys.h"
#include "platform/TextCodec.h"

// Runs SQL through RunSQL into the shared FDQryTemp, so any earlier result held there is replaced.
// Each row adds its display text to the column's pick list and, when KeyField is given, its key to
// the key list in the same step, so the nth key belongs to the nth pick item.
void TDMSys::FillColumnLists(const QString& SQL, IDataGrid* Grid, int ColumnIndex, const QString& KeyField, const QString& DisplayField) {
  RunSQL(&FDQryTemp, SQL, true);
  // An empty result leaves the grid's lists as they were.
  if (FDQryTemp.IsEmpty()) return;
  for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next()) {
    Grid->AppendPickItem(ColumnIndex, FDQryTemp.FieldByName(DisplayField).AsString());
    if (!KeyField.isEmpty()) Grid->AppendKeyItem(ColumnIndex, FDQryTemp.FieldByName(KeyField).AsString());
  }
}

// Also reuses FDQryTemp. A null Control still walks every row but adds nothing. Only a LookupCombo
// gets keys; a PlainCombo gets display texts only, and an Other kind gets neither.
void TDMSys::FillComboItems(IComboItems* Control, const QString& SQL, const QString& KeyField, const QString& DisplayField) {
  // opened directly, without a log line, as the combo lists always were
  FDQryTemp.Close();
  FDQryTemp.SQL = SQL;
  FDQryTemp.Open();
  for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next()) {
    if (!Control) continue;
    switch (Control->Kind()) {
    case TComboKind::LookupCombo:
      Control->AppendItem(FDQryTemp.FieldByName(DisplayField).AsString());
      if (!KeyField.isEmpty()) Control->AppendKeyItem(FDQryTemp.FieldByName(KeyField).AsString());
      break;
    case TComboKind::PlainCombo:
      Control->AppendItem(FDQryTemp.FieldByName(DisplayField).AsString());
      break;
    case TComboKind::Other:
      break;
    }
  }
}

// The whole file is read as bytes, and the text encoding is settled by DecodeAuto.
QString TDMSys::ReadTextFileAuto(const QString& AFile) { return TTextSheetFile::DecodeAuto(TTextSheetFile::ReadBytes(AFile)); }

bool TDMSys::IsValidUTF8(const QByteArray& bytes, qsizetype start, qsizetype count) {
  return TextCodec::IsValidUTF8(bytes, start, count);
}
