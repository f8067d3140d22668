// The position/grade matrix window and the export of the positions grid, each read back from the
// written file.
#include "EvalUiFixture.h"

#include "evaluation/PosEvalColumns.h"
#include "evaluation/ui/PosEvalGrid.h"
#include "evaluation/ui/UPLMatrix.h"
#include "evaluation/ui/UPosEval.h"
#include "widgets/StringGrid.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace {
// Data for the matrix: a scored project with three departments, the third left empty; F01 and the
// unrated F02 both at grade 12, H01 at grade 9, and H02 with no grade. The matrix therefore spans
// grades 12 down to 9.
class MatrixAndExport : public EvalUiFixture {
protected:
  void SetUp() override {
    EvalUiFixture::SetUp();
    // Every export in these tests is written into this folder, so it must exist.
    ASSERT_TRUE(out.isValid());
    project = AddProject(QStringLiteral("某公司"), true, 2);
    const qint64 finance = AddDept(project, "01", QStringLiteral("财务部"));
    const qint64 hr = AddDept(project, "02", QStringLiteral("人事部"));
    AddDept(project, "03", QStringLiteral("空部门"));
    AddPosition(finance, "F01", QStringLiteral("会计"), {1, 1, 1, 1, 1, 1, 1, 1, 1}, 96, 12);
    AddPosition(finance, "F02", QStringLiteral("出纳"), {}, QVariant(), 12);
    // Nine ratings of 2 and then 1 for the last two columns; the total and the grade are stored as
    // given, not worked out.
    AddPosition(hr, "H01", QStringLiteral("专员"), {2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1}, 194, 9);
    AddPosition(hr, "H02", QStringLiteral("未定级"), {});
  }
  QTemporaryDir out;
  qint64 project = 0;
};

TEST_F(MatrixAndExport, MatrixShowsNamesByGradeAndDepartmentAndExportsAWorkbook) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  const QString file = out.filePath(QStringLiteral("矩阵.xls"));
  // The scripted save dialog answers with this file and leaves the type on 2, the workbook type
  // these tests expect for .xls.
  ui.FileNames = {file};
  ui.SaveFilterIndex = 2;
  QList<QStringList> cells;
  bool maximised = false, centred = false, taller = false, wideEnough = false;
  QString title, shownAfterExport, delegateText;
  // The matrix window is modal, so everything is read inside this callback, which also exports and
  // closes the window; the checks run only after the click below returns.
  auto seen = WhenModal<TfrmPLMatrix>([&](TfrmPLMatrix* m) {
    title = m->windowTitle();
    maximised = m->windowState() & Qt::WindowMaximized;
    TStringGrid* g = m->AdvStrGrdMatrix;
    for (int r = 0; r < g->RowCount(); ++r) {
      QStringList row;
      // Cell takes the column first, then the row.
      for (int c = 0; c < g->ColCount(); ++c) row << g->Cell(c, r);
      cells << row;
    }
    // Row 1, column 1 is the grade-12 finance cell, the only one holding two names.
    const QModelIndex both = g->model()->index(1, 1);
    centred = both.data(Qt::TextAlignmentRole).value<Qt::Alignment>() == Qt::AlignCenter;
    taller = g->rowHeight(1) > g->rowHeight(2) && g->rowHeight(2) > 0;
    wideEnough = g->columnWidth(2) > g->fontMetrics().horizontalAdvance(QStringLiteral("人事部"));
    QStyleOptionViewItem option;
    option.initFrom(g);
    // The two-name cell is compared with the empty cell beside it in the same row, so only the
    // delegate's size hint decides the result.
    delegateText = g->itemDelegate()->sizeHint(option, both).height() > g->itemDelegate()->sizeHint(option, g->model()->index(1, 2)).height()
                       ? QStringLiteral("two lines")
                       : QStringLiteral("one line");
    m->btnExport->click();
    shownAfterExport = g->Cell(1, 1);
    m->btnExit->click();
  });
  w.btnMatrix->click();
  ASSERT_TRUE(*seen);
  EXPECT_EQ(title, "职位职级矩阵");
  EXPECT_TRUE(maximised);
  // A header row plus grades 12, 11, 10 and 9: grades with no positions still get a row, and the
  // ungraded H02 appears nowhere.
  ASSERT_EQ(cells.size(), 5);
  EXPECT_EQ(cells[0], QStringList({"职位", "财务部", "人事部", "空部门"}));
  // In the window the names are joined by "/" and a line break; the workbook at the end holds
  // "会计/出纳" with no break.
  EXPECT_EQ(cells[1], QStringList({"12", "会计/\r\n出纳", "", ""}));
  EXPECT_EQ(cells[2], QStringList({"11", "", "", ""}));
  EXPECT_EQ(cells[3], QStringList({"10", "", "", ""}));
  EXPECT_EQ(cells[4], QStringList({"9", "", "专员", ""}));
  EXPECT_TRUE(centred);
  EXPECT_TRUE(taller) << "a row with two names is two lines high";
  EXPECT_EQ(delegateText, "two lines");
  EXPECT_TRUE(wideEnough);
  EXPECT_EQ(shownAfterExport, "会计/\r\n出纳") << "the window keeps one name a line";
  // The proposal is the project name, the title and six digits of the current date, with ".XLS"
  // appended.
  EXPECT_EQ(ui.LastProposedName, "某公司职位职级矩阵" + QDate::currentDate().toString("yyMMdd") + ".XLS");

  QString sheet;
  QList<QStringList> book;
  ASSERT_TRUE(ReadXls(file, &sheet, &book));
  EXPECT_EQ(sheet, "职位职级矩阵");
  ASSERT_EQ(book.size(), 5);
  EXPECT_EQ(book[0], QStringList({"职位", "财务部", "人事部", "空部门"}));
  EXPECT_EQ(book[1], QStringList({"12", "会计/出纳", "", ""}));
  EXPECT_EQ(book[4], QStringList({"9", "", "专员", ""}));
}

