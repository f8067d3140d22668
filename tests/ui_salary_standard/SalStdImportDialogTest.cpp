// The import dialog: choosing a file, importing it with its question and message, and the
// example picture.
#include "SalStdUiFixture.h"

#include "salary_standard/ui/SalStdArtwork.h"
#include "salary_standard/ui/USalStdImport.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Builds the path of a test file under the source tree's salary-standard data folder, so each test
// names only the file.
QString Fixture(const QString& name) { return SourcePath("tests/data/salary_standard/" + name); }
} // namespace

TEST_F(SalStdUi, ImportDialogImportsTheChosenFile) {
  // Grades 46 through 53 inclusive make eight grades, which is why eight rows are expected after
  // the import.
  NewProject(WorkedExample({{"start_grade", 46}, {"end_grade", 53}}));
  // The scripted file dialog hands back this name when the browse button is clicked.
  ui.FileNames = {Fixture("std_46_53_gbk.csv")};
  TfrmSalStdImport dlg;
  EXPECT_EQ(dlg.windowTitle(), "导入薪酬标准");
  // The callback runs once exec() shows the dialog modally and clicks inside the dialog's own
  // event loop; Seen() afterwards proves it actually ran.
  auto watch = TModalWatch::For<TfrmSalStdImport>([](TfrmSalStdImport* w) {
    w->sbtnBrowser->click();
    w->sbtnImport->click();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  ASSERT_TRUE(watch->Seen());
  // The filter is checked verbatim in its "label|patterns|label|patterns" pairs, as handed to the
  // file-dialog service.
  EXPECT_EQ(ui.LastFilter, "薪酬标准文件(*.xlsx,*.xls,*.csv,*.txt,*.prn)|*.xlsx;*.xls;*.csv;*.txt;*.prn*|"
                            "Excel 工作簿(*.xlsx,*.xls)|*.xlsx;*.xls|文本文件(*.prn,*.txt,*.csv)|*.prn*;*.txt;*.csv");
  EXPECT_EQ(dlg.edtPah->text(), Fixture("std_46_53_gbk.csv"));
  // Texts() keeps every message in order: the overwrite question, answered by the scripted user,
  // then the success message.
  EXPECT_EQ(ui.Texts(), QStringList({"导入将覆盖本项目现有的全部薪酬标准数据，是否继续？", "薪酬标准导入成功！"}));
  const auto standard = Standard();
  ASSERT_EQ(standard.size(), 8u);
  // Index 1 is grade 47 with its five step amounts in step order; 12300.5 shows that fractional
  // amounts survive the import.
  EXPECT_EQ(standard[1], std::vector<double>({9200, 12300.5, 11500, 12650, 13800}));
  EXPECT_EQ(standard[7], std::vector<double>({16400, 18450, 20500, 22550, 24600}));
}

TEST_F(SalStdUi, ImportDialogReportsTheFilesFaultAndStillClosesWithYes) {
  // The project has 7 levels while the file holds 5 step columns, so this import must be refused.
  NewProject(WorkedExample({{"start_grade", 46}, {"end_grade", 53}, {"levels", 7}}));
  ui.FileNames = {Fixture("std_46_53_utf8.csv")};
  TfrmSalStdImport dlg;
  auto watch = TModalWatch::For<TfrmSalStdImport>([](TfrmSalStdImport* w) {
    w->sbtnBrowser->click();
    w->sbtnImport->click();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted) << "the grid reloads after every run";
  ASSERT_TRUE(watch->Seen());
  // The message carries both counts, 5 from the file and 7 from the project.
  EXPECT_EQ(ui.LastText(), "CSV 有 5 个档位，与项目的 7 个薪酬档位不一致，请先调整项目档位或修改文件！");
  // A refused import writes nothing, so the stored standard stays empty.
  EXPECT_TRUE(Standard().empty());
}

TEST_F(SalStdUi, ImportDialogWithoutFileOrWithCancelImportsNothing) {
  NewProject(WorkedExample({{"start_grade", 46}, {"end_grade", 53}}));
  {
    TfrmSalStdImport dlg;
    // Shown without exec(), so the clicks below run directly and need no modal watch.
    dlg.show();
    // An empty list makes the scripted file dialog return no file, as when the user cancels it.
    ui.FileNames.clear();
    dlg.sbtnBrowser->click(); // the user cancels the file dialog
    EXPECT_TRUE(dlg.edtPah->text().isEmpty());
    EXPECT_TRUE(dlg.edtPah->isReadOnly());
    dlg.sbtnImport->click();
    EXPECT_EQ(ui.Texts(), QStringList({"请先选择要导入的 CSV 文件！"}));
    // Clicking import without a file leaves the dialog's result set to Accepted, even though
    // nothing was imported.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  {
    // Drops the first block's message, so the emptiness check below covers only the cancel path.
    ui.Shown.clear();
    ui.FileNames = {Fixture("std_46_53_utf8.csv")};
    TfrmSalStdImport dlg;
    auto watch = TModalWatch::For<TfrmSalStdImport>([](TfrmSalStdImport* w) {
      w->sbtnBrowser->click();
      w->sbtnCancel->click();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    ASSERT_TRUE(watch->Seen());
    // Cancel after a file was chosen shows no message at all, not even the overwrite question.
    EXPECT_TRUE(ui.Shown.isEmpty());
  }
  EXPECT_TRUE(Standard().empty());
}

TEST_F(SalStdUi, ExamplePictureShowsTheFileLayout) {
  EXPECT_EQ(TSalStdArtwork::CsvExampleLines().first(), "职级,最小值,下四分位,中位数,上四分位,最大值");
  const QStringList lines = TSalStdArtwork::CsvExampleLines();
  // One header line plus eight grade lines.
  ASSERT_EQ(lines.size(), 9);
  for (int i = 1; i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(',');
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[0].toInt(), 45 + i) << "one line per grade from 46 on";
    // toLongLong gives 0 for a field that is not a whole number, so a decimal or empty amount
    // fails here too.
    for (int k = 1; k < 6; ++k) EXPECT_GT(fields[k].toLongLong(), 0) << "whole positive amounts";
  }

  // the example is itself a file the import takes
  NewProject(WorkedExample({{"start_grade", 46}, {"end_grade", 53}}));
  const QString file = dir.Base() + "/example.csv";
  // Lines are joined with CRLF and encoded as UTF-8 before the importer reads them back.
  WriteAll(file, lines.join("\r\n").toUtf8());
  int errRow = 0, errCol = 0;
  // A return of 0 means the import succeeded; errRow and errCol are passed by reference for the
  // position of an error.
  EXPECT_EQ(dm->ImportSalStd(file, errRow, errCol), 0);

  TfrmSalStdImport dlg;
  EXPECT_EQ(dlg.grpFormat->title(), "薪酬标准格式示例");
  EXPECT_EQ(dlg.grpFile->title(), "选择薪酬标准文件");
  const QImage picture = dlg.tsimgCSVFormat->pixmap().toImage();
  ASSERT_FALSE(picture.isNull());
  EXPECT_LE(picture.width(), dlg.width());
  // text was drawn: the picture holds dark pixels beside the white page
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 100 && qAlpha(picture.pixel(x, y)) > 0;
  EXPECT_GT(dark, 200);
}
