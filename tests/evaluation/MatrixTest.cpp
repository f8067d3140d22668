// The position/grade matrix: its layout, departments found by id, and its workbook export.
#include "EvalFixture.h"
#include "XlsReader.h"

#include "core/Exceptions.h"
#include "core/MemoryControls.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Fixture project with four departments listed by code, two of them sharing a name, plus a second
// project whose own department repeats that name. The positions sit at grades 12 and 9 and one has
// no grade. The matrix therefore has to keep departments apart by id and leave out other projects.
class Matrix : public ::testing::Test {
protected:
  void SetUp() override {
    project = f.AddProject(QStringLiteral("某公司"), true, 3);
    // listed by code: 01 O'Brien部, 02 研发部, 03 研发部 (a second one of that name), 04 空部门
    const qint64 quote = f.AddDept(project, "01", QStringLiteral("O'Brien部"));
    const qint64 rd1 = f.AddDept(project, "02", QStringLiteral("研发部"));
    const qint64 rd2 = f.AddDept(project, "03", QStringLiteral("研发部"));
    f.AddDept(project, "04", QStringLiteral("空部门"));
    const qint64 otherProject = f.AddProject(QStringLiteral("别的"), true, 3);
    // This department belongs to the other project and its position has grade 10. Grade 10 lies
    // inside 12..9, so if LoadPLMatrix read that project a cell in the grade-10 row would fill,
    // which the first test rules out.
    const qint64 foreign = f.AddDept(otherProject, "01", QStringLiteral("研发部"));
    f.AddPosition(quote, QStringLiteral("A岗"), {}, QVariant(), 12);
    f.AddPosition(quote, QStringLiteral("B岗"), {}, QVariant(), 12);
    f.AddPosition(rd1, QStringLiteral("丙"), {}, QVariant(), 9);
    f.AddPosition(rd2, QStringLiteral("丁"), {}, QVariant(), 9);
    // A position without a grade must add neither a row nor a cell.
    f.AddPosition(rd2, QStringLiteral("无职级"), {});
    f.AddPosition(foreign, QStringLiteral("别人的"), {}, QVariant(), 10);
    f.Open(project);
  }
  TEvalFixture f;
  qint64 project = 0;
};

// Rows run down from the highest grade, 12, to the lowest, 9, with one row for every integer in
// between even when it is empty: 12 - 9 + 1 = 4 rows plus the header makes 5. Columns are the
// grade column plus one per department of the open project, including the empty one: 1 + 4 = 5.
TEST_F(Matrix, GradesFromHighestToLowestByDepartment) {
  TMemoryStringGrid grid;
  EXPECT_TRUE(f.DM->LoadPLMatrix(&grid));
  ASSERT_EQ(grid.ColCount(), 5);
  ASSERT_EQ(grid.RowCount(), 5); // 12, 11, 10, 9
  EXPECT_EQ(grid.FixedCols, 1);
  EXPECT_EQ(grid.FixedRows, 1);
  const QStringList header = {"职位", "O'Brien部", "研发部", "研发部", "空部门"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.Cell(c, 0), header[c]);
  const QStringList grades = {"12", "11", "10", "9"};
  for (int r = 1; r < 5; ++r) EXPECT_EQ(grid.Cell(0, r), grades[r - 1]);
  // Two positions of one department and grade share one cell, joined by "/" and a CRLF.
  EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("A岗/\r\nB岗"));
  // each of the two departments of one name shows its own positions
  EXPECT_EQ(grid.Cell(2, 4), QStringLiteral("丙"));
  EXPECT_EQ(grid.Cell(3, 4), QStringLiteral("丁"));
  // grades without positions, the empty department and another project's position stay empty
  for (int r = 2; r <= 3; ++r)
    for (int c = 1; c < 5; ++c) EXPECT_EQ(grid.Cell(c, r), QString()) << r << "," << c;
  // Department 04 has no positions but still keeps its column, empty in every grade row.
  for (int r = 1; r < 5; ++r) EXPECT_EQ(grid.Cell(4, r), QString());

  const QStringList& log = f.Ui.ProgressLog;
  EXPECT_EQ(log.value(0), QStringLiteral("title:生成职级职位矩阵... ..."));
  // The range 0-16 is 4 grade rows times 4 department columns, and the last info line names row 4,
  // column 4, the final cell.
  EXPECT_TRUE(log.contains("range:0-16"));
  EXPECT_EQ(log.last(), QStringLiteral("info:正在处理第 4 行，第 4 列数据！"));
  // The progress window is closed again and the temporary query is left inactive after the load.
  EXPECT_EQ(f.Ui.ProgressOpen, 0);
  EXPECT_FALSE(f.DM->FDQryTemp.Active());
}

