/*
 * A fixed-size import wizard: seven pages in a stacked widget, with the side picture and title
 * following the step. StepIndex is the step; the Next and Prior buttons change it, and ShowStep
 * shows, fills and sets up the page. Choosing a file loads it into FCsvRows, which then feeds the
 * column lists, the preview and the import itself. Step 4 runs the import synchronously with a
 * TBarProgress on its bar and label. It sets FRunning meanwhile so reject waits, and ends on the
 * success or failure page.
 */
#include "placement/ui/USalaryColMap.h"

#include "core/Exceptions.h"
#include "core/Ulogs.h"
#include "core/WorkbookReader.h"
#include "placement/PlacementText.h"
#include "placement/ui/BarProgress.h"
#include "placement/ui/PlacementArt.h"
#include "platform/IUiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QPushButton>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// kHeight is both the fixed dialog height and the height of the side picture.
const int kWidth = 680, kHeight = 440;
// The preview shows at most 8 rows and 30 columns of the file.
const int kPreviewRows = 8, kPreviewCols = 30;
// Text of each count label before an import has counted anything.
const QString kZero = QStringLiteral("0 条");

QComboBox* DropDownList(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(false); // the lists take no typing
  c->setMinimumWidth(80);
  return c;
}

QFrame* Divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QLabel* Note(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

// Replaces the items and then selects index; an index of -1 leaves nothing selected.
void Fill(QComboBox* combo, const QStringList& items, int index) {
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(index);
}

// For example, Count(12) gives 12 followed by the same unit as kZero.
QString Count(int n) { return QString::number(n) + QStringLiteral(" 条"); }
} // namespace

