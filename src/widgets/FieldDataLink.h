#pragma once
#include "core/DataSet.h"

#include <functional>

// What a single-field control shares: the data source and field it is bound to, a refresh
// whenever the current row or its values change, and writes that enter edit mode as needed.
class TFieldDataLink : public IDataSetObserver {
public:
  explicit TFieldDataLink(std::function<void()> onRefresh);
  ~TFieldDataLink() override;
  TFieldDataLink(const TFieldDataLink&) = delete;
  TFieldDataLink& operator=(const TFieldDataLink&) = delete;

  void Bind(TDataSource* source, const QString& fieldName);
  TDataSource* DataSource() const;
  TDataSet* DataSet() const;
  QString FieldName() const;
  int FieldIndex() const;       // -1 when not bound, closed, empty or the field is absent
  TFieldType FieldType() const;
  QVariant Value() const;       // the current row's stored value
  QString Text() const;         // the same as text
  // Stores into the current row (edit mode is entered as needed); no refresh of this control.
  void Store(const QVariant& value);
  bool Storing() const;

  void DataSetChanged(TDataSet* dataSet, TDataEvent event, int row) override;

private:
  std::function<void()> FOnRefresh;
  TDataSource* FSource = nullptr;
  TDataSet* FDataSet = nullptr;
  QString FFieldName;
  bool FStoring = false;
};
