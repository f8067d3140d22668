/*
 * Builds the data-aware grid on QTableView: a TDataSetTableModel supplies the cells, a band header
 * draws two-level titles and a delegate edits the cells. The view's current cell and the data
 * set's current row follow each other. currentChanged calls SyncDataSetRow, which moves the data
 * set and posts or drops the row being left. The model's CurrentRowMoved calls FollowDataSet,
 * which moves the view. FSyncing is raised around each move so that one direction does not echo
 * back as the other. FColumns holds one definition per model column, and ApplyColumnLook pushes
 * their visibility, widths and bands to the view.
 */
#include "widgets/DBGrid.h"

#include "core/DataSet.h"
#include "widgets/BandHeaderView.h"
#include "widgets/DBGridDelegate.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/GridFindDialog.h"

#include <QKeyEvent>
#include <QTimer>

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
  FModel = new TDataSetTableModel(this);
  FHeader = new TBandHeaderView(this);
  setHorizontalHeader(FHeader);
  setModel(FModel);
  setItemDelegate(new TDBGridDelegate(this));
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(true);
  setWordWrap(false);
  FHeader->setSectionsMovable(true);
  FHeader->setStretchLastSection(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed); // uniform rows keep 100,000 rows cheap
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  verticalHeader()->setVisible(false);
  connect(FModel, &TDataSetTableModel::CurrentRowMoved, this, &TDBGrid::FollowDataSet);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double click outside any cell gives an invalid index and emits nothing.
    if (index.isValid()) emit RowDoubleClicked(index.row());
  });
}

// This body runs before QObject deletes the children, so the model lets go of the data set while
// the grid is still complete.
TDBGrid::~TDBGrid() { FModel->SetDataSet(nullptr); }

// The order matters: rebind the model, apply the column look to the new columns, then move the
// view to the data set's row. Without a source, FollowDataSet(-1) does nothing.
void TDBGrid::SetDataSource(TDataSource* source) {
  FSource = source;
  FModel->SetDataSet(source ? source->DataSet : nullptr);
  ApplyColumnLook();
  FollowDataSet(DataSet() ? DataSet()->CurrentRow() : -1);
}

TDataSource* TDBGrid::DataSource() const { return FSource; }
TDataSet* TDBGrid::DataSet() const { return FModel->DataSet(); }
TDataSetTableModel* TDBGrid::DataModel() const { return FModel; }

TDBGridColumn& TDBGrid::AddColumn(const QString& fieldName, const QString& title, int width, Qt::Alignment alignment) {
  // Any defined column switches off automatic columns, so DataSetLayoutChanged stops replacing the
  // definitions with the data set's fields.
  FAutoColumns = false;
  auto column = std::make_unique<TDBGridColumn>(fieldName, title);
  column->Width = width;
  // A vertical part is added only when none was given. AlignLeft becomes AlignLeft|AlignVCenter,
  // while AlignLeft|AlignTop is kept as it is.
  column->Alignment = alignment | ((alignment & Qt::AlignVertical_Mask) ? Qt::Alignment() : Qt::AlignVCenter);
  FColumns.push_back(std::move(column));
  ColumnsChanged();
  // The reference stays valid as the vector grows because the column lives behind its unique_ptr.
  // ClearColumns or an automatic rebuild destroys it.
  return *FColumns.back();
}

// at() throws std::out_of_range for a bad index. A negative index turns into a huge size_t and
// throws too.
TDBGridColumn& TDBGrid::Column(int index) { return *FColumns.at(size_t(index)); }
const TDBGridColumn& TDBGrid::Column(int index) const { return *FColumns.at(size_t(index)); }

// The match ignores case, and the first matching definition wins.
int TDBGrid::ColumnByField(const QString& fieldName) const {
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i]->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void TDBGrid::ClearColumns() {
  FColumns.clear();
  // The grid goes back to automatic columns, built from the fields at the next layout change.
  FAutoColumns = true;
  ColumnsChanged();
}