TfrmSalaryColMap::TfrmSalaryColMap(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmSalaryColMap"));
  setWindowTitle(QStringLiteral("薪酬数据导入"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFixedSize(kWidth, kHeight);

  imgSide = new QLabel(this);
  imgSide->setObjectName(QStringLiteral("imgSide"));
  imgSide->setFixedWidth(150);

  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont titleFont = lblTitle->font();
  titleFont.setPixelSize(18);
  titleFont.setBold(true);
  lblTitle->setFont(titleFont);

  stkSteps = new QStackedWidget(this);
  // Building the pages creates btnBrowse, chkAutoMatch and cbbMatchMode, so these calls must come
  // before the connects below.
  pnlStep0 = BuildStep0();
  pnlStep1 = BuildStep1();
  pnlStep2 = BuildStep2();
  pnlStep3 = BuildStep3();
  pnlStep4 = BuildStep4();
  pnlStep5A = BuildStep5A();
  pnlStep5B = BuildStep5B();
  for (QWidget* w : {pnlStep0, pnlStep1, pnlStep2, pnlStep3, pnlStep4, pnlStep5A, pnlStep5B}) stkSteps->addWidget(w);

  btnPrior = new QPushButton(QStringLiteral("上一步(&P)"), this);
  btnPrior->setObjectName(QStringLiteral("btnPrior"));
  btnNext = new QPushButton(QStringLiteral("下一步(&N)"), this);
  btnNext->setObjectName(QStringLiteral("btnNext"));
  btnNext->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnPrior);
  buttons->addWidget(btnNext);
  buttons->addSpacing(12);
  buttons->addWidget(btnCancel);

  auto* right = new QVBoxLayout;
  right->setContentsMargins(16, 12, 16, 12);
  right->addWidget(lblTitle);
  right->addWidget(Divider(this));
  right->addSpacing(8); // the pages sit 8 pixels below the top divider
  right->addWidget(stkSteps, 1);
  right->addWidget(Divider(this));
  right->addLayout(buttons);

  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(imgSide);
  root->addLayout(right, 1);

  connect(btnNext, &QPushButton::clicked, this, &TfrmSalaryColMap::btnNextClick);
  connect(btnPrior, &QPushButton::clicked, this, &TfrmSalaryColMap::btnPriorClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmSalaryColMap::reject);
  connect(btnBrowse, &QPushButton::clicked, this, &TfrmSalaryColMap::btnBrowseClick);
  // The match-mode list is enabled only while automatic matching is checked; both start checked
  // and enabled, so they agree before the first toggle.
  connect(chkAutoMatch, &QCheckBox::toggled, cbbMatchMode, &QComboBox::setEnabled);
  // Sets the first page, title and side picture before the dialog is first shown.
  ShowStep(0);
}

QWidget* TfrmSalaryColMap::BuildStep0() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pnlStep0"));
  edtFileName = new QLineEdit(page);
  edtFileName->setObjectName(QStringLiteral("edtFileName"));
  edtFileName->setReadOnly(true);
  btnBrowse = new QPushButton(QStringLiteral("浏览(&B)"), page);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  imgSample = new QLabel(page);
  imgSample->setObjectName(QStringLiteral("imgSample"));
  imgSample->setPixmap(TPlacementArt::CsvSample());
  lblSheet = new QLabel(QStringLiteral("工作表："), page);
  cbbSheet = DropDownList(page, "cbbSheet");
  cbbSheet->setMinimumWidth(200);
  // The sheet row stays hidden until a workbook offers sheets.
  lblSheet->setVisible(false);
  cbbSheet->setVisible(false);
  // activated fires only on a user's choice, so picking a sheet reloads the file from that sheet.
  // ChooseFile's own selection does not trigger a second load.
  connect(cbbSheet, &QComboBox::activated, this, [this](int) { LoadChosenFile(); });

  auto* file = new QHBoxLayout;
  file->addWidget(new QLabel(QStringLiteral("文件："), page));
  file->addWidget(edtFileName, 1);
  file->addWidget(btnBrowse);
  auto* sheet = new QHBoxLayout;
  sheet->addWidget(lblSheet);
  sheet->addWidget(cbbSheet);
  sheet->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Note(QStringLiteral("请选择要导入的员工薪酬文件（Excel 工作簿 .xlsx/.xls，或逗号分隔的 CSV 文本文件）。"
                                        "文件可以有标题行，数据从指定的起始行开始，每行一名员工。"),
                         page));
  layout->addLayout(file);
  layout->addLayout(sheet);
  layout->addSpacing(6);
  layout->addWidget(new QLabel(QStringLiteral("文件示例："), page));
  layout->addWidget(imgSample, 0, Qt::AlignLeft);
  layout->addStretch();
  return page;
}

// The five column lists and the start-row list start empty; FillColumnCombos fills them each time
// page 1 is shown.
QWidget* TfrmSalaryColMap::BuildStep1() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pnlStep1"));
  cbbCode = DropDownList(page, "cbbCode");
  cbbName = DropDownList(page, "cbbName");
  cbbDept = DropDownList(page, "cbbDept");
  cbbPosition = DropDownList(page, "cbbPosition");
  cbbSalary = DropDownList(page, "cbbSalary");
  cbbStartRow = DropDownList(page, "cbbStartRow");
  edtStaffClass = new QLineEdit(page);
  edtStaffClass->setObjectName(QStringLiteral("edtStaffClass"));
  grdPreview = new QTableWidget(page);
  grdPreview->setObjectName(QStringLiteral("grdPreview"));
  grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdPreview->setSelectionMode(QAbstractItemView::NoSelection);
  grdPreview->verticalHeader()->setDefaultSectionSize(20);
  grdPreview->horizontalHeader()->setDefaultSectionSize(72);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  // Five label rows, 0 to 4, in this order; the start row follows on grid row 5 and the staff
  // class on row 6, spanning columns 1 to 3.
  const QList<std::pair<QString, QComboBox*>> columns = {{QStringLiteral("员工编号"), cbbCode},
                                                         {QStringLiteral("员工姓名"), cbbName},
                                                         {QStringLiteral("所属部门"), cbbDept},
                                                         {QStringLiteral("当前岗位"), cbbPosition},
                                                         {QStringLiteral("套档薪酬"), cbbSalary}};
  int row = 0;
  for (const auto& [caption, combo] : columns) {
    grid->addWidget(new QLabel(caption, page), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("第"), page), row, 1);
    grid->addWidget(combo, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("列"), page), row, 3);
    ++row;
  }
  grid->addWidget(new QLabel(QStringLiteral("数据起始"), page), row, 0);
  grid->addWidget(new QLabel(QStringLiteral("第"), page), row, 1);
  grid->addWidget(cbbStartRow, row, 2);
  grid->addWidget(new QLabel(QStringLiteral("行"), page), row, 3);
  ++row;
  grid->addWidget(new QLabel(QStringLiteral("员工分类"), page), row, 0);
  grid->addWidget(edtStaffClass, row, 1, 1, 3);
  // The empty fifth column takes the spare width, so the lists keep their natural size.
  grid->setColumnStretch(4, 1);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Note(QStringLiteral("请指定每项数据在文件中的列号，以及第一行员工数据所在的行号。"), page));
  layout->addSpacing(4);
  layout->addLayout(grid);
  layout->addSpacing(6);
  layout->addWidget(new QLabel(QStringLiteral("文件前几行（列号在表头，行号在左侧）："), page));
  layout->addWidget(grdPreview, 1);
  return page;
}

