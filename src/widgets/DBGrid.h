#pragma once
#include "core/IDataGrid.h"
#include "widgets/DBGridColumn.h"

#include <QTableView>
#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
class TDataSetTableModel;
class TBandHeaderView;
class TGridFindDialog;

// The data-aware grid: shows the data set of a data source through TDataSetTableModel with the
// columns defined on it. Typing stores into the data set's current row, leaving a row posts it,
// Enter moves to the next cell, new rows are appended at the end. Without column definitions the
// columns follow the data set's fields. IDataGrid lets the data module fill the pick lists.
class TDBGrid : public QTableView, public IDataGrid {
  Q_OBJECT
public:
  explicit TDBGrid(QWidget* parent = nullptr);
  ~TDBGrid() override;

  void SetDataSource(TDataSource* source);
  TDataSource* DataSource() const;
  TDataSet* DataSet() const;
  TDataSetTableModel* DataModel() const;

  // Column definitions; after changing a column's look call ColumnsChanged.
  TDBGridColumn& AddColumn(const QString& fieldName, const QString& title, int width = 80,
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
  TDBGridColumn& Column(int index);
  const TDBGridColumn& Column(int index) const;
  int ColumnByField(const QString& fieldName) const; // -1 when absent
  void ClearColumns();
  void ColumnsChanged();
  void SetColumnVisible(int index, bool visible);
  // The shown columns in the order the user sees them (columns may have been moved).
  QList<int> ShownColumns() const;
  // Whether a column's field holds numbers (a column showing the texts of a key list does not).
  bool ColumnIsNumeric(int index) const;

  // Behaviour.
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  bool AllowAppend = true;   // Down on the last row, Insert, Enter past the last cell add a row
  bool EnterAsTab = true;    // Enter moves to the next cell
  void SetRowSelect(bool rowSelect); // whole rows are selected, several at once

  // Rows and cells.
  int CurrentRow() const;
  QString CellText(int row, int column) const;
  // Stores a typed or picked text into a cell as the user would: moves the data set to the row
  // (posting the row left), maps a pick-list text to its key and runs the column's update handler.
  bool StoreCell(int row, int column, const QString& text);
  void MoveToNextCell();
  void AppendRow();
  void PostPending(); // posts the current row if it is being edited (a window closing)

  // The selected-rows list, in ascending row order.
  QList<int> SelectedRows() const;
  void SelectAllRows();
  void ClearSelectedRows();

  // Find: the next cell at or after the current one (by rows, then visible columns) whose text
  // contains the given text; wraps around once. Moves there and returns true when found.
  bool FindNext(const QString& text, bool caseSensitive = false);
  void ShowFindDialog();

  // Widths of visible columns fitted to their contents (also a double click on a column border).
  void FitColumnWidth(int column);

  // IDataGrid
  int ColumnCount() const override;
  void ClearColumnLists(int column) override;
  void AppendPickItem(int column, const QString& display) override;
  void AppendKeyItem(int column, const QString& key) override;
  void SetColumnLeftAligned(int column) override;

  // Called by the model when the data set was opened, closed or reloaded.
  void DataSetLayoutChanged();

signals:
  void RowDoubleClicked(int row);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void commitData(QWidget* editor) override;

  // While an editor's text is being stored, a message about it may run a modal loop, and the
  // editor loses the focus to it: the close that follows must wait, or the editor would be
  // deleted under the commit's caller (Qt's own editor handling uses it after the commit). Every
  // path that commits closes the editor itself once the commit has returned.
  class TCommitting {
  public:
    TCommitting(TDBGrid* grid, QWidget* editor) : FGrid(grid), FEditor(editor) { grid->FEditorsCommitting.append(editor); }
    ~TCommitting() { FGrid->FEditorsCommitting.removeOne(FEditor); }
    TCommitting(const TCommitting&) = delete;
    TCommitting& operator=(const TCommitting&) = delete;

  private:
    TDBGrid* FGrid;
    QWidget* FEditor;
  };

private:
  void SyncDataSetRow(int row);
  void FollowDataSet(int row);
  int FirstVisibleColumn() const;
  int NextVisibleColumn(int after) const;
  void ApplyColumnLook();
  bool CanAppend() const;

  TDataSource* FSource = nullptr;
  TDataSetTableModel* FModel;
  TBandHeaderView* FHeader;
  TGridFindDialog* FFindDialog = nullptr;
  std::vector<std::unique_ptr<TDBGridColumn>> FColumns;
  bool FAutoColumns = true;
  bool FReadOnly = false;
  bool FSyncing = false;
  QList<QWidget*> FEditorsCommitting; // the editors whose text is being stored
};
