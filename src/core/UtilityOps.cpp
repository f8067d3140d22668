// Small operations several windows share: filling pick lists and reading text files.
#include "core/Exceptions.h"
#include "core/IComboItems.h"
#include "core/IDataGrid.h"
#include "core/UDMSys.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

void TDMSys::FillColumnLists(const QString& SQL, IDataGrid* Grid, int ColumnIndex, const QString& KeyField, const QString& DisplayField) {
  RunSQL(&FDQryTemp, SQL, true);
  if (FDQryTemp.IsEmpty()) return;
  for (FDQryTemp.First(); !FDQryTemp.Eof(); FDQryTemp.Next()) {
    Grid->AppendPickItem(ColumnIndex, FDQryTemp.FieldByName(DisplayField).AsString());
    if (!KeyField.isEmpty()) Grid->AppendKeyItem(ColumnIndex, FDQryTemp.FieldByName(KeyField).AsString());
  }
}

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

QString TDMSys::ReadTextFileAuto(const QString& AFile) {
  // a device or a pipe given as the file would be read without end or wait for a writer forever
  if (QFileInfo::exists(AFile) && !QFileInfo(AFile).isFile())
    throw EInOutError(QStringLiteral("无法打开文件 %1：不是普通文件").arg(AFile));
  QFile f(AFile);
  if (!f.open(QIODevice::ReadOnly)) throw EInOutError(QStringLiteral("无法打开文件 %1：%2").arg(AFile, f.errorString()));
  const QByteArray bytes = f.readAll();
  if (bytes.isEmpty()) return QString();
  if (bytes.size() > 2 && bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  if (IsValidUTF8(bytes, 0, bytes.size())) return QString::fromUtf8(bytes);
  return TextCodec::DecodeGbk(bytes);
}

bool TDMSys::IsValidUTF8(const QByteArray& bytes, qsizetype start, qsizetype count) {
  return TextCodec::IsValidUTF8(bytes, start, count);
}
