// The import wizard driven page by page as the user drives it.
#include "PlacementUiFixture.h"
#include "XlsxPackage.h"

#include "placement/ui/BarProgress.h"
#include "placement/ui/USalaryColMap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableWidget>

namespace {
// The combo's item texts in list order.
QStringList Items(const QComboBox* c) {
  QStringList items;
  for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
  return items;
}

// What the page shows: title, visible panel, and the three buttons as "caption/enabled" or "-"
// when hidden.
QString Page(const TfrmSalaryColMap& w) {
  // A hidden button shows as "-", a disabled one gets "(off)" after its caption.
  auto button = [](const QPushButton* b) {
    return b->isVisible() ? b->text() + (b->isEnabled() ? "" : "(off)") : QStringLiteral("-");
  };
  return w.lblTitle->text() + " | " + w.stkSteps->currentWidget()->objectName() + " | " + button(w.btnPrior) + " " + button(w.btnNext) + " " +
         button(w.btnCancel);
}
} // namespace

// Each test gets a fresh, shown wizard after project 1 is opened.
class ImportWizard : public PlacementUi {
protected:
  void SetUp() override {
    PlacementUi::SetUp();
    Open(1);
    w = std::make_unique<TfrmSalaryColMap>();
    w->show();
  }
  // Pages 0 and 1 for the sample file (serial, department, name, position, salary).
  void ChooseSampleColumns(const QString& file) {
    // Picks the file through the browse dialog, moves to page 1 and maps name to column 3 and
    // department to column 2, as the sample files lay them out.
    ui.FileNames = {file};
    w->btnBrowse->click();
    w->btnNext->click();
    w->cbbName->setCurrentIndex(2);
    w->cbbDept->setCurrentIndex(1);
  }
  void NextTimes(int n) {
    for (int i = 0; i < n; ++i) w->btnNext->click();
  }
  std::unique_ptr<TfrmSalaryColMap> w;
};

