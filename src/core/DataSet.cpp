/*
 * Holds a SQLite query result in memory with a current row and browse, edit and insert states.
 * Open prepares SQL, binds FParams by name, reads every row into FRows and takes field definitions
 * and the writable table from column metadata. Moving the row posts any pending edit first.
 * Editing works on FBuffer, a copy of the current row, which RowValue shows until Post writes it
 * back by the id key or Cancel drops it. Each change reaches observers through Notify, which turns
 * into one layout event while DisableControls calls are outstanding.
 */
#include "core/DataSet.h"

#include "core/Connection.h"
#include "core/Exceptions.h"

#include <sqlite3.h>

namespace {
// Tests substrings in a fixed order and the first match wins: "BOOLEAN" stops at BOOL, "TIMESTAMP"
// at TIME, "BIGINT" at INT, "VARCHAR(20)" at CHAR, "DOUBLE PRECISION" at DOUB. A null declaration,
// which expression columns give, and text with none of the fragments both give ftUnknown.
TFieldType TypeFromDecl(const char* decl) {
  if (!decl) return TFieldType::ftUnknown;
  const QString d = QString::fromLatin1(decl).toUpper();
  if (d.contains("BOOL")) return TFieldType::ftBoolean;
  if (d.contains("DATE") || d.contains("TIME")) return TFieldType::ftDateTime;
  if (d.contains("INT")) return TFieldType::ftInteger;
  if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT")) return TFieldType::ftString;
  if (d.contains("BLOB")) return TFieldType::ftBlob;
  if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") || d.contains("DEC"))
    return TFieldType::ftFloat;
  return TFieldType::ftUnknown;
}

// Converts by the storage class of this row's value, not the declared type, so one column can give
// different QVariant types from row to row. SQL NULL becomes an invalid QVariant. Text and blobs
// are copied with their byte count, so they stay valid after the next step.
QVariant ColumnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
  case SQLITE_INTEGER:
    return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
  case SQLITE_FLOAT:
    return QVariant(sqlite3_column_double(stmt, i));
  case SQLITE_TEXT:
    return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i)));
  case SQLITE_BLOB:
    return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
  default:
    return QVariant();
  }
}

// Two nulls are equal, and a null never equals a non-null. Values of different types compare as
// text, so qlonglong 5 matches the string "5".
bool SameValue(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  if (a.typeId() != b.typeId()) return a.toString() == b.toString();
  return a == b;
}

// Doubles any quote inside the name, so my"col becomes "my""col" and names taken from metadata can
// go into generated SQL.
QString Quote(const QString& ident) { return '"' + QString(ident).replace('"', "\"\"") + '"'; }

// Runs a prepared statement with the data set's parameters bound by name.
void BindParams(sqlite3_stmt* stmt, const QVariantMap& params) {
  // A parameter with no name, such as a bare ?, is skipped. For a named one the prefix character
  // is dropped and the rest upper-cased, so :Id looks up the key ID that SetParam stored.
  const int n = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= n; ++i) {
    const char* raw = sqlite3_bind_parameter_name(stmt, i);
    if (!raw) continue;
    const QString name = QString::fromUtf8(raw + 1).toUpper();
    TConnection::Bind(stmt, i, params.value(name));
  }
}

} // namespace

TDataSource::TDataSource(TDataSet* dataSet) : DataSet(dataSet) {}

TDataSet::TDataSet(TConnection* connection, const QString& name) : FName(name), FConnection(connection) {}

TDataSet::~TDataSet() = default;

QString TDataSet::Name() const { return FName; }
TConnection* TDataSet::Connection() const { return FConnection; }

void TDataSet::SetParam(const QString& name, const QVariant& value) {
  QString key = name.toUpper();
  // The key is upper-cased and loses one leading colon, so ":id", "ID" and "id" all set the same
  // parameter, and a later call replaces the value.
  if (key.startsWith(':')) key.remove(0, 1);
  FParams.insert(key, value);
}
QVariant TDataSet::Param(const QString& name) const { return FParams.value(name.toUpper()); }
void TDataSet::ClearParams() { FParams.clear(); }

