#pragma once
#include "core/Field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

class TConnection;
class TDataSet;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What bound controls are told about a data set.
enum class TDataEvent {
  deLayoutChanged, // opened, closed or reloaded: everything may have changed
  deRecordChanged, // the values of one row changed (row = its index)
  deRowInserted,   // a row was added at row
  deRowDeleted,    // the row at row was removed
  deScrolled,      // the current row moved
  deStateChanged,  // browse/edit/insert changed
};

class IDataSetObserver {
public:
  virtual ~IDataSetObserver() = default;
  virtual void DataSetChanged(TDataSet* dataSet, TDataEvent event, int row) = 0;
};

struct TFieldDef {
  QString Name;          // the result column's name (its alias)
  TFieldType Type = TFieldType::ftUnknown;
  QString OriginTable;   // table the column comes from; empty for expressions
  QString OriginColumn;
  bool Writable = false; // belongs to the table that posting writes to
};

// A query with its result rows held in memory, a current row and the edit states of a data-aware
// data set. Posting writes the row back to its table by the integer key `id` with prepared
// statements; the table is the one the first table column comes from, unless UpdateTableName says.
class TDataSet {
public:
  explicit TDataSet(TConnection* connection, const QString& name = QString());
  ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  QString Name() const;
  TConnection* Connection() const;

  // Statement and parameters (":name" in the text, matched without regard to case).
  QString SQL;
  QString UpdateTableName;
  void SetParam(const QString& name, const QVariant& value);
  QVariant Param(const QString& name) const;
  void ClearParams();

  void Open();
  void ExecSQL();
  void Close();
  bool Active() const;
  bool IsEmpty() const;
  int RowsAffected() const;

  // Navigation.
  int RecordCount() const;
  int RecNo() const;          // 1-based; 0 when empty
  void SetRecNo(int recNo);
  int CurrentRow() const;     // 0-based; -1 when empty
  bool Eof() const;
  bool Bof() const;
  void First();
  void Next();
  void Prior();
  void Last();
  bool Locate(const QString& fieldName, const QVariant& value);

  // Fields of the current row.
  int FieldCount() const;
  const TFieldDef& FieldDef(int index) const;
  int FieldIndex(const QString& name) const; // -1 when absent
  TField Fields(int index);
  TField FieldByName(const QString& name);   // raises when absent
  bool FindField(const QString& name) const;

  // Values of any row, as bound grids read them (the row being edited shows its edit buffer).
  QVariant RowValue(int row, int field) const;

  // Editing.
  TDataSetState State() const;
  bool Modified() const;
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Sets a field of the current row, entering edit mode first when browsing.
  void SetFieldValue(int field, const QVariant& value);
  QVariant FieldValue(int field) const;

  // Handlers, as the data module wires them.
  std::function<void(TDataSet&)> BeforePost;
  std::function<void(TDataSet&)> AfterPost;
  std::function<void(TDataSet&)> AfterScroll;
  std::function<void(TDataSet&)> OnNewRecord;

  // Bound controls.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const;
  void AddObserver(IDataSetObserver* observer);
  void RemoveObserver(IDataSetObserver* observer);

private:
  void Notify(TDataEvent event, int row = -1);
  void DoAfterScroll();
  void CheckActive() const;
  void CheckBrowseForMove();
  void MoveTo(int row);
  void ResolveUpdateTable();
  int KeyField() const;
  void RefreshRowFromTable(int row);
  QList<int> ChangedFields() const;

  QString FName;
  TConnection* FConnection;
  QVariantMap FParams; // upper-cased names
  bool FActive = false;
  TDataSetState FState = TDataSetState::dsInactive;
  QList<TFieldDef> FFields;
  std::vector<std::vector<QVariant>> FRows;
  std::vector<QVariant> FBuffer;   // the row being edited or inserted
  int FCurrent = -1;
  bool FEof = true;
  bool FBof = true;
  bool FModified = false;
  int FRowsAffected = 0;
  QString FUpdateTable;
  int FDisableCount = 0;
  bool FPendingLayout = false;
  QList<IDataSetObserver*> FObservers;
};

// The link between a data set and the controls bound to it.
class TDataSource {
public:
  explicit TDataSource(TDataSet* dataSet = nullptr);
  TDataSet* DataSet = nullptr;
};