QWidget* TfrmSalaryColMap::BuildStep2() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pnlStep2"));
  chkAppend = new QCheckBox(TPlacementText::AppendCaption(), page);
  chkAppend->setObjectName(QStringLiteral("chkAppend"));
  chkAutoMatch = new QCheckBox(TPlacementText::AutoMatchCaption(), page);
  chkAutoMatch->setObjectName(QStringLiteral("chkAutoMatch"));
  cbbMatchMode = DropDownList(page, "cbbMatchMode");
  // The item index becomes MatchMode in ImportOptions: 0 for the first text, 1 for the second.
  cbbMatchMode->addItems({TPlacementText::MatchModeText(0), TPlacementText::MatchModeText(1)});
  cbbMatchMode->setCurrentIndex(0);
  chkCalcSal = new QCheckBox(TPlacementText::PlaceAfterImportCaption(), page);
  chkCalcSal->setObjectName(QStringLiteral("chkCalcSal"));
  for (QCheckBox* c : {chkAppend, chkAutoMatch, chkCalcSal}) c->setChecked(true);

  auto* mode = new QHBoxLayout;
  mode->setContentsMargins(24, 0, 0, 0);
  mode->addWidget(new QLabel(QStringLiteral("自动匹配方式"), page));
  mode->addWidget(cbbMatchMode);
  mode->addStretch();
  auto* hint = new QLabel(QStringLiteral("提示：岗位优先成功率较高，但准确率较低，请谨慎使用"), page);
  hint->setObjectName(QStringLiteral("lblMatchHint"));
  hint->setContentsMargins(24, 0, 0, 0);
  hint->setStyleSheet(QStringLiteral("color: #A0522D;"));

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(chkAppend);
  layout->addWidget(chkAutoMatch);
  layout->addLayout(mode);
  layout->addWidget(hint);
  layout->addWidget(chkCalcSal);
  layout->addStretch();
  return page;
}

QWidget* TfrmSalaryColMap::BuildStep3() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pnlStep3"));
  mmoConfirm = new QPlainTextEdit(page);
  mmoConfirm->setObjectName(QStringLiteral("mmoConfirm"));
  mmoConfirm->setReadOnly(true);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Note(QStringLiteral("请确认以下导入信息，点击“开始”执行导入。"), page));
  layout->addWidget(mmoConfirm, 1);
  return page;
}

QWidget* TfrmSalaryColMap::BuildStep4() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pnlStep4"));
  pbImport = new QProgressBar(page);
  pbImport->setObjectName(QStringLiteral("pbImport"));
  // 0 to 100 until a range is set through TBarProgress.
  pbImport->setRange(0, 100);
  pbImport->setValue(0);
  lblProgress = new QLabel(page);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 40, 0, 0);
  layout->addWidget(lblProgress);
  layout->addWidget(pbImport);
  layout->addStretch();
  return page;
}

