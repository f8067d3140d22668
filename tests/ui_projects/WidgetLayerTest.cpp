// The data-aware widget layer over a real data set: what the cells show and store, posting when a
// row is left, the update hook, Enter and appending, selection, find, the field controls.
#include "UiFixture.h"

#include "widgets/BandHeaderView.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/GridExportSource.h"
#include "widgets/StringGrid.h"

#include <QElapsedTimer>
#include <QKeyEvent>

namespace {
class WidgetLayer : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    Exec("INSERT INTO tavro_projects (project_name, created_at) VALUES ('P', '2024-01-01 00:00:00')");
    ASSERT_TRUE(dm.OpenProject("1"));
    Exec("INSERT INTO tavro_depts (project_id, dept_code, dept_name, dept_class) VALUES (1, '01', '财务部', '1'), (1, '02', '人事部', '2'), (1, '03', "
         "'市场部', '9')");
    dm.LoadDeptList();
    grid = std::make_unique<TDBGrid>();
    grid->AddColumn("dept_code", "部门|编号", 60, Qt::AlignCenter);
    grid->AddColumn("dept_name", "部门|名称", 120);
    TDBGridColumn& cls = grid->AddColumn("dept_class", "类别", 80);
    cls.SetPickList({"职能", "业务"});
    cls.SetKeyList({"1", "2"});
    grid->SetDataSource(&dm.dsDept);
    grid->resize(400, 300);
    grid->show();
  }
  void TearDown() override { grid.reset(); }
  // Sends only a key press, synchronously, with no release. The text argument is what typing
  // handlers read; for example, "A" starts a row in the empty grid.
  void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
  }
  std::unique_ptr<TDBGrid> grid;
};

// Row 2 holds key '9', which has no pick text. Storing "业务" writes its key "2". The list refill
// then proves that a cell's text is looked up in the current lists and not kept from before.
TEST_F(WidgetLayer, KeyColumnsShowThePickTextAndStoreTheKey) {
  EXPECT_EQ(grid->CellText(0, 2), "职能");
  EXPECT_EQ(grid->CellText(1, 2), "业务");
  EXPECT_EQ(grid->CellText(2, 2), "") << "a key without a text shows nothing";
  ASSERT_TRUE(grid->StoreCell(2, 2, "业务"));
  // The store leaves the row in dsEdit, and the field holds the key rather than the text the cell
  // shows.
  EXPECT_EQ(dm.FDQryDept.FieldByName("dept_class").AsString(), "2");
  EXPECT_EQ(grid->CellText(2, 2), "业务");
  // the data module fills the lists through IDataGrid
  grid->ClearColumnLists(2);
  // Column k of the query becomes the key list and column v the pick list of grid column 2, so key
  // '9' now shows "其他".
  dm.FillColumnLists("Select '9' As k, '其他' As v", grid.get(), 2, "k", "v");
  // Row 2 still holds the unposted key "2", which the new lists lack. Row 1's stored "2" is now
  // unknown too.
  EXPECT_EQ(grid->CellText(2, 2), "") << "the lists were replaced";
  EXPECT_EQ(grid->CellText(1, 2), "");
  // Cancelling restores row 2's stored key '9', which the replaced lists map to "其他".
  dm.FDQryDept.Cancel();
  EXPECT_EQ(grid->CellText(2, 2), "其他");
}