// With every sal_grade NULL only the header row remains. The grid is first sized 7x7 and given a
// stale cell, so both its size and its old contents must be reset by the load.
TEST_F(Matrix, WithoutGradesOnlyTheHeadersAndWithoutDepartmentsOneEmptyColumn) {
  f.Exec("UPDATE tavro_positions SET sal_grade=NULL");
  TMemoryStringGrid grid;
  grid.SetSize(7, 7);
  grid.SetCell(3, 3, "旧的");
  f.DM->LoadPLMatrix(&grid);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.Cell(3, 3), QString());

  // A project without departments still gets one blank column after the grade header, so ColCount
  // is 2 and not 1.
  const qint64 empty = f.AddProject(QStringLiteral("空项目"), true, 3);
  f.Open(empty);
  f.DM->LoadPLMatrix(&grid);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("职位"));
  EXPECT_EQ(grid.Cell(1, 0), QString());
}

TEST_F(Matrix, ExportProposesAWorkbookAndWritesWhatTheFileNameSays) {
  // The proposed name is the project name, a fixed title and the date as yyMMdd plus ".XLS":
  // 2024-03-15 gives 240315.
  EXPECT_EQ(TDMSys::PLMatrixFileName(QStringLiteral("某公司"), QDate(2024, 3, 15)), QStringLiteral("某公司职位职级矩阵240315.XLS"));
  TMemoryStringGrid grid;
  f.DM->LoadPLMatrix(&grid);
  // Each case gives the typed name, the filter the dialog is left on, the file expected on disk
  // and whether that file must parse as an xls. Filter 2 adds .xls unless the name already ends in
  // .xls, so "m3.csv" becomes "m3.csv.xls". Filter 1 adds .csv, so "m5.XLS" becomes "m5.XLS.csv".
  // Filter 3 adds .htm.
  struct {
    const char* Typed;
    int Filter; // the type the user leaves the dialog on
    const char* Written;
    bool Workbook;
  } cases[] = {
      {"m1.xls", 2, "m1.xls", true},      {"m2", 2, "m2.xls", true},         {"m3.csv", 2, "m3.csv.xls", true},
      {"m4.csv", 1, "m4.csv", false},     {"m5.XLS", 1, "m5.XLS.csv", false}, {"m6", 3, "m6.htm", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    QTemporaryDir dir;
    // The shared dialog is left on CSV beforehand. Expecting LastOfferedFilterIndex 2 then shows
    // that ExportPL opens on the workbook type anyway.
    f.DM->SaveFilterIndex = 1; // the last grid export left the shared dialog on CSV
    f.Ui.FileNames = {dir.filePath(c.Typed)};
    f.Ui.SaveFilterIndex = c.Filter;
    EXPECT_TRUE(f.DM->ExportPL(&grid));
    EXPECT_EQ(f.Ui.LastOfferedFilterIndex, 2) << "the dialog opens on the workbook type";
    // The proposal uses today's date, so the expected name is built the same way instead of being
    // fixed.
    EXPECT_EQ(f.Ui.LastProposedName, TDMSys::PLMatrixFileName(QStringLiteral("某公司"), QDate::currentDate()));
    EXPECT_EQ(f.Ui.LastFilter, TDMSys::SavePagesDialogFilter) << "the matrix is offered as PDF too";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{c.Written}) << "one file, named as written";
    const QString file = dir.filePath(c.Written);
    TXlsReader book;
    QString error;
    // Read must fail for the CSV and HTM outputs, so a non-workbook file is never written under
    // the xls format.
    EXPECT_EQ(book.Read(file, &error), c.Workbook) << error.toStdString();
    if (c.Workbook) {
      ASSERT_EQ(book.SheetCount(), 1);
      EXPECT_EQ(book.SheetName(0), QStringLiteral("职位职级矩阵"));
      ASSERT_EQ(book.Rows(0).size(), 5);
      for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 5; ++col) EXPECT_EQ(book.Cell(0, r, col), QString(grid.Cell(col, r)).remove("\r\n")) << r << "," << col;
      EXPECT_EQ(book.Cell(0, 1, 1), QStringLiteral("A岗/B岗"));
    } else {
      const QString text = QString::fromUtf8(ReadAll(file));
      EXPECT_TRUE(text.contains(QStringLiteral("A岗/B岗"))) << text.toStdString();
    }
    // Exporting must not change the grid shown in the window.
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("A岗/\r\nB岗")) << "the window keeps one name a line";
  }
  EXPECT_TRUE(f.Ui.Shown.isEmpty()) << "one sheet needs no word";

  // the newer workbook keeps one name a line, wrapped, as the window shows the cell
  QTemporaryDir dir;
  f.Ui.FileNames = {dir.filePath("m7")};
  // Filter 6 writes .xlsx, so "m7" becomes "m7.xlsx". A Python script reads the file back as JSON
  // with per-sheet rows and per-cell v and wrap.
  f.Ui.SaveFilterIndex = 6;
  EXPECT_TRUE(f.DM->ExportPL(&grid));
  ASSERT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"m7.xlsx"});
  QProcess reader;
  reader.start("/usr/bin/python3", {SourcePath("tests/reports/read_xlsx.py"), dir.filePath("m7.xlsx")});
  ASSERT_TRUE(reader.waitForFinished(60000));
  const QJsonObject sheet = QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value("sheets").toArray()[0].toObject();
  EXPECT_EQ(sheet.value("name").toString(), QStringLiteral("职位职级矩阵"));
  // Row 1, column 1 is grade 12 under the first department, the cell that holds two names.
  const QJsonObject cell = sheet.value("rows").toArray()[1].toArray()[1].toObject();
  EXPECT_EQ(cell.value("v").toString(), QStringLiteral("A岗/\nB岗"));
  EXPECT_TRUE(cell.value("wrap").toBool());
  EXPECT_EQ(sheet.value("rows").toArray()[1].toArray()[0].toObject().value("v").toDouble(), 12) << "the grade is a number";

  // cancelling writes nothing
  f.Ui.FileNames.clear();
  // An empty FileNames list stands for a cancelled dialog, and ExportPL then returns false.
  EXPECT_FALSE(f.DM->ExportPL(&grid));
}