void TDBGrid::ColumnsChanged() {
  FModel->ColumnsChanged();
  ApplyColumnLook();
}

void TDBGrid::SetColumnVisible(int index, bool visible) {
  Column(index).Visible = visible;
  ApplyColumnLook();
}

// Hidden columns keep their old view width. The band list gets one entry per definition, hidden or
// not, so header sections and bands line up by logical index.
void TDBGrid::ApplyColumnLook() {
  QStringList bands;
  for (size_t i = 0; i < FColumns.size(); ++i) {
    const TDBGridColumn& c = *FColumns[i];
    setColumnHidden(int(i), !c.Visible);
    if (c.Visible) setColumnWidth(int(i), c.Width);
    bands << c.Band();
  }
  FHeader->SetBands(bands);
}

// The report grid has no column definitions: its columns are the fields of whatever was opened.
void TDBGrid::DataSetLayoutChanged() {
  TDataSet* ds = DataSet();
  // Columns defined through AddColumn are kept. A closed or missing data set leaves the current
  // columns in place.
  if (!FAutoColumns || !ds || !ds->Active()) return;
  // The columns are rebuilt only when the count or the names differ, compared in order and with
  // case. Fields A,B reopened as A,B keep their columns and widths, while B,A rebuilds them.
  bool same = int(FColumns.size()) == ds->FieldCount();
  for (int i = 0; same && i < ds->FieldCount(); ++i) same = FColumns[size_t(i)]->FieldName == ds->FieldDef(i).Name;
  if (same) return;
  FColumns.clear();
  // No title is given, so each column's title is its field name.
  for (int i = 0; i < ds->FieldCount(); ++i) FColumns.push_back(std::make_unique<TDBGridColumn>(ds->FieldDef(i).Name));
  QTimer::singleShot(0, this, [this] { ApplyColumnLook(); }); // the view learns of the columns after the reset
}

bool TDBGrid::ReadOnly() const { return FReadOnly; }