TEST_F(ImportWizard, SixPagesImportMatchAndPlace) {
  EXPECT_EQ(w->windowTitle(), "薪酬数据导入");
  EXPECT_EQ(Page(*w), "第一步 选择CSV文件 | pnlStep0 | 上一步(&P)(off) 下一步(&N) 取消(&C)");
  // Without a file, Next only shows a message.
  w->btnNext->click();
  EXPECT_EQ(ui.LastText(), "请打开CSV文件然后再进行下一步！");
  EXPECT_EQ(w->StepIndex, 0) << "no file: the page stays";

  const QString file = Fixture("staff_utf8_bom.csv");
  ui.FileNames = {file};
  w->btnBrowse->click();
  // The filter alternates caption and patterns, separated by "|".
  EXPECT_EQ(ui.LastFilter, "员工薪酬文件(*.xlsx,*.xls,*.csv,*.txt,*.prn)|*.xlsx;*.xls;*.csv;*.txt;*.prn*|"
                            "Excel 工作簿(*.xlsx,*.xls)|*.xlsx;*.xls|文本文件(*.prn,*.txt,*.csv)|*.prn*;*.txt;*.csv");
  EXPECT_EQ(w->edtFileName->text(), file);
  // The path can only come from the browse dialog.
  EXPECT_TRUE(w->edtFileName->isReadOnly());
  w->btnNext->click();

  EXPECT_EQ(Page(*w), "第二步 配置数据对应关系 | pnlStep1 | 上一步(&P) 下一步(&N) 取消(&C)");
  // A title line and two data lines, five columns each.
  EXPECT_EQ(w->RowCount, 3);
  EXPECT_EQ(w->ColumnCount, 5);
  EXPECT_EQ(Items(w->cbbSalary), QStringList({"1", "2", "3", "4", "5"}));
  // One start-row choice per row of the file.
  EXPECT_EQ(Items(w->cbbStartRow), QStringList({"1", "2", "3"}));
  const QList<QComboBox*> combos = {w->cbbCode, w->cbbName, w->cbbDept, w->cbbPosition, w->cbbSalary, w->cbbStartRow};
  auto selections = [&] {
    QStringList s;
    for (QComboBox* c : combos) s << c->currentText();
    return s.join(',');
  };
  // The defaults: code 1, name 1, department 3, position 4, salary 5, data from row 2.
  EXPECT_EQ(selections(), "1,1,3,4,5,2");
  w->cbbName->setCurrentIndex(2);
  w->cbbDept->setCurrentIndex(1);
  w->btnPrior->click();
  EXPECT_EQ(w->StepIndex, 0);
  w->btnNext->click();
  // The page rebuilds its lists on entry, so choices made before going back are lost.
  EXPECT_EQ(selections(), "1,1,3,4,5,2") << "entering the page again resets the lists";
  w->cbbName->setCurrentIndex(2);
  w->cbbDept->setCurrentIndex(1);
  w->edtStaffClass->setText("正式");
  w->btnNext->click();

  EXPECT_EQ(Page(*w), "第三步 设置导入参数 | pnlStep2 | 上一步(&P) 下一步(&B) 取消(&C)");
  EXPECT_TRUE(w->chkAppend->isChecked() && w->chkAutoMatch->isChecked() && w->chkCalcSal->isChecked());
  EXPECT_EQ(Items(w->cbbMatchMode), QStringList({"岗位优先", "部门优先"}));
  EXPECT_TRUE(w->cbbMatchMode->isEnabled());
  // Unticking automatic matching disables the match-mode list; ticking it enables it again.
  w->chkAutoMatch->click();
  EXPECT_FALSE(w->cbbMatchMode->isEnabled());
  w->chkAutoMatch->click();
  EXPECT_TRUE(w->cbbMatchMode->isEnabled());
  w->btnNext->click();

  EXPECT_EQ(Page(*w), "第四步 确认导入信息 | pnlStep3 | 上一步(&P) 开始(&B) 取消(&C)");
  // One memo line per setting, showing the columns chosen above.
  EXPECT_EQ(w->mmoConfirm->toPlainText().split('\n'),
            QStringList({"文件路径：" + file, "员工编号：第1列", "员工姓名：第3列", "所属部门：第2列", "当前岗位：第4列", "套档薪酬：第5列",
                         "数据起始行：第2行", "员工分类：正式", "将数据附加到现有数据库：是", "对导入的数据进行自动匹配：是", "自动匹配方式：岗位优先",
                         "导入后按套档规则计算薪酬：是"}));
  EXPECT_TRUE(w->mmoConfirm->isReadOnly());

  // page 4 runs by itself and hands over to the result page
  QStringList duringRun;
  // The hook runs while the import processes events; only its first call records the page, the
  // bar's maximum and the visibility.
  ui.OnProcessMessages = [&] {
    if (duringRun.isEmpty()) {
      w->reject(); // Esc or the title bar's close must not end the wizard now
      duringRun << Page(*w) << QString::number(w->pbImport->maximum()) << (w->isVisible() ? "open" : "closed");
    }
  };
  w->btnNext->click();
  ui.OnProcessMessages = nullptr;
  // During the run Back and Next are hidden, Cancel is disabled and the window stays open despite
  // the reject.
  EXPECT_EQ(duringRun, QStringList({"第五步 导入执行进度 | pnlStep4 | - - 取消(&C)(off)", "4", "open"}));
  EXPECT_EQ(w->StepIndex, 5);
  EXPECT_EQ(Page(*w), "导入成功！ | pnlStep5A | - 完成(&F) -");
  EXPECT_TRUE(w->ImportSuccess);
  EXPECT_EQ(w->lblImportCount->text(), "2 条");
  EXPECT_EQ(w->lblDeptCount->text(), "2 条");
  EXPECT_EQ(w->lblPosCount->text(), "2 条");
  EXPECT_EQ(w->lblCalcCount->text(), "2 条");
  EXPECT_EQ(w->lblProgress->text(), "已处理 2 / 2 条") << "the last progress text is shown, not held back";
  EXPECT_EQ(w->pbImport->value(), w->pbImport->maximum());
  // compute_salary holds the file's amount and result_salary the placed step's salary; 钱七 keeps
  // 5000 but is placed at 4200, step 5.
  EXPECT_EQ(Query("select staff_code,staff_name,staff_class,real_dept_name,real_position,compute_salary,dept_id,position_id,sal_level,result_salary "
                  "from tavro_salary where project_id=1 order by id"),
            "1|赵六|正式|财务部|会计|3300|1|1|2|3300;2|钱七|正式|人事部|经理|5000|2|2|5|4200");
  EXPECT_FALSE(ui.Texts().join('\n').contains("未匹配")) << "everything matched: no warning";

  // On the success page the Finish button accepts the dialog.
  w->btnNext->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(ImportWizard, ARowErrorEndsOnTheFailurePageAndBackRunsItAgain) {
  AddStaff(1, "甲", "财务部", "会计", 3100, 1);
  ChooseSampleColumns(Fixture("code3_zero_salary.csv"));
  w->btnNext->click();
  // Unticked append means the project's rows are replaced.
  w->chkAppend->click(); // replace the project's rows
  // Once to the confirm page, once to start.
  NextTimes(2);
  EXPECT_EQ(Page(*w), "导入失败！ | pnlStep5B | 上一步(&P) 完成(&F) 取消(&C)");
  EXPECT_EQ(w->lblError->text(), "第 3 行套档薪酬为 0，属于数据错误，请核对后重新导入！");
  EXPECT_FALSE(w->ImportSuccess);
  // The zero salary is reported before anything is deleted, so 甲 is still there.
  EXPECT_EQ(Query("select group_concat(staff_name) from tavro_salary where project_id=1"), "甲") << "nothing deleted or written";

  // From the failure page, Back returns to the confirm page, step 3.
  w->btnPrior->click();
  EXPECT_EQ(w->StepIndex, 3);
  EXPECT_EQ(Page(*w), "第四步 确认导入信息 | pnlStep3 | 上一步(&P) 开始(&B) 取消(&C)");
  // the user corrects the file, goes back to the first page and chooses it again
  const QString fixed = TempFile("fixed.csv", "序号,部门,姓名,岗位,薪酬\r\n1,财务部,张三,会计,3000\r\n2,人事部,李四,经理,3450\r\n3,销售部,王五,销售,3800\r\n");
  for (int i = 0; i < 3; ++i) w->btnPrior->click();
  EXPECT_EQ(w->StepIndex, 0);
  ChooseSampleColumns(fixed);
  // The new file has a title line and three data lines.
  EXPECT_EQ(w->RowCount, 4) << "the lists follow the new file";
  NextTimes(1);
  EXPECT_FALSE(w->chkAppend->isChecked()) << "the options page keeps its choices";
  NextTimes(2);
  EXPECT_EQ(Page(*w), "导入成功！ | pnlStep5A | - 完成(&F) -");
  EXPECT_TRUE(w->ImportSuccess);
  EXPECT_EQ(Query("select group_concat(staff_name) from tavro_salary where project_id=1"), "张三,李四,王五") << "the old rows were replaced";
  EXPECT_EQ(w->lblDeptCount->text(), "2 条");
  EXPECT_EQ(w->lblPosCount->text(), "2 条");
  EXPECT_EQ(w->lblCalcCount->text(), "2 条");
  // one row could not be matched: the warning says so, the import stands
  ASSERT_FALSE(ui.Shown.isEmpty());
  // The warning is found by its caption among all messages shown.
  const auto warning = std::find_if(ui.Shown.begin(), ui.Shown.end(), [](const auto& s) { return s.Caption == "存在未匹配数据"; });
  ASSERT_NE(warning, ui.Shown.end());
  // 王五 (销售部, 销售) is the row that did not match: 2 department and 2 position matches out of 3
  // imported.
  EXPECT_TRUE(warning->Text.startsWith("导入已完成，但存在未能自动匹配的数据：\r\n\r\n部门匹配 2 条，岗位匹配 2 条，共导入 3 条。"));
  EXPECT_EQ(Query("select count(*) from tavro_salary where project_id=2"), "1") << "another project is never touched";
}

TEST_F(ImportWizard, ADatabaseErrorRollsBackAndShowsOnTheFailurePage) {
  AddStaff(1, "甲", "财务部", "会计", 3100, 1);
  // The trigger aborts the insert of 李四 after 甲 has been deleted and 张三 written, so a write fails
  // partway through.
  Exec("create trigger no_li before insert on tavro_salary when new.staff_name='李四' begin select raise(abort,'磁盘已满'); end");
  ChooseSampleColumns(TempFile("two.csv", "序号,部门,姓名,岗位,薪酬\n1,财务部,张三,会计,3000\n2,人事部,李四,经理,3450\n"));
  w->btnNext->click();
  w->chkAppend->click();
  NextTimes(2);
  EXPECT_EQ(Page(*w), "导入失败！ | pnlStep5B | 上一步(&P) 完成(&F) 取消(&C)");
  EXPECT_TRUE(w->lblError->text().startsWith("写入员工薪酬数据时出错，已整体回滚，原有数据未被修改："));
  EXPECT_TRUE(w->lblError->text().contains("磁盘已满"));
  EXPECT_EQ(Query("select group_concat(staff_name) from tavro_salary where project_id=1"), "甲") << "the delete went back with the inserts";
  EXPECT_FALSE(w->ImportSuccess);
  // Cancel on the failure page closes the dialog as rejected.
  w->btnCancel->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->result(), QDialog::Rejected);
}