void TDataSet::Open() {
  // Closing first means a failure below leaves the data set inactive and empty rather than still
  // showing the previous result.
  Close();
  sqlite3* db = FConnection ? FConnection->Handle() : nullptr;
  if (!db) throw EDatabaseError(QStringLiteral("数据库未连接"));
  TConnection::CheckStatementText(SQL);
  const QByteArray text = SQL.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) FConnection->RaiseError();
  // Text holding only whitespace or comments prepares without error but yields no statement.
  if (!stmt) throw EDatabaseError(QStringLiteral("语句为空，无法打开"));
  BindParams(stmt, FParams);
  const int columns = sqlite3_column_count(stmt);
  QList<TFieldDef> fields;
  for (int i = 0; i < columns; ++i) {
    TFieldDef def;
    def.Name = QString::fromUtf8(sqlite3_column_name(stmt, i));
    def.Type = TypeFromDecl(sqlite3_column_decltype(stmt, i));
    // Expressions and literals have no origin table or column. They stay empty, which later keeps
    // such fields from being written.
    const char* table = sqlite3_column_table_name(stmt, i);
    const char* origin = sqlite3_column_origin_name(stmt, i);
    def.OriginTable = table ? QString::fromUtf8(table) : QString();
    def.OriginColumn = origin ? QString::fromUtf8(origin) : QString();
    fields << def;
  }
  std::vector<std::vector<QVariant>> rows;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<QVariant> row;
    row.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i) row.push_back(ColumnValue(stmt, i));
    rows.push_back(std::move(row));
  }
  // Message and code are read before finalize, and the rows collected so far are dropped, so a
  // failing step leaves the data set closed.
  if (rc != SQLITE_DONE) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_extended_errcode(db);
    sqlite3_finalize(stmt);
    throw EDatabaseError(msg, code);
  }
  sqlite3_finalize(stmt);
  // State is taken over only after every row was read. ResolveUpdateTable needs FFields already
  // set.
  FFields = fields;
  FRows = std::move(rows);
  FActive = true;
  FState = TDataSetState::dsBrowse;
  FModified = false;
  ResolveUpdateTable();
  FCurrent = FRows.empty() ? -1 : 0;
  FBof = true;
  FEof = FRows.empty();
  // The layout notice comes first, then AfterScroll runs once for the initial position, even when
  // there are no rows.
  Notify(TDataEvent::deLayoutChanged);
  DoAfterScroll();
}

void TDataSet::ExecSQL() {
  Close();
  sqlite3* db = FConnection ? FConnection->Handle() : nullptr;
  if (!db) throw EDatabaseError(QStringLiteral("数据库未连接"));
  TConnection::CheckStatementText(SQL);
  const QByteArray text = SQL.toUtf8();
  // Reset before any statement runs, so after a failure it holds the changes of the statements
  // that had completed.
  FRowsAffected = 0;
  // a statement that differs from earlier ones only in its literals runs on their prepared shape
  if (FParams.isEmpty() && FConnection->ExecByShape(text, &FRowsAffected)) return;
  // The text may hold several statements. Each prepare reads one and moves tail past it until the
  // whole text is used.
  const char* tail = text.constData();
  const char* end = tail + text.size();
  while (tail < end) {
    sqlite3_stmt* stmt = nullptr;
    const char* from = tail;
    if (sqlite3_prepare_v2(db, tail, int(end - tail), &stmt, &tail) != SQLITE_OK) FConnection->RaiseError();
    if (!stmt) {
      if (tail == from) break; // nothing the engine can read is left
      continue;
    }
    // Every statement gets the same map, and entries it has no parameter for are ignored.
    BindParams(stmt, FParams);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
      const int code = sqlite3_extended_errcode(db);
      sqlite3_finalize(stmt);
      throw EDatabaseError(msg, code);
    }
    // Summed over statements: an UPDATE of 3 rows followed by a DELETE of 2 gives RowsAffected 5.
    FRowsAffected += sqlite3_changes(db);
    sqlite3_finalize(stmt);
  }
}

void TDataSet::Close() {
  // Only an open data set announces the change, so the Close that Open and ExecSQL call first
  // stays silent. SQL, parameters and RowsAffected are kept, and an unposted edit is discarded.
  const bool was = FActive;
  FActive = false;
  FState = TDataSetState::dsInactive;
  FFields.clear();
  FRows.clear();
  FBuffer.clear();
  FCurrent = -1;
  FEof = FBof = true;
  FModified = false;
  if (was) Notify(TDataEvent::deLayoutChanged);
}

bool TDataSet::Active() const { return FActive; }
bool TDataSet::IsEmpty() const { return FRows.empty(); }
int TDataSet::RowsAffected() const { return FRowsAffected; }