QWidget* TfrmSalaryColMap::BuildStep5A() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pnlStep5A"));
  auto value = [page](const char* name) {
    auto* l = new QLabel(kZero, page);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  // The four count labels start at kZero and are reset to it before every run.
  lblImportCount = value("lblImportCount");
  lblDeptCount = value("lblDeptCount");
  lblPosCount = value("lblPosCount");
  lblCalcCount = value("lblCalcCount");
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(10);
  grid->addWidget(new QLabel(QStringLiteral("导入数据："), page), 0, 0);
  grid->addWidget(lblImportCount, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("匹配部门数据："), page), 1, 0);
  grid->addWidget(lblDeptCount, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("匹配岗位数据："), page), 2, 0);
  grid->addWidget(lblPosCount, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("薪酬计算数据："), page), 3, 0);
  grid->addWidget(lblCalcCount, 3, 1);
  grid->setColumnStretch(2, 1);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Note(QStringLiteral("员工薪酬数据已导入当前项目，点击“完成”返回。"), page));
  layout->addSpacing(8);
  layout->addLayout(grid);
  layout->addStretch();
  return page;
}

QWidget* TfrmSalaryColMap::BuildStep5B() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pnlStep5B"));
  lblError = new QLabel(page);
  lblError->setObjectName(QStringLiteral("lblError"));
  lblError->setWordWrap(true);
  // Selectable so the reason can be copied from the page.
  lblError->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblError->setStyleSheet(QStringLiteral("color: #C0392B;"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Note(QStringLiteral("导入没有完成，项目中的员工薪酬数据未被修改。原因："), page));
  layout->addSpacing(6);
  layout->addWidget(lblError);
  layout->addSpacing(12);
  layout->addWidget(Note(QStringLiteral("请核对文件后点击“上一步”重新导入；如已修改文件，请返回第一步重新选择该文件。"), page));
  layout->addStretch();
  return page;
}

// Every programmatic show starts the wizard afresh: results, counts, the loaded rows and the sheet
// list are reset and page 0 is shown.
void TfrmSalaryColMap::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  ImportSuccess = false;
  RowCount = 0;
  ColumnCount = 0;
  FCsvRows = TStaffCsvFile();
  cbbSheet->clear();
  lblSheet->setVisible(false);
  cbbSheet->setVisible(false);
  lblProgress->clear();
  StepIndex = 0;
  ShowStep(0);
}

void TfrmSalaryColMap::ShowStep(int Step) {
  // The side picture is redrawn for every step; for step 5 all five rows come out done.
  imgSide->setPixmap(TPlacementArt::WizardSide(Step, kHeight));
  // Pages 0 to 3 go through this lambda, which makes all three buttons visible and usable again
  // after step 4 or the result pages hid or disabled them. Only Prior's enabled state varies.
  auto buttons = [this](bool priorEnabled, const QString& next) {
    btnPrior->setVisible(true);
    btnPrior->setEnabled(priorEnabled);
    btnNext->setText(next);
    btnNext->setVisible(true);
    btnNext->setEnabled(true);
    btnCancel->setVisible(true);
    btnCancel->setEnabled(true);
  };
  switch (Step) {
  case 0:
    stkSteps->setCurrentWidget(pnlStep0);
    lblTitle->setText(QStringLiteral("第一步 选择CSV文件"));
    buttons(false, QStringLiteral("下一步(&N)"));
    break;
  case 1:
    stkSteps->setCurrentWidget(pnlStep1);
    lblTitle->setText(QStringLiteral("第二步 配置数据对应关系"));
    buttons(true, QStringLiteral("下一步(&N)"));
    FillColumnCombos();
    break;
  case 2:
    stkSteps->setCurrentWidget(pnlStep2);
    lblTitle->setText(QStringLiteral("第三步 设置导入参数"));
    buttons(true, QStringLiteral("下一步(&B)"));
    break;
  case 3:
    stkSteps->setCurrentWidget(pnlStep3);
    lblTitle->setText(QStringLiteral("第四步 确认导入信息"));
    // Page 3 passes on Prior's current state, which page 2 and the failure page both leave
    // enabled.
    buttons(btnPrior->isEnabled(), QStringLiteral("开始(&B)"));
    FillConfirmation();
    break;
  case 4:
    stkSteps->setCurrentWidget(pnlStep4);
    lblTitle->setText(QStringLiteral("第五步 导入执行进度"));
    // Before the import, Prior and Next are hidden and Cancel is disabled, so no button can move
    // the wizard while rows are processed.
    btnPrior->setVisible(false);
    btnNext->setVisible(false);
    btnCancel->setEnabled(false);
    // RunImport returns only when the import has ended, either well or with ErrMsg set; the result
    // page follows in the same call.
    RunImport();
    // StepIndex 5 makes the next Next click accept the dialog and a Prior click go back to page 3.
    StepIndex = 5;
    ShowStep(5);
    break;
  case 5:
    ShowResult();
    break;
  default:
    break;
  }
}