// After the save, a cell whose single name contains "/" still reads "A/B" in the grid and gains no
// line break at the slash.
TEST_F(Matrix, ANameWithASlashKeepsItsOwnLineBreaksAfterTheExport) {
  f.Exec("UPDATE tavro_positions SET pos_name='A/B' WHERE pos_name='丙'");
  TMemoryStringGrid grid;
  f.DM->LoadPLMatrix(&grid);
  QTemporaryDir dir;
  f.DM->SavePLMatrix(&grid, dir.filePath("m.xls"));
  EXPECT_EQ(grid.Cell(2, 4), QStringLiteral("A/B"));
}

} // namespace

namespace {

// With 300 departments the grid has 301 columns, beyond the 256 an xls holds. Only departments 0,
// 100 and 200 get a position, all at grade 50, so there is a single grade row.
TEST(WideMatrix, MoreDepartmentsThanAWorkbookHoldsAreRefusedAsXlsAndWrittenInOtherTypes) {
  TEvalFixture f;
  const qint64 project = f.AddProject(QStringLiteral("大公司"), true, 3);
  for (int d = 0; d < 300; ++d) {
    // Codes are padded to three digits, D000..D299, so listing by code keeps the numeric order.
    const qint64 dept = f.AddDept(project, QStringLiteral("D%1").arg(d, 3, 10, QChar('0')), QStringLiteral("部门%1").arg(d));
    if (d % 100 == 0) f.AddPosition(dept, QStringLiteral("岗位%1").arg(d), {}, QVariant(), 50);
  }
  f.Open(project);
  TMemoryStringGrid grid;
  f.DM->LoadPLMatrix(&grid);
  ASSERT_EQ(grid.ColCount(), 301);
  QTemporaryDir dir;

  // as a workbook it cannot be written: the writer's reason reaches the caller, and no file is
  // left under any name
  for (const char* typed : {"matrix.xls", "matrix"}) {
    f.Ui.FileNames = {dir.filePath(typed)};
    f.Ui.SaveFilterIndex = 2;
    // ExportPL must throw EInOutError here. A normal return counts as a failure, whatever value it
    // returns.
    try {
      f.DM->ExportPL(&grid);
      ADD_FAILURE() << typed << ": written although too wide";
    } catch (const EInOutError& e) {
      // The message carries both the 256-column limit and this table's 301 columns.
      EXPECT_TRUE(QString(e.what()).contains(QStringLiteral("xls 格式最多容纳 256 列，本表有 301 列"))) << e.what();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << typed;
  }

  // CSV has no column limit: the same bare name "matrix" is written as matrix.csv.
  f.Ui.FileNames = {dir.filePath("matrix")};
  f.Ui.SaveFilterIndex = 1;
  EXPECT_TRUE(f.DM->ExportPL(&grid));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"matrix.csv"});
  const QString csv = QString::fromUtf8(ReadAll(dir.filePath("matrix.csv")));
  EXPECT_TRUE(csv.contains(QStringLiteral("部门299"))) << csv.left(200).toStdString();
  // The grade-50 row starts with the grade, then the position of department 0 (the first
  // department column), then the empty cell of department 1.
  EXPECT_TRUE(csv.contains(QStringLiteral("50,岗位0,"))) << csv.toStdString();
}

} // namespace