int TDataSet::RecordCount() const { return int(FRows.size()); }
int TDataSet::RecNo() const { return FCurrent + 1; }
int TDataSet::CurrentRow() const { return FCurrent; }
bool TDataSet::Eof() const { return FEof; }
bool TDataSet::Bof() const { return FBof; }

void TDataSet::CheckActive() const {
  if (!FActive) throw EDatabaseError(QStringLiteral("数据集 %1 未打开").arg(FName));
}

// Leaving a row posts it, as a data-aware data set does when it scrolls.
void TDataSet::CheckBrowseForMove() {
  CheckActive();
  // If Post raises, the caller's move is abandoned and the edit stays pending.
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) Post();
}

void TDataSet::MoveTo(int row) {
  // Observers and AfterScroll hear only of a real change of index. Callers set Bof and Eof
  // beforehand so handlers see the new flags.
  const int before = FCurrent;
  FCurrent = row;
  if (before != FCurrent) {
    Notify(TDataEvent::deScrolled, FCurrent);
    DoAfterScroll();
  }
}

void TDataSet::SetRecNo(int recNo) {
  CheckBrowseForMove();
  if (FRows.empty()) return;
  // The 1-based number is clamped to the rows: with 5 rows, 0 goes to the first row and 9 to the
  // last.
  const int row = qBound(0, recNo - 1, int(FRows.size()) - 1);
  FBof = FEof = false;
  MoveTo(row);
}

void TDataSet::First() {
  CheckBrowseForMove();
  FBof = true;
  // Eof is true only on an empty set, where no scroll is reported.
  FEof = FRows.empty();
  if (!FRows.empty()) MoveTo(0);
}

void TDataSet::Last() {
  CheckBrowseForMove();
  // Eof stays true after moving to the last row, and Bof is true only when there are no rows.
  FEof = true;
  FBof = FRows.empty();
  if (!FRows.empty()) MoveTo(int(FRows.size()) - 1);
}

void TDataSet::Next() {
  CheckBrowseForMove();
  // At the last row, or with no rows (-1 against size 0), Next sets Eof without moving. This ends
  // a First/!Eof()/Next() loop: with 3 rows, the third Next from row 0 sets Eof and leaves row 2
  // current.
  if (FCurrent + 1 >= int(FRows.size())) {
    FEof = true;
    return;
  }
  FBof = false;
  FEof = false;
  MoveTo(FCurrent + 1);
}

void TDataSet::Prior() {
  CheckBrowseForMove();
  // At the first row or with no rows, Prior sets Bof without moving and leaves Eof as it was.
  if (FCurrent <= 0) {
    FBof = true;
    return;
  }
  FEof = false;
  FBof = false;
  MoveTo(FCurrent - 1);
}

// A pending edit is posted even when nothing matches. The first row whose value equals the given
// one, or whose TField::ToText text equals value.toString(), becomes current. With no match the
// position stays and false is returned.
bool TDataSet::Locate(const QString& fieldName, const QVariant& value) {
  CheckBrowseForMove();
  const int f = FieldIndex(fieldName);
  if (f < 0) throw EDatabaseError(QStringLiteral("字段 %1 不存在").arg(fieldName));
  for (int r = 0; r < int(FRows.size()); ++r)
    if (SameValue(FRows[size_t(r)][size_t(f)], value) ||
        TField::ToText(FRows[size_t(r)][size_t(f)], FFields[f].Type) == value.toString()) {
      FBof = FEof = false;
      MoveTo(r);
      return true;
    }
  return false;
}

int TDataSet::FieldCount() const { return int(FFields.size()); }
const TFieldDef& TDataSet::FieldDef(int index) const { return FFields[index]; }