// ErrMsg, left by RunImport, decides between the two result pages; Next becomes the finish button
// on both.
void TfrmSalaryColMap::ShowResult() {
  btnNext->setText(QStringLiteral("完成(&F)"));
  btnNext->setVisible(true);
  btnNext->setEnabled(true);
  if (!ErrMsg.isEmpty()) {
    imgSide->setPixmap(TPlacementArt::WizardSide(4, kHeight)); // the last step stays open, not done
    lblTitle->setText(QStringLiteral("导入失败！"));
    lblError->setText(ErrMsg);
    stkSteps->setCurrentWidget(pnlStep5B);
    // On failure, Prior returns to the confirmation and Cancel closes the wizard; ImportSuccess
    // stays false.
    btnPrior->setVisible(true);
    btnPrior->setEnabled(true);
    btnCancel->setVisible(true);
    btnCancel->setEnabled(true);
  } else {
    lblTitle->setText(QStringLiteral("导入成功！"));
    stkSteps->setCurrentWidget(pnlStep5A);
    // The only place ImportSuccess becomes true; the staff window reloads its grid on it after the
    // wizard closes.
    ImportSuccess = true;
    // After success, Prior stays hidden from step 4 and Cancel is hidden too, leaving only Next.
    btnCancel->setVisible(false);
  }
  // Focus on Next lets Enter finish.
  btnNext->setFocus();
}

void TfrmSalaryColMap::btnNextClick() {
  // Past step 3 only step 5 can be current, since step 4 moves on to 5 itself. Next then accepts,
  // also on the failure page, where ImportSuccess is still false.
  if (StepIndex > 3) {
    accept();
    return;
  }
  // Only page 0 checks anything: the name must be an existing regular file, otherwise the message
  // is shown and the step stays.
  if (StepIndex == 0 && !QFileInfo(edtFileName->text()).isFile()) {
    DMSys->UI()->MessageBox(QStringLiteral("请打开CSV文件然后再进行下一步！"), QStringLiteral("提示"), TMsgIcon::Information, TMsgButtons::Ok);
    return;
  }
  ++StepIndex;
  ShowStep(StepIndex);
}

void TfrmSalaryColMap::btnPriorClick() {
  // from the result page straight back to the confirmation, so that "开始" runs the import again
  StepIndex = StepIndex == 5 ? 3 : qMax(0, StepIndex - 1);
  // For example, from 2 it goes back to 1, and from 0 it stays at 0.
  ShowStep(StepIndex);
}