TEST_F(WidgetLayer, LeavingARowPostsIt) {
  // The current row is set first, so the store below edits the row the data set is already on.
  grid->setCurrentIndex(grid->model()->index(0, 1));
  ASSERT_TRUE(grid->StoreCell(0, 1, "财务中心"));
  // The store only puts the data set in dsEdit; nothing reaches the table yet.
  EXPECT_EQ(dm.FDQryDept.State(), TDataSetState::dsEdit);
  EXPECT_EQ(Text("SELECT dept_name FROM tavro_depts WHERE dept_code='01'"), "财务部") << "not stored before the row is left";
  // Moving the grid's current row posts row 0 and moves the data set's cursor to row 1.
  grid->setCurrentIndex(grid->model()->index(1, 1));
  EXPECT_EQ(dm.FDQryDept.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(dm.FDQryDept.CurrentRow(), 1);
  EXPECT_EQ(Text("SELECT dept_name FROM tavro_depts WHERE dept_code='01'"), "财务中心");
  // storing into another row posts the row being edited first
  ASSERT_TRUE(grid->StoreCell(1, 1, "人力部"));
  // Storing into row 2 while row 1 is being edited posts row 1 first. Row 2 then stays pending
  // until PostPending.
  ASSERT_TRUE(grid->StoreCell(2, 1, "营销部"));
  EXPECT_EQ(Text("SELECT dept_name FROM tavro_depts WHERE dept_code='02'"), "人力部");
  // PostPending writes the row still in edit without moving the current row.
  grid->PostPending();
  EXPECT_EQ(Text("SELECT dept_name FROM tavro_depts WHERE dept_code='03'"), "营销部");
}

TEST_F(WidgetLayer, TheUpdateHookRunsBeforeTheValueIsStored) {
  QStringList seen;
  // The hook gets the value by reference and a handled flag. Changing the value changes what is
  // stored ("审计" becomes "审计部"). Setting handled skips the store entirely.
  grid->Column(1).OnUpdateData = [&](TDBGridColumn& column, QVariant& value, bool& handled) {
    seen << column.FieldName + "=" + value.toString();
    if (value.toString() == "拒绝") handled = true;
    else value = value.toString() + "部";
  };
  ASSERT_TRUE(grid->StoreCell(0, 1, "审计"));
  EXPECT_EQ(dm.FDQryDept.FieldByName("dept_name").AsString(), "审计部");
  // StoreCell still reports true when the hook handled the value, yet the field keeps "审计部".
  ASSERT_TRUE(grid->StoreCell(0, 1, "拒绝"));
  EXPECT_EQ(dm.FDQryDept.FieldByName("dept_name").AsString(), "审计部");
  EXPECT_EQ(seen, (QStringList{"dept_name=审计", "dept_name=拒绝"}));
  // a key column hands the hook the key
  QVariant key;
  // For a key column the hook sees "2", the key of "业务", not the pick text.
  grid->Column(2).OnUpdateData = [&](TDBGridColumn&, QVariant& value, bool&) { key = value; };
  grid->StoreCell(0, 2, "业务");
  EXPECT_EQ(key.toString(), "2");
}

TEST_F(WidgetLayer, EnterMovesToTheNextCellAndPastTheLastRowAppends) {
  grid->setFocus();
  // Starting on the last row: Return moves (2,0) to (2,1) to (2,2). The third Return, past the
  // last cell, appends row 3 in dsInsert.
  grid->setCurrentIndex(grid->model()->index(2, 0));
  Key(grid.get(), Qt::Key_Return);
  EXPECT_EQ(grid->currentIndex().column(), 1);
  Key(grid.get(), Qt::Key_Return);
  Key(grid.get(), Qt::Key_Return);
  EXPECT_EQ(grid->model()->rowCount(), 4) << "Enter past the last cell adds a row at the end";
  EXPECT_EQ(grid->currentIndex().row(), 3);
  EXPECT_EQ(dm.FDQryDept.State(), TDataSetState::dsInsert);
  // leaving the untouched new row drops it
  grid->setCurrentIndex(grid->model()->index(0, 0));
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_depts"), 3);
  // a typed new row is posted when left, stamped with the project
  grid->setCurrentIndex(grid->model()->index(2, 0));
  // Down on the last row appends a row as Enter does, which the assert of 4 rows confirms.
  Key(grid.get(), Qt::Key_Down);
  ASSERT_EQ(grid->model()->rowCount(), 4);
  ASSERT_TRUE(grid->StoreCell(3, 1, "新部门"));
  // Leaving the typed row posts it. project_id is 1 although the grid has no column for it.
  grid->setCurrentIndex(grid->model()->index(0, 0));
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_depts WHERE project_id=1 AND dept_name='新部门'"), 1);
  // Escape drops a new row's typing
  Key(grid.get(), Qt::Key_Insert);
  grid->StoreCell(4, 1, "作废");
  Key(grid.get(), Qt::Key_Escape);
  EXPECT_EQ(grid->model()->rowCount(), 4);
}

TEST_F(WidgetLayer, TypingIntoAnEmptyGridStartsTheFirstRow) {
  Exec("DELETE FROM tavro_depts");
  // Reloading after the delete leaves the data set and grid with no rows.
  dm.LoadDeptList();
  EXPECT_EQ(grid->model()->rowCount(), 0);
  grid->setFocus();
  // A printable key on an empty grid starts an insert row; the text "A" is what makes it a typed
  // key.
  Key(grid.get(), Qt::Key_A, "A");
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(dm.FDQryDept.State(), TDataSetState::dsInsert);
}

TEST_F(WidgetLayer, ReadOnlyGridsSelectWholeRowsAndFind) {
  grid->SetReadOnly(true);
  grid->SetRowSelect(true);
  // Read-only refuses stores, and the model drops ItemIsEditable for every cell.
  EXPECT_FALSE(grid->StoreCell(0, 1, "x"));
  EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
  grid->SelectAllRows();
  // Selected rows come back as row numbers in ascending order.
  EXPECT_EQ(grid->SelectedRows(), (QList<int>{0, 1, 2}));
  grid->ClearSelectedRows();
  EXPECT_TRUE(grid->SelectedRows().isEmpty());
  grid->setCurrentIndex(grid->model()->index(0, 0));
  // The search starts after the current row: from row 0, "市场" first matches row 2, and the data
  // set's cursor moves with it.
  ASSERT_TRUE(grid->FindNext("市场"));
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_EQ(dm.FDQryDept.CurrentRow(), 2) << "the data set follows the grid";
  // Every row contains "部", so a match on row 0 after starting from row 2 (the last row) shows the
  // search wraps rather than staying put.
  ASSERT_TRUE(grid->FindNext("部")) << "wraps around";
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_FALSE(grid->FindNext("不存在"));
  // the export source reads what the grid shows for the selected rows
  grid->selectRow(1);
  TGridExportSource src(grid.get());
  EXPECT_EQ(src.RowCount(), 1);
  EXPECT_EQ(src.ColumnTitle(1), "名称");
  EXPECT_EQ(src.CellText(0, 2), "业务");
}

TEST_F(WidgetLayer, BandsMakeATwoLevelHeaderAndHiddenColumnsLeaveIt) {
  auto* header = qobject_cast<TBandHeaderView*>(grid->horizontalHeader());
  ASSERT_TRUE(header);
  EXPECT_TRUE(header->HasBands());
  // Height with two header levels, compared after the banded columns are hidden.
  const int two = header->sizeHint().height();
  // Hiding both columns of the "部门" band leaves only "类别", so the header falls to one level.
  grid->SetColumnVisible(0, false);
  grid->SetColumnVisible(1, false);
  EXPECT_FALSE(header->HasBands());
  EXPECT_LT(header->sizeHint().height(), two);
  EXPECT_TRUE(grid->isColumnHidden(1));
}

TEST_F(WidgetLayer, FieldControlsShowAndStoreTheCurrentRow) {
  TDBEdit edit;
  edit.Bind(&dm.dsDept, "dept_name");
  TDBComboBox combo;
  // Items and keys pair by position, as in the grid's pick and key lists.
  combo.SetItems({"职能", "业务"}, {"1", "2"});
  combo.Bind(&dm.dsDept, "dept_class");
  EXPECT_EQ(edit.text(), "财务部");
  EXPECT_EQ(combo.currentText(), "职能");
  // Moving the data set's cursor refreshes both bound controls.
  dm.FDQryDept.Next();
  EXPECT_EQ(edit.text(), "人事部");
  EXPECT_EQ(combo.currentText(), "业务");
  // Emitting textEdited stands in for typing. For this text field the value is stored at once and
  // the data set enters dsEdit.
  emit edit.textEdited("人资部");
  EXPECT_EQ(dm.FDQryDept.State(), TDataSetState::dsEdit);
  EXPECT_EQ(dm.FDQryDept.FieldByName("dept_name").AsString(), "人资部");
  // Choose(0) stores the key "1", not the text.
  combo.Choose(0);
  EXPECT_EQ(dm.FDQryDept.FieldByName("dept_class").AsString(), "1");
  // Cancelling reverts the row, and both controls show its stored values again.
  dm.FDQryDept.Cancel();
  EXPECT_EQ(edit.text(), "人事部");
  EXPECT_EQ(combo.currentText(), "业务");

  // a check box on a Boolean field, a lookup combo over a list data set
  dm.PrjOperation(5);
  TDBCheckBox hide("隐藏项目");
  hide.Bind(&dm.dsProject, "Hide");
  EXPECT_FALSE(hide.isChecked());
  // The click toggles the box and stores true into the Boolean field.
  hide.click();
  EXPECT_TRUE(dm.FDQryProject.FieldByName("Hide").AsBoolean());
  dm.LoadIndusCls();
  TDBLookupComboBox cls;
  // The list comes from dsInudsCls, with id as the stored key and name as the shown text.
  cls.SetListSource(&dm.dsInudsCls, "id", "name");
  cls.SyncListCursor = true;
  cls.Bind(&dm.dsProject, "indus_cls_id");
  ASSERT_GE(cls.count(), 2);
  EXPECT_EQ(cls.currentIndex(), -1);
  cls.Choose(1);
  // KeyItems holds the keys in list order, so Choose(1) stores the second key.
  EXPECT_EQ(dm.FDQryProject.FieldByName("indus_cls_id").AsString(), cls.KeyItems[1]);
  EXPECT_EQ(dm.FDQryIndusCls.CurrentRow(), 1) << "the list data set follows the choice";
  // The edit is cancelled so the project row is not left pending.
  dm.FDQryProject.Cancel();
}

// A number is stored when its edit is left; storing another field of the row meanwhile keeps the
// typed number, while cancelling the row or moving to another one discards it.
TEST_F(WidgetLayer, TypedNumberSurvivesAnotherFieldBeingStored) {
  dm.PrjOperation(5);
  TDBEdit name, levels;
  name.Bind(&dm.dsProject, "project_name");
  levels.Bind(&dm.dsProject, "levels");
  // The stored number is kept so the cancel can be checked. It must differ from "9", or the first
  // half would prove nothing.
  const QString storedLevels = levels.text();
  ASSERT_NE(storedLevels, "9");
  // setText followed by textEdited repeats what typing does to a line edit.
  levels.setText("9");
  emit levels.textEdited("9");
  // Storing another field of the same row must not reload the levels edit from the field, which
  // still holds the old number.
  emit name.textEdited("新名称");
  EXPECT_EQ(levels.text(), "9") << "the typed number is kept";
  emit levels.editingFinished();
  EXPECT_EQ(dm.FDQryProject.FieldByName("levels").AsString(), "9");
  EXPECT_EQ(dm.FDQryProject.FieldByName("project_name").AsString(), "新名称");

  levels.setText("11");
  emit levels.textEdited("11");
  // Cancelling while "11" is typed resets the edit to the stored text. The editingFinished after
  // it then stores nothing and starts no edit.
  dm.FDQryProject.Cancel();
  EXPECT_EQ(levels.text(), storedLevels) << "a cancelled row shows its stored values";
  emit levels.editingFinished();
  EXPECT_EQ(dm.FDQryProject.FieldByName("levels").AsString(), storedLevels);
  EXPECT_EQ(dm.FDQryProject.State(), TDataSetState::dsBrowse);
}

TEST_F(WidgetLayer, AHundredThousandRowsAreShownWithoutCopying) {
  TDataSet big(&dm.FDConn, "big");
  // The recursive query yields ids 1 to 100000, each named 'staff' followed by its id.
  big.SQL = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) SELECT i AS id, 'staff' || i AS name FROM n";
  big.Open();
  TDataSource src(&big);
  TDBGrid g;
  g.AddColumn("id", "编号");
  g.AddColumn("name", "姓名");
  g.resize(400, 400);
  // The 3000 ms limit covers binding, showing, scrolling to the end, moving to the last row and
  // fitting a column.
  QElapsedTimer t;
  t.start();
  g.SetDataSource(&src);
  g.show();
  QApplication::processEvents();
  g.scrollToBottom();
  // Row 99999 is the last row, id 100000.
  g.setCurrentIndex(g.model()->index(99999, 1));
  QApplication::processEvents();
  g.FitColumnWidth(1);
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_EQ(g.model()->rowCount(), 100000);
  EXPECT_EQ(g.CellText(99999, 1), "staff100000");
  // Setting the grid's current index moved the data set's cursor to the same row.
  EXPECT_EQ(big.CurrentRow(), 99999);
}