int TDataSet::FieldIndex(const QString& name) const {
  // Case is ignored and the first match wins, so of two result columns with one name only the
  // earlier is reachable by name.
  for (int i = 0; i < FFields.size(); ++i)
    if (FFields[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

TField TDataSet::Fields(int index) {
  if (index < 0 || index >= FFields.size()) throw EDatabaseError(QStringLiteral("字段序号 %1 超出范围").arg(index));
  return TField(this, index);
}

TField TDataSet::FieldByName(const QString& name) {
  const int i = FieldIndex(name);
  if (i < 0) throw EDatabaseError(QStringLiteral("%1: 字段“%2”不存在").arg(FName, name));
  return TField(this, i);
}

bool TDataSet::FindField(const QString& name) const { return FieldIndex(name) >= 0; }

QVariant TDataSet::RowValue(int row, int field) const {
  if (row < 0 || row >= int(FRows.size()) || field < 0 || field >= FFields.size()) return QVariant();
  // The current row in edit or insert state answers from FBuffer, so grids show unposted changes
  // while FRows keeps the values last read or posted.
  if (row == FCurrent && (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)) return FBuffer[size_t(field)];
  return FRows[size_t(row)][size_t(field)];
}

QVariant TDataSet::FieldValue(int field) const {
  if (FCurrent < 0) return QVariant();
  return RowValue(FCurrent, field);
}

void TDataSet::SetFieldValue(int field, const QVariant& value) {
  CheckActive();
  if (field < 0 || field >= FFields.size()) throw EDatabaseError(QStringLiteral("字段序号 %1 超出范围").arg(field));
  // In browse state this enters Edit, which raises when there are no rows. In edit or insert state
  // it writes into the existing buffer.
  if (FState == TDataSetState::dsBrowse) Edit();
  // TField::ToStored converts the value to the field's stored form. FRows stays untouched until
  // Post.
  const QVariant stored = TField::ToStored(value, FFields[field].Type, FFields[field].Name);
  FBuffer[size_t(field)] = stored;
  FModified = true;
  Notify(TDataEvent::deRecordChanged, FCurrent);
}

TDataSetState TDataSet::State() const { return FState; }
bool TDataSet::Modified() const { return FModified; }

void TDataSet::Append() {
  CheckBrowseForMove();
  // The new all-null row is added to FRows at once, and the buffer holds a copy. Cancel removes
  // the row again, and Post overwrites it.
  FRows.push_back(std::vector<QVariant>(size_t(FFields.size())));
  FBuffer = FRows.back();
  FCurrent = int(FRows.size()) - 1;
  FState = TDataSetState::dsInsert;
  FEof = FBof = false;
  FModified = false;
  Notify(TDataEvent::deRowInserted, FCurrent);
  Notify(TDataEvent::deStateChanged, FCurrent);
  // Runs after the insert state is set, so defaults it assigns through SetFieldValue land in the
  // buffer and count as changes that Post writes.
  if (OnNewRecord) OnNewRecord(*this);
}

void TDataSet::Insert() {
  CheckBrowseForMove();
  // The row goes before the current one, shifting it and those after it down. With no rows
  // (FCurrent -1) it goes at index 0.
  const int at = FCurrent < 0 ? 0 : FCurrent;
  FRows.insert(FRows.begin() + at, std::vector<QVariant>(size_t(FFields.size())));
  FBuffer = FRows[size_t(at)];
  FCurrent = at;
  FState = TDataSetState::dsInsert;
  FEof = FBof = false;
  FModified = false;
  Notify(TDataEvent::deRowInserted, FCurrent);
  Notify(TDataEvent::deStateChanged, FCurrent);
  if (OnNewRecord) OnNewRecord(*this);
}

void TDataSet::Edit() {
  CheckActive();
  // A second Edit keeps the buffer and its changes.
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return;
  if (FRows.empty()) throw EDatabaseError(QStringLiteral("数据集 %1 没有记录可以编辑").arg(FName));
  // ChangedFields later compares this copy with the stored row to find which columns to write.
  FBuffer = FRows[size_t(FCurrent)];
  FState = TDataSetState::dsEdit;
  FModified = false;
  Notify(TDataEvent::deStateChanged, FCurrent);
}

// UpdateTableName wins; otherwise the first field with an origin table names it. For SELECT o.id,
// o.total, c.name FROM orders o JOIN customers c, the table is orders: id and total become
// writable, name and expressions do not. With no table, every field stays read-only.
void TDataSet::ResolveUpdateTable() {
  FUpdateTable = UpdateTableName;
  if (FUpdateTable.isEmpty())
    for (const TFieldDef& f : FFields)
      if (!f.OriginTable.isEmpty()) {
        FUpdateTable = f.OriginTable;
        break;
      }
  for (TFieldDef& f : FFields) f.Writable = !f.OriginTable.isEmpty() && f.OriginTable.compare(FUpdateTable, Qt::CaseInsensitive) == 0;
}

// Matches the origin column, so an alias on id does not matter. -1 makes Post and Delete raise.
int TDataSet::KeyField() const {
  for (int i = 0; i < FFields.size(); ++i)
    if (FFields[i].Writable && FFields[i].OriginColumn.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QList<int> TDataSet::ChangedFields() const {
  QList<int> changed;
  const auto& old = FRows[size_t(FCurrent)];
  for (int i = 0; i < FFields.size(); ++i)
    if (FFields[i].Writable && !SameValue(old[size_t(i)], FBuffer[size_t(i)])) changed << i;
  return changed;
}

void TDataSet::Post() {
  CheckActive();
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  // Runs before any check while the state is still edit or insert. An exception from it abandons
  // the post with nothing changed.
  if (BeforePost) BeforePost(*this);
  if (FUpdateTable.isEmpty()) throw EDatabaseError(QStringLiteral("数据集 %1 没有可以保存的表").arg(FName));
  const int key = KeyField();
  if (key < 0) throw EDatabaseError(QStringLiteral("数据集 %1 没有主键字段 id，无法保存").arg(FName));
  const QList<int> changed = ChangedFields();
  if (FState == TDataSetState::dsInsert) {
    QStringList cols, marks;
    QVariantList values;
    // On insert the stored copy is all null, so every writable field given a value counts as
    // changed. Nulls are left out, and with none at all DEFAULT VALUES lets the table fill every
    // column.
    for (int i : changed) {
      if (FBuffer[size_t(i)].isNull()) continue;
      cols << Quote(FFields[i].OriginColumn);
      marks << QStringLiteral("?");
      values << FBuffer[size_t(i)];
    }
    const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(FUpdateTable))
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quote(FUpdateTable), cols.join(", "), marks.join(", "));
    FConnection->ExecSQL(sql, values);
    // When no id was given, the engine's new rowid is taken so the row can later be refreshed,
    // updated and deleted by key.
    if (FBuffer[size_t(key)].isNull()) FBuffer[size_t(key)] = QVariant(qlonglong(FConnection->LastInsertRowId()));
  } else if (!changed.isEmpty()) {
    // An update with nothing changed writes nothing but still returns to browse below.
    if (FRows[size_t(FCurrent)][size_t(key)].isNull()) throw EDatabaseError(QStringLiteral("记录没有主键值，无法保存"));
    // The row is written only while the changed columns still hold what was read: another
    // program (or window) that changed or deleted it meanwhile is not overwritten unseen.
    const auto& old = FRows[size_t(FCurrent)];
    QStringList sets, guards;
    QVariantList values;
    for (int i : changed) {
      sets << Quote(FFields[i].OriginColumn) + " = ?";
      values << FBuffer[size_t(i)];
    }
    // Values follow the placeholders: new values, then the key, then the old values. Changing
    // total from 10 to 12 on id 7 binds 12, 7, 10 to SET "total" = ? WHERE "id" = ? AND "total" IS
    // ?. IS lets a NULL that was read match a NULL still stored, which = never would.
    values << old[size_t(key)];
    for (int i : changed) {
      guards << Quote(FFields[i].OriginColumn) + " IS ?";
      values << old[size_t(i)];
    }
    const QString where = Quote(FFields[key].OriginColumn) + " = ?";
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4").arg(Quote(FUpdateTable), sets.join(", "), where, guards.join(" AND "));
    // With no row written, a lookup by key alone tells a changed row from a deleted one. The
    // cached statement is reset for reuse, and the raise leaves state and buffer as they were so
    // the user can cancel.
    if (FConnection->ExecSQL(sql, values) == 0) {
      sqlite3_stmt* stmt = FConnection->CachedStatement(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Quote(FUpdateTable), where));
      TConnection::Bind(stmt, 1, old[size_t(key)]);
      const bool exists = sqlite3_step(stmt) == SQLITE_ROW;
      sqlite3_reset(stmt);
      throw EDatabaseError(exists ? QStringLiteral("这条记录已被其他程序或窗口修改，您的修改没有保存，以免覆盖别人的修改。请刷新后重新修改。")
                                  : QStringLiteral("这条记录已被其他程序或窗口删除，您的修改没有保存。请刷新后再试。"));
    }
  }
  const bool inserted = FState == TDataSetState::dsInsert;
  // A later edit now compares against the values just written.
  FRows[size_t(FCurrent)] = FBuffer;
  FBuffer.clear();
  FState = TDataSetState::dsBrowse;
  FModified = false;
  if (inserted) RefreshRowFromTable(FCurrent); // picks up the defaults the table filled in
  Notify(TDataEvent::deRecordChanged, FCurrent);
  Notify(TDataEvent::deStateChanged, FCurrent);
  if (AfterPost) AfterPost(*this);
}

// Reads every writable column back by key and overwrites those cells. Joined columns stay as they
// are, and if no row is found nothing changes. It relies on the non-negative key that Post
// checked.
void TDataSet::RefreshRowFromTable(int row) {
  const int key = KeyField();
  QStringList cols;
  QList<int> idx;
  for (int i = 0; i < FFields.size(); ++i)
    if (FFields[i].Writable) {
      cols << Quote(FFields[i].OriginColumn);
      idx << i;
    }
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(cols.join(", "), Quote(FUpdateTable), Quote(FFields[key].OriginColumn));
  sqlite3_stmt* stmt = FConnection->CachedStatement(sql);
  TConnection::Bind(stmt, 1, FRows[size_t(row)][size_t(key)]);
  if (sqlite3_step(stmt) == SQLITE_ROW)
    for (int c = 0; c < idx.size(); ++c) FRows[size_t(row)][size_t(idx[c])] = ColumnValue(stmt, c);
  sqlite3_reset(stmt);
}

void TDataSet::Cancel() {
  // The unposted row is removed, and the row at its index, or the new last one, becomes current:
  // cancelling an append at index 3 of 4 rows leaves index 2.
  if (FState == TDataSetState::dsInsert) {
    const int row = FCurrent;
    FRows.erase(FRows.begin() + row);
    FState = TDataSetState::dsBrowse;
    FBuffer.clear();
    FModified = false;
    FCurrent = FRows.empty() ? -1 : qMin(row, int(FRows.size()) - 1);
    FEof = FBof = FRows.empty();
    Notify(TDataEvent::deRowDeleted, row);
    Notify(TDataEvent::deStateChanged, FCurrent);
    DoAfterScroll();
  } else if (FState == TDataSetState::dsEdit) {
    FState = TDataSetState::dsBrowse;
    FBuffer.clear();
    FModified = false;
    Notify(TDataEvent::deRecordChanged, FCurrent);
    Notify(TDataEvent::deStateChanged, FCurrent);
  }
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  // An edit is cancelled first, so the stored row, not the edited values, gives the key that is
  // deleted.
  if (FState == TDataSetState::dsEdit) Cancel();
  if (FRows.empty()) throw EDatabaseError(QStringLiteral("数据集 %1 没有记录可以删除").arg(FName));
  const int key = KeyField();
  // Without an update table no field is writable, so this also stops data sets with no table to
  // delete from.
  if (key < 0) throw EDatabaseError(QStringLiteral("数据集 %1 没有主键字段 id，无法删除").arg(FName));
  const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Quote(FUpdateTable), Quote(FFields[key].OriginColumn));
  // The table row goes first, so if ExecSQL raises the local row stays.
  FConnection->ExecSQL(sql, {FRows[size_t(FCurrent)][size_t(key)]});
  const int row = FCurrent;
  FRows.erase(FRows.begin() + row);
  // Deleting index 4 of 5 rows leaves index 3 with Eof true. Deleting index 1 leaves the next row
  // at index 1 with Eof false.
  FCurrent = FRows.empty() ? -1 : qMin(row, int(FRows.size()) - 1);
  FEof = FRows.empty() || row >= int(FRows.size());
  FBof = FRows.empty();
  Notify(TDataEvent::deRowDeleted, row);
  DoAfterScroll();
}

void TDataSet::DoAfterScroll() {
  if (AfterScroll) AfterScroll(*this);
}

void TDataSet::DisableControls() { ++FDisableCount; }

void TDataSet::EnableControls() {
  // Calls nest, and only the one that brings the count to zero releases the pending refresh.
  // Surplus calls at zero are ignored. AfterScroll is not held back by this counter.
  if (FDisableCount > 0 && --FDisableCount == 0 && FPendingLayout) {
    FPendingLayout = false;
    Notify(TDataEvent::deLayoutChanged);
  }
}

bool TDataSet::ControlsDisabled() const { return FDisableCount > 0; }

void TDataSet::AddObserver(IDataSetObserver* observer) {
  // Each observer is held once and never deleted here, so it must be removed before it is
  // destroyed.
  if (!FObservers.contains(observer)) FObservers.append(observer);
}

void TDataSet::RemoveObserver(IDataSetObserver* observer) { FObservers.removeAll(observer); }

void TDataSet::Notify(TDataEvent event, int row) {
  if (FDisableCount > 0) {
    FPendingLayout = true; // controls catch up with one full refresh when re-attached
    return;
  }
  // Looping over a copy lets a callback add or remove observers. One removed during the loop is
  // still called this round.
  const auto observers = FObservers;
  for (IDataSetObserver* o : observers) o->DataSetChanged(this, event, row);
}