void TfrmSalaryColMap::btnBrowseClick() {
  // The filter text pairs each description with its patterns, separated by |; an empty name is
  // taken as no choice.
  const QString name = DMSys->UI()->OpenFileName(
      QStringLiteral("打开"), QStringLiteral("员工薪酬文件(*.xlsx,*.xls,*.csv,*.txt,*.prn)|*.xlsx;*.xls;*.csv;*.txt;*.prn*|"
                                             "Excel 工作簿(*.xlsx,*.xls)|*.xlsx;*.xls|文本文件(*.prn,*.txt,*.csv)|*.prn*;*.txt;*.csv"));
  if (!name.isEmpty()) ChooseFile(name);
}

void TfrmSalaryColMap::ChooseFile(const QString& FileName) {
  edtFileName->setText(FileName);
  // a workbook offers its sheets, the first chosen; a workbook that cannot be opened is said by
  // the load below
  const QStringList sheets = TWorkbookReader::SheetChoices(FileName);
  cbbSheet->clear();
  cbbSheet->addItems(sheets);
  // With no sheets, as for a text file, the index is -1 and the sheet text passed to the load is
  // empty.
  cbbSheet->setCurrentIndex(sheets.isEmpty() ? -1 : 0);
  lblSheet->setVisible(!sheets.isEmpty());
  cbbSheet->setVisible(!sheets.isEmpty());
  LoadChosenFile();
}

void TfrmSalaryColMap::LoadChosenFile() {
  // a file that cannot be read is said at once; the import repeats the reason
  if (!FCsvRows.LoadCsvFile(edtFileName->text(), cbbSheet->currentText()))
    DMSys->UI()->MessageBox(FCsvRows.LoadError(), QStringLiteral("提示"), TMsgIcon::Warning, TMsgButtons::Ok);
}

void TfrmSalaryColMap::FillColumnCombos() {
  // Counted again each time page 1 is shown, so a new file or sheet takes effect.
  RowCount = FCsvRows.RowCount();
  ColumnCount = FCsvRows.ColCount();
  const TDMSys::TSalaryColumnChoices c = TDMSys::SalaryColumnChoices(RowCount, ColumnCount);
  // Empty item lists, as for a file without rows, leave the lists with whatever they held.
  if (!c.ColumnItems.isEmpty()) {
    Fill(cbbCode, c.ColumnItems, c.CodeIndex);
    Fill(cbbName, c.ColumnItems, c.NameIndex);
    Fill(cbbDept, c.ColumnItems, c.DeptIndex);
    Fill(cbbPosition, c.ColumnItems, c.PosIndex);
    Fill(cbbSalary, c.ColumnItems, c.SalaryIndex);
  }
  if (!c.RowItems.isEmpty()) Fill(cbbStartRow, c.RowItems, c.StartRowIndex);
  // the columns chosen at the project's last import, when they fit this file
  TDMSys::TSalaryImportOptions last;
  // Stored choices are 1-based and the lists 0-based, so a stored SalaryCol of 5 selects index 4.
  // The start row is restored only when it lies within the file: StartRow 3 in a 10-row file
  // selects index 2, while StartRow 12 keeps the default.
  if (!c.ColumnItems.isEmpty() && DMSys->LoadSalaryColumnChoice(ColumnCount, last)) {
    cbbCode->setCurrentIndex(last.CodeCol - 1);
    cbbName->setCurrentIndex(last.NameCol - 1);
    cbbDept->setCurrentIndex(last.DeptCol - 1);
    cbbPosition->setCurrentIndex(last.PosCol - 1);
    cbbSalary->setCurrentIndex(last.SalaryCol - 1);
    if (last.StartRow <= RowCount) cbbStartRow->setCurrentIndex(last.StartRow - 1);
  }
  // The preview is filled from FCsvRows, not from the lists' choices.
  FillPreview();
}

void TfrmSalaryColMap::FillPreview() {
  // A file of 120 rows and 6 columns shows 8 × 6 cells; GetCsvField is addressed from 1, the table
  // from 0.
  const int rows = qMin(FCsvRows.RowCount(), kPreviewRows), cols = qMin(FCsvRows.ColCount(), kPreviewCols);
  grdPreview->clear();
  grdPreview->setRowCount(rows);
  grdPreview->setColumnCount(cols);
  QStringList numbers;
  // Header numbers start at 1, the same numbering the column lists and the sample picture use.
  for (int c = 1; c <= cols; ++c) numbers << QString::number(c);
  grdPreview->setHorizontalHeaderLabels(numbers);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) grdPreview->setItem(r - 1, c - 1, new QTableWidgetItem(FCsvRows.GetCsvField(r, c)));
}