TEST_F(ImportWizard, ColumnListsFollowTheFileAndKeepTheirContentForAnEmptyOne) {
  struct TCase {
    QByteArray Text;
    QStringList Columns;
    QString Selections; // code,name,dept,pos,salary,start as list indexes
  };
  const QList<TCase> cases = {
      {"张三,3000\n", {"1", "2"}, "0,0,-1,-1,-1,0"},            // one line: it is data
      {"标题\n1,a,b,c,d,e\n2,a,b,c,d,e\n", {"1", "2", "3", "4", "5", "6"}, "0,0,2,3,4,1"},
  };
  for (const TCase& c : cases) {
    w->show();
    // ChooseFile loads the file directly, without the browse dialog.
    w->ChooseFile(TempFile("case.csv", c.Text));
    w->btnNext->click();
    QStringList sel;
    for (QComboBox* combo : {w->cbbCode, w->cbbName, w->cbbDept, w->cbbPosition, w->cbbSalary, w->cbbStartRow}) sel << QString::number(combo->currentIndex());
    EXPECT_EQ(Items(w->cbbCode), c.Columns) << c.Text.constData();
    EXPECT_EQ(sel.join(','), c.Selections) << c.Text.constData();
    // Back to page 0 for the next case.
    w->btnPrior->click();
  }
  // a file without rows leaves the lists as they were; the import then fails with code 5
  w->ChooseFile(Fixture("code5_no_rows.csv"));
  // The six columns of the last case remain.
  w->btnNext->click();
  EXPECT_EQ(Items(w->cbbCode).size(), 6);
  // Options, confirm and start; the empty file fails at the run.
  NextTimes(3);
  EXPECT_EQ(w->lblError->text(), "文件读取失败，请确认文件是 CSV 格式且未被其他程序占用！");
}

