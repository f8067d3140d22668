#pragma once
#include "core/IExportGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TDataSet;

// A grid without a window over a data set: the columns it shows (field, title, how a stored
// value reads on screen) and a selected-rows list. The command line and the tests export
// through it what the windows' grids show.
class TDataSetExportSource : public IExportGrid {
public:
  using TDisplay = std::function<QString(const QVariant&)>;

  explicit TDataSetExportSource(TDataSet* dataSet);

  // display empty: the stored value as the data set gives it as text.
  void AddColumn(const QString& fieldName, const QString& title, bool numeric = false, TDisplay display = {});
  void ClearColumns();

  // A lookup column: a stored key shows its item; an unknown key shows as it is stored.
  static TDisplay KeyList(const QStringList& keys, const QStringList& items);
  // A number with a fixed count of decimals; empty stays empty, text that is no number stays.
  static TDisplay NumberFormat(int decimals);

  int ColumnCount() const override;
  QString ColumnTitle(int col) const override;
  int RowCount() const override;
  QString CellText(int row, int col) const override;
  bool ColumnIsNumeric(int col) const override;

  void SetFocus() override;
  void SelectAllRows() override;
  void ClearSelectedRows() override;
  int SelectedRowCount() const;
  bool Focused() const;

private:
  struct TColumn {
    QString FieldName;
    QString Title;
    bool Numeric;
    TDisplay Display;
    mutable int FieldIndex; // resolved on first use, checked against the name afterwards
  };
  int ResolveField(const TColumn& column) const;

  TDataSet* FDataSet;
  QList<TColumn> FColumns;
  bool FAllSelected = false;
  bool FFocused = false;
};