// The program's own Qt save dialog: it opens on the workbook type with the proposed .xls name,
// and whatever type and name the user leaves it with, the file written is what its name says.
TEST_F(MatrixAndExport, TheSaveDialogProposesAWorkbookAndTheFileIsWhatItsNameSays) {
  OpenProject(project);
  // The shared dialog is left on the first type, so the cases show that the matrix export still
  // opens on the workbook type.
  dm.SaveFilterIndex = 1; // a grid export left the shared dialog on CSV
  ui.RealSaveDialog = true;
  const QString proposed = "某公司职位职级矩阵" + QDate::currentDate().toString("yyMMdd");
  struct {
    const char* Name;
    int ChooseType;     // 0: leave the type the dialog opened on; else the type's position, from 1
    const char* Typed;  // nullptr: accept the name the dialog shows
    QString Written;
    bool Workbook;
  } cases[] = {
      {"proposal accepted", 0, nullptr, proposed + ".xls", true},
      {"CSV type chosen", 1, nullptr, proposed + ".csv", false},
      {"csv name typed under the workbook type", 0, "矩阵.csv", "矩阵.csv.xls", true},
      {"name without extension", 0, "矩阵", "矩阵.xls", true},
  };
  // Each case gets its own folder and window, so the file list checked at the end shows only what
  // that case wrote.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir folder;
    TfrmPosEval w;
    w.show();
    QString openedType, openedName, typeChosen;
    std::unique_ptr<TModalWatch> dialog;
    // The file dialog watch is armed inside the matrix callback, just before the export that opens
    // the dialog, and kept in dialog so the test can check that it came up.
    auto matrix = WhenModal<TfrmPLMatrix>([&](TfrmPLMatrix* m) {
      dialog = WhenModal<QFileDialog>([&](QFileDialog* d) {
        openedType = d->selectedNameFilter();
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        openedName = edit ? edit->text() : QString();
        // ChooseType counts from 1 in nameFilters order, so 1 selects the first type.
        if (c.ChooseType > 0) d->selectNameFilter(d->nameFilters().value(c.ChooseType - 1));
        typeChosen = d->selectedNameFilter();
        const QString name = c.Typed ? QString::fromUtf8(c.Typed) : (edit ? edit->text() : QString());
        // A full path goes into the name field so the file lands in this case's folder.
        if (edit) edit->setText(folder.filePath(name));
        QMetaObject::invokeMethod(d, "accept"); // the dialog's own accept, as its save button runs it
      });
      m->btnExport->click();
      m->btnExit->click();
    });
    w.btnMatrix->click();
    ASSERT_TRUE(*matrix);
    ASSERT_TRUE(dialog && *dialog);
    EXPECT_TRUE(openedType.startsWith(QStringLiteral("Microsoft Office Excel 工作簿"))) << openedType.toStdString();
    EXPECT_EQ(openedName, proposed + ".xls");
    if (c.ChooseType == 1) EXPECT_TRUE(typeChosen.startsWith(QStringLiteral("CSV"))) << typeChosen.toStdString();
    // Exactly one file with the expected name: "矩阵.csv" typed under the workbook type, for
    // example, is written as "矩阵.csv.xls".
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{c.Written});
    const QByteArray bytes = ReadAll(folder.filePath(c.Written));
    // The leading bytes of the file must match Workbook in both directions, not merely be present
    // when it is true.
    EXPECT_EQ(bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), c.Workbook) << "a workbook exactly when the name says .xls";
    if (c.Workbook) {
      QString sheet;
      QList<QStringList> book;
      ASSERT_TRUE(ReadXls(folder.filePath(c.Written), &sheet, &book));
      ASSERT_EQ(book.size(), 5);
      EXPECT_EQ(book[1], QStringList({"12", "会计/出纳", "", ""}));
    } else {
      // The CSV must start with these bytes, the header line and the grade-12 row, with the two
      // names on one line and each row ended by CRLF.
      EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" + QStringLiteral("职位,财务部,人事部,空部门\r\n12,会计/出纳,,\r\n").toUtf8())) << bytes.toStdString();
    }
  }
}