void TDBGrid::SetReadOnly(bool readOnly) {
  FReadOnly = readOnly;
  setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                           : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

void TDBGrid::SetRowSelect(bool rowSelect) {
  setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  setSelectionMode(rowSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

int TDBGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

QString TDBGrid::CellText(int row, int column) const { return FModel->DisplayText(row, column); }

bool TDBGrid::StoreCell(int row, int column, const QString& text) {
  TDataSet* ds = DataSet();
  // Returns false without storing for an out-of-range row or column, a column without a field, or
  // a read-only column or grid. True means the value was stored or taken over by the handler.
  if (!ds || !ds->Active() || column < 0 || column >= ColumnCount() || row < 0 || row >= ds->RecordCount()) return false;
  const int field = FModel->FieldIndexOf(column);
  TDBGridColumn& c = Column(column);
  if (field < 0 || c.ReadOnly || FReadOnly) return false;
  // Moving to the row may post the row being left, and this can throw before anything is stored.
  SyncDataSetRow(row);
  // A pick-list text becomes its key. With picks Red,Blue and keys 1,2, "Blue" stores "2".
  QVariant value = c.StoredValue(text);
  bool handled = false;
  // The handler may change the value, or set handled to do the store itself. In that case
  // SetFieldValue is skipped.
  if (c.OnUpdateData) c.OnUpdateData(c, value, handled);
  if (handled) return true;
  ds->SetFieldValue(field, value);
  return true;
}

// Leaving a row posts it; a new row that was never typed into is dropped instead.
void TDBGrid::SyncDataSetRow(int row) {
  TDataSet* ds = DataSet();
  // Nothing happens when the data set is already on the target row.
  if (!ds || !ds->Active() || row < 0 || row == ds->CurrentRow()) return;
  FSyncing = true;
  try {
    // Cancelling an untouched new row removes it. Rows after it shift up: a new row at 2 is
    // dropped, so target row 4 becomes 3.
    if (ds->State() == TDataSetState::dsInsert && !ds->Modified()) {
      const int appended = ds->CurrentRow();
      ds->Cancel();
      if (appended < row) --row;
    }
    // RecNo counts from one, so view row 3 is record 4. A target that is past the end after the
    // cancel leaves the data set where it is.
    if (row < ds->RecordCount()) ds->SetRecNo(row + 1);
  } catch (...) {
    // The flag must drop before rethrowing, or FollowDataSet would stay muted for good.
    FSyncing = false;
    // the view goes back to the row that could not be posted, once the error has been shown
    QTimer::singleShot(0, this, [this] { FollowDataSet(DataSet() ? DataSet()->CurrentRow() : -1); });
    throw;
  }
  FSyncing = false;
}

void TDBGrid::FollowDataSet(int row) {
  // While the grid itself is moving the data set, the reports of that move are ignored.
  if (FSyncing) return;
  // Rows the model does not report are skipped, and so is -1 from a missing data set.
  if (row < 0 || row >= FModel->rowCount()) return;
  const QModelIndex cur = currentIndex();
  if (cur.isValid() && cur.row() == row) return;
  // Keeps the user's column when it is visible, or else takes the first visible one in view order.
  // With no visible column the view stays put.
  const int column = cur.isValid() && !isColumnHidden(cur.column()) ? cur.column() : FirstVisibleColumn();
  if (column < 0) return;
  // setCurrentIndex calls currentChanged, and the raised flag keeps that call from moving the data
  // set again.
  FSyncing = true;
  setCurrentIndex(FModel->index(row, column));
  FSyncing = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (FSyncing || !current.isValid()) return;
  // A move to another column of the same row leaves the data set alone. Only a change of row moves
  // it.
  if (previous.isValid() && previous.row() == current.row()) return;
  SyncDataSetRow(current.row());
}

int TDBGrid::FirstVisibleColumn() const { return NextVisibleColumn(-1); }

int TDBGrid::NextVisibleColumn(int after) const {
  // in the order the user sees them (columns may have been moved)
  const int afterVisual = after < 0 ? -1 : horizontalHeader()->visualIndex(after);
  // Walks the visual positions after the given column and maps each back to a logical index; -1
  // starts at position 0. If column 2 was dragged to the front and column 0 is visible,
  // NextVisibleColumn(2) returns 0.
  for (int v = afterVisual + 1; v < ColumnCount(); ++v) {
    const int logical = horizontalHeader()->logicalIndex(v);
    if (!isColumnHidden(logical)) return logical;
  }
  return -1;
}

QList<int> TDBGrid::ShownColumns() const {
  QList<int> columns;
  const QHeaderView* header = horizontalHeader();
  for (int v = 0; v < ColumnCount(); ++v) {
    const int logical = header->logicalIndex(v);
    // Checks both the view's hidden state and the definition's Visible flag. logicalIndex gives -1
    // for a position the header lacks.
    if (logical >= 0 && !isColumnHidden(logical) && Column(logical).Visible) columns << logical;
  }
  return columns;
}

bool TDBGrid::ColumnIsNumeric(int index) const {
  // A key column shows texts from its pick list, so it counts as non-numeric whatever its field
  // type.
  if (Column(index).HasKeys()) return false;
  const int f = FModel->FieldIndexOf(index);
  TDataSet* ds = DataSet();
  if (f < 0 || !ds) return false;
  const TFieldType t = ds->FieldDef(f).Type;
  return t == TFieldType::ftInteger || t == TFieldType::ftFloat;
}

bool TDBGrid::CanAppend() const {
  TDataSet* ds = DataSet();
  return AllowAppend && !FReadOnly && ds && ds->Active();
}

void TDBGrid::AppendRow() {
  if (!CanAppend()) return;
  TDataSet* ds = DataSet();
  if (ds->State() == TDataSetState::dsInsert && !ds->Modified()) return; // already on an empty new row
  // Append moves the data set's row. The flag keeps FollowDataSet from dragging the view along,
  // and the view is moved once below to the new row's first visible column.
  FSyncing = true;
  try {
    ds->Append();
  } catch (...) {
    FSyncing = false;
    throw;
  }
  FSyncing = false;
  const int column = FirstVisibleColumn();
  if (column >= 0) {
    FSyncing = true;
    // Raised again so that currentChanged does not pass this jump on to SyncDataSetRow.
    setCurrentIndex(FModel->index(ds->CurrentRow(), column));
    FSyncing = false;
  }
}

// Tries in turn: with no current cell, row 0's first visible column; then the next visible column
// in the row; then the next row's first visible column. Past the last cell it appends a row when
// CanAppend allows.
void TDBGrid::MoveToNextCell() {
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) {
    const int c = FirstVisibleColumn();
    if (c >= 0 && FModel->rowCount() > 0) setCurrentIndex(FModel->index(0, c));
    return;
  }
  const int next = NextVisibleColumn(cur.column());
  if (next >= 0) {
    setCurrentIndex(FModel->index(cur.row(), next));
    return;
  }
  if (cur.row() + 1 < FModel->rowCount()) {
    setCurrentIndex(FModel->index(cur.row() + 1, FirstVisibleColumn()));
    return;
  }
  AppendRow();
}

void TDBGrid::PostPending() {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) return;
  // An open editor's text is committed first, so the post includes what is typed in the cell.
  if (state() == QAbstractItemView::EditingState) {
    QWidget* editor = indexWidget(currentIndex());
    if (editor) commitData(editor);
  }
  // A new row that was never typed into is cancelled rather than posted, so closing adds no empty
  // record.
  if (ds->State() == TDataSetState::dsInsert && !ds->Modified())
    ds->Cancel();
  else if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)
    ds->Post();
}