// Reads the widgets on every call rather than keeping a copy. The confirmation, the import and the
// saved column choice therefore agree as long as nothing is changed in between.
TDMSys::TSalaryImportOptions TfrmSalaryColMap::ImportOptions() const {
  TDMSys::TSalaryImportOptions o;
  o.FileName = edtFileName->text();
  o.StartRow = TDMSys::ImportListNumber(cbbStartRow->currentText(), 2);
  o.NameCol = TDMSys::ImportListNumber(cbbName->currentText(), 1);
  o.SalaryCol = TDMSys::ImportListNumber(cbbSalary->currentText(), 5);
  o.CodeCol = TDMSys::ImportListNumber(cbbCode->currentText(), 0);
  o.DeptCol = TDMSys::ImportListNumber(cbbDept->currentText(), 0);
  o.PosCol = TDMSys::ImportListNumber(cbbPosition->currentText(), 0);
  o.StaffClass = edtStaffClass->text();
  o.Append = chkAppend->isChecked();
  o.AutoMatch = chkAutoMatch->isChecked();
  // An unselected mode (-1) becomes mode 0.
  o.MatchMode = quint8(qMax(0, cbbMatchMode->currentIndex()));
  o.PlaceAfterImport = chkCalcSal->isChecked();
  return o;
}

void TfrmSalaryColMap::FillConfirmation() {
  mmoConfirm->clear();
  mmoConfirm->setPlainText(TDMSys::SalaryImportConfirmation(ImportOptions()).join('\n'));
}

void TfrmSalaryColMap::RunImport() {
  // Counts are reset first, so a repeated run after a failure shows no old numbers.
  for (QLabel* l : {lblImportCount, lblDeptCount, lblPosCount, lblCalcCount}) l->setText(kZero);
  FRunning = true;
  // The progress object lives only for this run. A value its throttle still holds is shown by the
  // Flush below, before the object goes away with its timer.
  TBarProgress progress(pbImport, lblProgress);
  TDMSys::TSalaryImportResult result;
  try {
    // The import reports through progress while it runs; FRunning keeps reject from closing the
    // dialog meanwhile.
    result = DMSys->RunSalaryImport(FCsvRows, ImportOptions(), &progress);
  } catch (const std::exception& e) {
    // whatever went wrong ends on the failure page, from which the user can try again
    Logger.LogException(&e, QStringLiteral("导入员工薪酬"));
    // A default result carries only the error text, so the failure page shows no counts.
    result = TDMSys::TSalaryImportResult();
    result.ErrMsg = QStringLiteral("导入员工薪酬时出错：\r\n\r\n") + ExceptionMessage(e);
  }
  progress.Flush();
  FRunning = false;
  ErrMsg = result.ErrMsg;
  // On failure the counts stay at kZero and the column choice is not saved.
  if (!ErrMsg.isEmpty()) return;
  // Saved only after success; FillColumnCombos offers it again through LoadSalaryColumnChoice at
  // the next import.
  DMSys->SaveSalaryColumnChoice(ImportOptions());
  lblImportCount->setText(Count(result.Imported));
  // Department and position counts are shown only when matching ran, and the placed count only
  // when placement ran; otherwise those labels keep kZero.
  if (result.Matched) {
    lblDeptCount->setText(Count(result.DeptCount));
    lblPosCount->setText(Count(result.PosCount));
  }
  if (result.Placed) lblCalcCount->setText(Count(result.PlacedCount));
}

void TfrmSalaryColMap::reject() {
  // the import cannot be abandoned half way: Esc and the title bar wait as the button does
  if (FRunning) return;
  QDialog::reject();
}