// The grade is typed into H02's cell and the row is never left, so the matrix sees the grade only
// if it is saved before the matrix is built.
TEST_F(MatrixAndExport, TheRowBeingTypedIsSavedBeforeTheMatrixIsBuilt) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  TPosEvalGrid* g = w.dbgrdhPosting;
  int row = -1;
  // The row is found by name because the test assumes no order for the grid's rows.
  for (int r = 0; r < g->model()->rowCount(); ++r)
    if (g->CellText(r, TPosEvalColumns::IndexOf("pos_name")) == "未定级") row = r;
  ASSERT_GE(row, 0);
  TypeIntoCell(g, row, TPosEvalColumns::IndexOf("sal_grade"), "10");
  QString cell;
  auto seen = WhenModal<TfrmPLMatrix>([&](TfrmPLMatrix* m) {
    // Column 2 is the second department and row 3 is grade 10, where H02 must now appear.
    cell = m->AdvStrGrdMatrix->Cell(2, 3);
    // Closing with reject skips the export.
    m->reject();
  });
  w.btnMatrix->click();
  ASSERT_TRUE(*seen);
  EXPECT_EQ(cell, "未定级");
}

TEST_F(MatrixAndExport, ScoredGridExportsEveryColumnAsShown) {
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  // The name has no extension; with type 2 the file is written as "岗位.xls", which is read back
  // below.
  ui.FileNames = {out.filePath(QStringLiteral("岗位"))};
  ui.SaveFilterIndex = 2;
  w.btnExport->click();
  EXPECT_TRUE(ui.LastProposedName.startsWith("员工薪酬套档-"));
  // Twelve characters follow the fixed prefix.
  EXPECT_EQ(ui.LastProposedName.size(), QStringLiteral("员工薪酬套档-").size() + 12);
  EXPECT_TRUE(w.dbgrdhPosting->SelectedRows().isEmpty()) << "no rows stay selected";

  QString sheet;
  QList<QStringList> book;
  ASSERT_TRUE(ReadXls(out.filePath(QStringLiteral("岗位.xls")), &sheet, &book));
  ASSERT_EQ(book.size(), 5);
  QStringList titles;
  // The header row must equal the own title of every column, in column order.
  for (const TPosEvalColumns::TColumn& c : TPosEvalColumns::Columns()) titles << TPosEvalColumns::OwnTitle(c);
  EXPECT_EQ(book[0], titles);
  // F01's category column is empty, its last two ratings are NULL and show as empty, and the total
  // and grade close the row.
  EXPECT_EQ(book[1], QStringList({"F01", "会计", "财务部", "", "1", "1", "1", "1", "1", "1", "1", "1", "1", "", "", "96", "12"}));
  EXPECT_EQ(book[3], QStringList({"H01", "专员", "人事部", "", "2", "2", "2", "2", "2", "2", "2", "2", "2", "1", "1", "194", "9"}));

  // cancelling writes nothing and leaves no selection either
  ui.FileNames.clear();
  w.btnExport->click();
  // After the cancelled export, the grid must still have no rows selected.
  EXPECT_TRUE(w.dbgrdhPosting->SelectedRows().isEmpty());
}

TEST_F(MatrixAndExport, HandGradedGridExportsOnlyItsVisibleColumns) {
  // Every project is switched to hand-graded before the window opens, so it shows the hand-graded
  // column set.
  Exec(QStringLiteral("UPDATE tavro_projects SET PE_mode=0"));
  OpenProject(project);
  TfrmPosEval w;
  w.show();
  // Type 1 with an upper-case ".CSV" name; the file is read back under exactly that name.
  ui.FileNames = {out.filePath(QStringLiteral("岗位.CSV"))};
  ui.SaveFilterIndex = 1;
  w.btnExport->click();
  const QByteArray csv = ReadAll(out.filePath(QStringLiteral("岗位.CSV")));
  ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
  // The three leading bytes are skipped; the remaining lines are a header and one line for each of
  // the four positions, with only five columns each.
  const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], "岗位编号,岗位名称,所属部门,岗位类别,职级");
  EXPECT_EQ(lines[1], "F01,会计,财务部,,12");
  // H02 has no grade, so its line ends with an empty field.
  EXPECT_EQ(lines[4], "H02,未定级,人事部,,");
}
} // namespace