TEST(StringGrid, FixedCellsAreNotEditableAndTheSizeKeepsTheTexts) {
  TStringGrid g;
  // SetSize takes columns then rows, as ColCount shows after SetSize(4, 3). SetFixed fixes the
  // first column and the first row.
  g.SetSize(3, 2);
  g.SetFixed(1, 1);
  g.SetCell(0, 0, "职级");
  g.SetCell(1, 1, "100");
  g.SetEditing(true);
  // The model's index is (row, column), while SetCell and Cell take the column first: index(1, 2)
  // is Cell(2, 1).
  EXPECT_FALSE(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(g.model()->flags(g.model()->index(1, 1)) & Qt::ItemIsEditable);
  // Row 1 column 0 lies in the fixed column, so setData refuses it.
  EXPECT_FALSE(g.model()->setData(g.model()->index(1, 0), "x"));
  EXPECT_TRUE(g.model()->setData(g.model()->index(1, 2), "200"));
  EXPECT_EQ(g.Cell(2, 1), "200");
  // Growing the grid keeps the texts already set.
  g.SetSize(4, 3);
  EXPECT_EQ(g.Cell(0, 0), "职级");
  EXPECT_EQ(g.Cell(1, 1), "100");
  EXPECT_EQ(g.ColCount(), 4);
  // Turning editing off removes the editable flag from non-fixed cells as well.
  g.SetEditing(false);
  EXPECT_FALSE(g.model()->flags(g.model()->index(1, 1)) & Qt::ItemIsEditable);
}
} // namespace
