/*
 * Lets the user pick a salary standard file and hands its path, plus a worksheet name for
 * workbooks, to DMSys->SalaryStdImport. The constructor builds the file group, a format example
 * picture and the buttons. "浏览" goes through ChooseFile, which fills and shows the sheet list only
 * when TWorkbookReader::SheetChoices returns sheets. "导入" reads the path field and the list's
 * current text, then closes the dialog with accept.
 */
#include "salary_standard/ui/USalStdImport.h"

#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "core/WorkbookReader.h"
#include "platform/IUiServices.h"
#include "salary_standard/ui/SalStdArtwork.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Size the CSV example picture is drawn at; it has to fit inside the fixed dialog size set below.
const QSize kExampleSize(470, 196);
}

TfrmSalStdImport::TfrmSalStdImport(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmSalStdImport"));
  setWindowTitle(QStringLiteral("导入薪酬标准"));
  // Removes the help button and asks Windows for a fixed-size frame; the setFixedSize call further
  // down is what stops resizing on any platform.
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);

  grpFile = new QGroupBox(QStringLiteral("选择薪酬标准文件"), this);
  grpFile->setObjectName(QStringLiteral("grpFile"));
  edtPah = new QLineEdit(grpFile);
  edtPah->setObjectName(QStringLiteral("edtPah"));
  // Read-only: the path is set only through ChooseFile, so the shown path and the listed sheets
  // come from the same file.
  edtPah->setReadOnly(true);
  sbtnBrowser = new QPushButton(QStringLiteral("浏览(&B)"), grpFile);
  sbtnBrowser->setObjectName(QStringLiteral("sbtnBrowser"));
  lblSheet = new QLabel(QStringLiteral("工作表："), grpFile);
  cbbSheet = new QComboBox(grpFile);
  cbbSheet->setObjectName(QStringLiteral("cbbSheet"));
  cbbSheet->setMinimumWidth(200);
  // Hidden until ChooseFile finds sheets, so a text file shows no sheet row.
  lblSheet->setVisible(false);
  cbbSheet->setVisible(false);
  auto* fileBox = new QVBoxLayout(grpFile);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(edtPah, 1);
  fileRow->addWidget(sbtnBrowser);
  auto* sheetRow = new QHBoxLayout;
  sheetRow->addWidget(lblSheet);
  sheetRow->addWidget(cbbSheet);
  sheetRow->addStretch();
  fileBox->addLayout(fileRow);
  fileBox->addLayout(sheetRow);

  grpFormat = new QGroupBox(QStringLiteral("薪酬标准格式示例"), this);
  grpFormat->setObjectName(QStringLiteral("grpFormat"));
  tsimgCSVFormat = new QLabel(grpFormat);
  tsimgCSVFormat->setObjectName(QStringLiteral("tsimgCSVFormat"));
  tsimgCSVFormat->setPixmap(TSalStdArtwork::CsvExample(kExampleSize));
  tsimgCSVFormat->setAlignment(Qt::AlignCenter);
  auto* formatBox = new QVBoxLayout(grpFormat);
  formatBox->addWidget(tsimgCSVFormat);

  sbtnImport = new QPushButton(QStringLiteral("导入(&I)"), this);
  sbtnImport->setObjectName(QStringLiteral("sbtnImport"));
  sbtnImport->setDefault(true);
  sbtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  sbtnCancel->setObjectName(QStringLiteral("sbtnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(sbtnImport);
  buttons->addWidget(sbtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpFile);
  layout->addWidget(grpFormat, 1);
  layout->addLayout(buttons);
  // At least 526 × 356, grown to what the layout needs if the fonts make it larger, then fixed at
  // that size.
  setFixedSize(QSize(526, 356).expandedTo(minimumSizeHint()));

  connect(sbtnBrowser, &QPushButton::clicked, this, &TfrmSalStdImport::sbtnBrowserClick);
  connect(sbtnImport, &QPushButton::clicked, this, &TfrmSalStdImport::sbtnImportClick);
  connect(sbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSalStdImport::sbtnBrowserClick() {
  const QString file = DMSys->UI()->OpenFileName(
      QStringLiteral("打开"), QStringLiteral("薪酬标准文件(*.xlsx,*.xls,*.csv,*.txt,*.prn)|*.xlsx;*.xls;*.csv;*.txt;*.prn*|"
                                             "Excel 工作簿(*.xlsx,*.xls)|*.xlsx;*.xls|文本文件(*.prn,*.txt,*.csv)|*.prn*;*.txt;*.csv"));
  if (!file.isEmpty()) ChooseFile(file);
}

void TfrmSalStdImport::ChooseFile(const QString& FileName) {
  edtPah->setText(FileName);
  // An empty list, as for a text file, clears the combo. This empties currentText() and hides the
  // sheet row that a workbook chosen earlier had shown.
  const QStringList sheets = TWorkbookReader::SheetChoices(FileName);
  cbbSheet->clear();
  cbbSheet->addItems(sheets);
  lblSheet->setVisible(!sheets.isEmpty());
  cbbSheet->setVisible(!sheets.isEmpty());
}

void TfrmSalStdImport::sbtnImportClick() {
  // The sheet name is passed even while the row is hidden; in that case it is empty.
  DMSys->SalaryStdImport(edtPah->text(), cbbSheet->currentText());
  accept(); // "yes" whatever came out: the grid reloads after every run
}