TEST_F(ImportWizard, RowsAreTheSpreadsheetRowsWhenCellsHoldLineBreaks) {
  // the title, then three employees; the first two have a remark written on several lines
  const QByteArray sheet = "序号,部门,姓名,岗位,薪酬,备注\r\n"
                           "1,财务部,张三,会计,3000,\"调岗\n4,人事部,假人,经理,9999\"\r\n"
                           "2,人事部,李四,经理,3450,\"第一行\r\n第二行\r\n第三行\"\r\n"
                           "3,销售部,王五,销售,%1,\r\n";
  // %1 becomes 王五's salary; 0 here makes his row an error.
  ChooseSampleColumns(TempFile("remarks.csv", QString::fromUtf8(sheet).arg("0").toUtf8()));
  // A quoted line break stays inside its cell, so the file has four rows (title and three
  // employees) even though it has seven lines; the "4,人事部,假人" text is only a remark.
  EXPECT_EQ(w->RowCount, 4);
  EXPECT_EQ(w->ColumnCount, 6);
  EXPECT_EQ(Items(w->cbbStartRow), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(w->cbbStartRow->currentText(), "2");
  w->btnNext->click();
  w->chkAppend->click();
  NextTimes(2);
  EXPECT_EQ(w->lblError->text(), "第 4 行套档薪酬为 0，属于数据错误，请核对后重新导入！") << "row 4 as the spreadsheet shows it, not line 7";

  // Failure page → confirm → options → columns → file page.
  for (int i = 0; i < 4; ++i) w->btnPrior->click();
  ASSERT_EQ(w->StepIndex, 0);
  ChooseSampleColumns(TempFile("remarks.csv", QString::fromUtf8(sheet).arg("3800").toUtf8()));
  NextTimes(3);
  EXPECT_EQ(Page(*w), "导入成功！ | pnlStep5A | - 完成(&F) -");
  EXPECT_EQ(w->lblImportCount->text(), "3 条");
  // compute_salary comes back as a real number.
  EXPECT_EQ(Query("select group_concat(staff_name || ':' || compute_salary) from tavro_salary where project_id=1"), "张三:3000.0,李四:3450.0,王五:3800.0");
}

TEST_F(ImportWizard, ABrokenWorkbookIsNamedWhenPickedAndNothingOfTheFileBeforeIsImported) {
  ChooseSampleColumns(Fixture("staff_utf8_bom.csv"));
  w->btnPrior->click();
  ASSERT_EQ(w->StepIndex, 0);
  // Cleared so that only the message about the broken workbook is counted.
  ui.Shown.clear();
  QTemporaryDir dir;
  const QString renamed = dir.filePath("renamed.xlsx");
  // Text content under an .xlsx name.
  WriteAll(renamed, "not a workbook at all");
  ui.FileNames = {renamed};
  w->btnBrowse->click();
  const QString reason = "无法读取工作簿 renamed.xlsx：文件内容不是 Excel 工作簿（.xlsx/.xls），可能是改了扩展名的其他文件";
  ASSERT_EQ(ui.Shown.size(), 1) << "said when the file is picked";
  EXPECT_EQ(ui.Shown[0].Text, reason);
  EXPECT_EQ(ui.Shown[0].Caption, "提示");
  EXPECT_EQ(ui.Shown[0].Icon, TMsgIcon::Warning);
  // going on anyway ends on the failure page with the same reason
  NextTimes(4);
  EXPECT_EQ(Page(*w), "导入失败！ | pnlStep5B | 上一步(&P) 完成(&F) 取消(&C)");
  EXPECT_EQ(w->lblError->text(), "文件读取失败，请确认文件是 CSV 格式且未被其他程序占用！\r\n\r\n" + reason);
  // Nothing from the CSV loaded before reaches the table.
  EXPECT_EQ(Query("select count(*) from tavro_salary where project_id=1"), "0");
}

TEST_F(ImportWizard, CancelOnAnyPageBeforeTheRunImportsNothing) {
  ChooseSampleColumns(Fixture("staff_utf8_bom.csv"));
  // From the column page to the confirm page, step 3.
  NextTimes(2);
  EXPECT_EQ(w->StepIndex, 3);
  w->btnCancel->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(w->ImportSuccess);
  EXPECT_EQ(Query("select count(*) from tavro_salary where project_id=1"), "0");
}

TEST(BarProgress, HoldsBackRepaintsAndShowsTheLastValueSoonAfter) {
  QProgressBar bar;
  bar.setValue(0);
  QLabel label;
  TBarProgress progress(&bar, &label);
  // 60 s keeps the timer from showing anything during the loop.
  progress.RepaintInterval = 60'000;
  progress.SetRange(0, 100);
  progress.SetInfo("第 1 行");
  EXPECT_EQ(label.text(), "第 1 行") << "the first value shows at once";
  for (int i = 1; i <= 50; ++i) {
    progress.SetPosition(i);
    progress.SetInfo(QStringLiteral("第 %1 行").arg(i));
  }
  // The held-back values are still counted.
  EXPECT_EQ(progress.Position(), 50) << "the position counts on while the bar waits";
  EXPECT_EQ(label.text(), "第 1 行");
  EXPECT_EQ(bar.value(), 0);
  // StepIt adds one to 50; Flush shows the held position and text at once.
  progress.StepIt();
  progress.Flush();
  EXPECT_EQ(bar.value(), 51);
  EXPECT_EQ(label.text(), "第 50 行");

  progress.RepaintInterval = 20;
  progress.SetInfo("刚开始");
  progress.SetInfo("稍后显示");
  QElapsedTimer t;
  t.start();
  while (label.text() != "稍后显示" && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(label.text(), "稍后显示") << "a held-back value is shown by the timer";
}

// A workbook offers its sheets on the first page; the column page shows the chosen sheet's first
// rows under their column numbers; the columns of a good import are offered again next time.
TEST_F(ImportWizard, AWorkbookOffersItsSheetsAPreviewAndTheLastColumns) {
  QTemporaryDir dir;
  TXlsxPackage p;
  // A second cell style with a number format, used by cell E3.
  p.SetStyles(R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="4"/></cellXfs>)");
  p.AddSheet("说明", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>见下页</t></is></c></row>)");
  auto text = [](const QString& ref, const QString& value) { return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>"; };
  // The sheet: a title row, a header row and one data row whose salary cell uses the second style.
  p.AddSheet("员工", "<row r=\"1\">" + text("A1", "员工薪酬表") + "</row><row r=\"2\">" + text("A2", "序号") + text("B2", "部门") + text("C2", "姓名") +
                         text("D2", "岗位") + text("E2", "薪酬") + "</row><row r=\"3\"><c r=\"A3\"><v>1</v></c>" + text("B3", "财务部") + text("C3", "赵六") +
                         text("D3", "会计") + "<c r=\"E3\" s=\"1\"><v>3300</v></c></row>");
  const QString book = dir.filePath("员工.xlsx");
  ASSERT_TRUE(p.Write(book));

  ChooseSampleColumns(Fixture("staff_utf8_bom.csv"));
  // Going back from a CSV shows the sheet list is hidden for that type of file.
  w->btnPrior->click();
  EXPECT_FALSE(w->cbbSheet->isVisible()) << "a CSV has no sheets";
  ui.FileNames = {book};
  w->btnBrowse->click();
  EXPECT_TRUE(w->cbbSheet->isVisible());
  EXPECT_EQ(Items(w->cbbSheet), QStringList({"说明", "员工"}));
  EXPECT_EQ(w->cbbSheet->currentText(), "说明");
  w->cbbSheet->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
  emit w->cbbSheet->activated(1);
  w->btnNext->click();

  // Title, header and data row: three rows of five columns.
  EXPECT_EQ(w->RowCount, 3);
  EXPECT_EQ(w->ColumnCount, 5);
  ASSERT_EQ(w->grdPreview->rowCount(), 3);
  ASSERT_EQ(w->grdPreview->columnCount(), 5);
  QStringList heads, third;
  for (int c = 0; c < 5; ++c) {
    heads << w->grdPreview->horizontalHeaderItem(c)->text();
    third << w->grdPreview->item(2, c)->text();
  }
  EXPECT_EQ(heads, QStringList({"1", "2", "3", "4", "5"}));
  EXPECT_EQ(third, QStringList({"1", "财务部", "赵六", "会计", "3300"})) << "the amount as a number, not as shown";
  EXPECT_EQ(w->grdPreview->item(0, 0)->text(), "员工薪酬表") << "the title row is the sheet's row 1";
  w->cbbName->setCurrentIndex(2);
  w->cbbDept->setCurrentIndex(1);
  // Data starts at row 3, after the title and the header.
  w->cbbStartRow->setCurrentIndex(2);
  NextTimes(3);
  // On failure ErrMsg is printed with the assertion.
  ASSERT_TRUE(w->ImportSuccess) << w->ErrMsg.toStdString();
  EXPECT_EQ(Query("select staff_name,real_dept_name,compute_salary from tavro_salary where project_id=1"), "赵六|财务部|3300");
  w->btnNext->click();

  // the next import into the project starts from these columns
  auto next = std::make_unique<TfrmSalaryColMap>();
  next->show();
  ui.FileNames = {book};
  next->btnBrowse->click();
  next->cbbSheet->setCurrentIndex(1);
  emit next->cbbSheet->activated(1);
  next->btnNext->click();
  QStringList chosen;
  for (QComboBox* c : {next->cbbCode, next->cbbName, next->cbbDept, next->cbbPosition, next->cbbSalary, next->cbbStartRow}) chosen << c->currentText();
  // The mapping and start row of the import above: code 1, name 3, department 2, position 4,
  // salary 5, row 3.
  EXPECT_EQ(chosen.join(','), "1,3,2,4,5,3");
}