void TDBGrid::commitData(QWidget* editor) {
  // While the commit runs, the editor is listed in FEditorsCommitting and closeEditor ignores it.
  // The destructor removes it on return, and also when the commit throws.
  TCommitting committing(this, editor);
  QTableView::commitData(editor);
}

void TDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (FEditorsCommitting.contains(editor)) return; // closed by the commit's caller once it has returned
  // Enter in an editor commits the cell; as in the rest of the grid it then moves on
  const bool moveOn = EnterAsTab && hint == QAbstractItemDelegate::SubmitModelCache;
  // Qt's Enter handling closes with SubmitModelCache. Passing NoHint instead skips the view's
  // model submit, and MoveToNextCell then moves on, which can post the row through SyncDataSetRow.
  QTableView::closeEditor(editor, moveOn ? QAbstractItemDelegate::NoHint : hint);
  if (moveOn) MoveToNextCell();
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  TDataSet* ds = DataSet();
  const bool editing = state() == QAbstractItemView::EditingState;
  // While a cell is being edited, the grid's own key handling is skipped and QTableView gets the
  // key.
  if (!editing) {
    if (event->matches(QKeySequence::Find)) {
      ShowFindDialog();
      return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With EnterAsTab off or a read-only grid, Enter falls through to QTableView.
      if (EnterAsTab && !FReadOnly) {
        MoveToNextCell();
        return;
      }
      break;
    case Qt::Key_Down:
      // Down appends only from the last row or in an empty grid, and not with Shift, so Shift+Down
      // still extends a selection.
      if (CanAppend() && (FModel->rowCount() == 0 || currentIndex().row() == FModel->rowCount() - 1) &&
          !(event->modifiers() & Qt::ShiftModifier)) {
        AppendRow();
        return;
      }
      break;
    case Qt::Key_Insert:
      if (CanAppend()) {
        AppendRow();
        return;
      }
      break;
    case Qt::Key_Escape:
      if (ds && ds->Active() && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)) {
        ds->Cancel();
        return;
      }
      break;
    default:
      // typing into an empty grid starts its first row
      if (CanAppend() && FModel->rowCount() == 0 && !event->text().isEmpty() && event->text().at(0).isPrint()) AppendRow();
      break;
    }
  }
  QTableView::keyPressEvent(event);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // In an empty grid, a double click adds the first row instead of going to QTableView.
  if (CanAppend() && FModel->rowCount() == 0) {
    AppendRow();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

QList<int> TDBGrid::SelectedRows() const {
  QList<int> rows;
  if (!selectionModel()) return rows;
  const QItemSelection sel = selectionModel()->selection();
  // One row can appear in several ranges. Sorting and std::unique leave each row once: ranges 2-4
  // and 3-5 give 2,3,4,5.
  for (const QItemSelectionRange& r : sel)
    for (int row = r.top(); row <= r.bottom(); ++row) rows << row;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void TDBGrid::SelectAllRows() {
  if (FModel->rowCount() == 0 || ColumnCount() == 0) return;
  // The rectangle covers every logical column, hidden ones included.
  selectionModel()->select(QItemSelection(FModel->index(0, 0), FModel->index(FModel->rowCount() - 1, ColumnCount() - 1)),
                           QItemSelectionModel::ClearAndSelect);
}

void TDBGrid::ClearSelectedRows() { selectionModel()->clearSelection(); }

bool TDBGrid::FindNext(const QString& text, bool caseSensitive) {
  const int rows = FModel->rowCount();
  if (text.isEmpty() || rows == 0) return false;
  QList<int> order;
  for (int c = FirstVisibleColumn(); c >= 0; c = NextVisibleColumn(c)) order << c;
  if (order.isEmpty()) return false;
  const QModelIndex cur = currentIndex();
  int row = cur.isValid() ? cur.row() : 0;
  // The search starts just after the current cell in view order, so repeated finds step onward. A
  // hidden current column gives indexOf -1, so the search starts at position 0.
  int pos = cur.isValid() ? int(order.indexOf(cur.column())) + 1 : 0;
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Each cell is tried at most once. With 10 rows and 3 visible columns there are 30 tries, and
  // the last try is the current cell itself.
  const qint64 cells = qint64(rows) * order.size();
  for (qint64 n = 0; n < cells; ++n) {
    // Past the last visible column the search moves to the next row, wrapping from the last row to
    // row 0.
    if (pos >= order.size()) {
      pos = 0;
      row = (row + 1) % rows;
    }
    if (CellText(row, order[pos]).contains(text, cs)) {
      const QModelIndex found = FModel->index(row, order[pos]);
      setCurrentIndex(found);
      scrollTo(found);
      return true;
    }
    ++pos;
  }
  return false;
}

void TDBGrid::ShowFindDialog() {
  // The dialog is made on first use and reused after that. Raising and activating bring an open
  // one to the front.
  if (!FFindDialog) FFindDialog = new TGridFindDialog(this);
  FFindDialog->show();
  FFindDialog->raise();
  FFindDialog->activateWindow();
}

void TDBGrid::FitColumnWidth(int column) {
  resizeColumnToContents(column);
  // The fitted width is stored in the definition, so a later ApplyColumnLook keeps it instead of
  // restoring the old Width.
  if (column >= 0 && column < ColumnCount()) Column(column).Width = columnWidth(column);
}

int TDBGrid::ColumnCount() const { return int(FColumns.size()); }

void TDBGrid::ClearColumnLists(int column) {
  if (column >= 0 && column < ColumnCount()) Column(column).ClearLists();
  // The repaint makes cells show text from the changed lists. A column out of range is ignored,
  // but the repaint still happens.
  viewport()->update();
}

void TDBGrid::AppendPickItem(int column, const QString& display) {
  if (column >= 0 && column < ColumnCount()) Column(column).AppendPickItem(display);
  viewport()->update();
}

void TDBGrid::AppendKeyItem(int column, const QString& key) {
  // Keys pair with pick items by position, so a cell holding the n-th key shows the n-th pick
  // item.
  if (column >= 0 && column < ColumnCount()) Column(column).AppendKeyItem(key);
  viewport()->update();
}

void TDBGrid::SetColumnLeftAligned(int column) {
  if (column < 0 || column >= ColumnCount()) return;
  // Replaces the whole alignment, vertical part included, with left and vertically centred.
  Column(column).Alignment = Qt::AlignLeft | Qt::AlignVCenter;
  viewport()->update();
}
