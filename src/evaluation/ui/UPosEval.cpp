/*
 * Builds the position-evaluation dialog. It has a toolbar, an organisation-size group whose
 * editors are bound to the current project row in DMSys->dsProject, a grid on DMSys->dsPostion,
 * and a status bar showing the position count and the project name. Nothing is loaded in the
 * constructor: data loading and the scored or hand-graded set-up wait for the first show, where
 * FormShow also sets CtrlInited. Each toolbar action first ends grid editing, through
 * FinishGridEdit, CommitEditor or PostPending, and then hands the work to DMSys. Closing goes
 * through done, which posts any pending grid row.
 */
#include "evaluation/ui/UPosEval.h"

#include "core/UDMSys.h"
#include "evaluation/PosEvalColumns.h"
#include "evaluation/ui/PosEvalGrid.h"
#include "evaluation/ui/UCurrConvert.h"
#include "evaluation/ui/UPLMatrix.h"
#include "reports/ui/DBGridExport.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/ToolImages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The buddy link lets a mnemonic in the caption move focus to the editor the caption describes.
QLabel* Caption(const QString& text, QWidget* parent, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

// Panels appear in the bar in the order they are added. sStatusPanels relies on that order:
// FormShow writes index 3 and ShowPositionCount writes index 1.
QLabel* Panel(QStatusBar* bar, const QString& name, const QString& text, int minWidth) {
  auto* label = new QLabel(text, bar);
  label->setObjectName(name);
  label->setMinimumWidth(minWidth);
  bar->addWidget(label);
  return label;
}
} // namespace

// Only widgets, layout and signal wiring are set up here. The project row and the grid's dataset
// are read only once the dialog is shown.
TfrmPosEval::TfrmPosEval(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPosEval"));
  setWindowTitle(QStringLiteral("职位评估"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

  sToolBar = new QToolBar(this);
  sToolBar->setObjectName(QStringLiteral("sToolBar"));
  sToolBar->setIconSize(QSize(24, 24));
  btnDelPosting = TToolImages::AddToolButton(sToolBar, QStringLiteral("btnDelPosting"), QStringLiteral("删除(&R)"), QStringLiteral("cancel"));
  btnCalcPosition = TToolImages::AddToolButton(sToolBar, QStringLiteral("btnCalcPosition"), QStringLiteral("计算(&C)"), QStringLiteral("calculator"));
  btnMatrix = TToolImages::AddToolButton(sToolBar, QStringLiteral("btnMatrix"), QStringLiteral("矩阵(&M)"), QStringLiteral("matrix"));
  btnExport = TToolImages::AddToolButton(sToolBar, QStringLiteral("btnExport"), QStringLiteral("导出(&E)"), QStringLiteral("export"));
  btnPERefresh = TToolImages::AddToolButton(sToolBar, QStringLiteral("btnPERefresh"), QStringLiteral("刷新(&F)"), QStringLiteral("refresh"));
  btnExit = TToolImages::AddToolButton(sToolBar, QStringLiteral("btnExit"), QStringLiteral("关闭"), QStringLiteral("door_in"));

  // ---- the organisation size, bound to the current project's row ----
  TDataSource* project = &DMSys->dsProject;
  grpOrgScale = new QGroupBox(QStringLiteral("组织规模"), this);
  grpOrgScale->setObjectName(QStringLiteral("grpOrgScale"));
  cbbOrgClass = new TDBComboBox(grpOrgScale);
  cbbOrgClass->setObjectName(QStringLiteral("cbbOrgClass"));
  cbbOrgClass->setMinimumContentsLength(10);
  cbbOrgClass->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbbOrgClass->Bind(project, QStringLiteral("org_class_id"));
  edtOrgAmt = new TDBEdit(grpOrgScale);
  edtOrgAmt->setObjectName(QStringLiteral("edtOrgAmt"));
  // Accepts digits with at most one dot, and also empty text so the field can be cleared. For
  // example "12.5" and ".5" pass, while "1,250" is refused.
  edtOrgAmt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*[.]?[0-9]*$")), edtOrgAmt));
  edtOrgAmt->Bind(project, QStringLiteral("org_amt_scale"));
  lblOrgType = Caption(QStringLiteral("(百万美元)"), grpOrgScale, edtOrgAmt);
  lblOrgType->setObjectName(QStringLiteral("lblOrgType"));
  sbtnCurrConvert = new QPushButton(TToolImages::Icon(QStringLiteral("convert")), QStringLiteral("换算"), grpOrgScale);
  sbtnCurrConvert->setObjectName(QStringLiteral("sbtnCurrConvert"));
  edtStaffs = new TDBEdit(grpOrgScale);
  edtStaffs->setObjectName(QStringLiteral("edtStaffs"));
  // Only digits are accepted, so a staff count can never hold a sign or a decimal part.
  edtStaffs->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*$")), edtStaffs));
  edtStaffs->Bind(project, QStringLiteral("org_staffs"));
  sDBEdtOrgSize = new TDBEdit(grpOrgScale);
  sDBEdtOrgSize->setObjectName(QStringLiteral("sDBEdtOrgSize"));
  // The size is shown only; neither typing nor focus can reach it.
  sDBEdtOrgSize->setReadOnly(true);
  sDBEdtOrgSize->setEnabled(false);
  sDBEdtOrgSize->setAlignment(Qt::AlignCenter);
  sDBEdtOrgSize->Bind(project, QStringLiteral("org_size"));
  btnSaveOrgScale = new QPushButton(TToolImages::Icon(QStringLiteral("disk")), QStringLiteral("保存(&S)"), grpOrgScale);
  btnSaveOrgScale->setObjectName(QStringLiteral("btnSaveOrgScale"));
  // Enter in a field or in the grid never presses a button behind the user's back
  for (QPushButton* b : {sbtnCurrConvert, btnSaveOrgScale}) b->setAutoDefault(false);
  const QFontMetrics fm(font());
  // Each width fits a sample text plus 12 px for the frame. "000000000.00" leaves room for nine
  // integer digits and two decimals.
  edtOrgAmt->setFixedWidth(fm.horizontalAdvance(QStringLiteral("000000000.00")) + 12);
  edtStaffs->setFixedWidth(fm.horizontalAdvance(QStringLiteral("0000000")) + 12);
  sDBEdtOrgSize->setFixedWidth(fm.horizontalAdvance(QStringLiteral("0000")) + 12);
  // the measure label grows with the class's measure name: room for the longest one
  lblOrgType->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("年保费收入(百万美元)")) + 4);
  lblOrgType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* scale = new QHBoxLayout(grpOrgScale);
  scale->setSpacing(6);
  scale->addWidget(Caption(QStringLiteral("选择组织类型"), grpOrgScale, cbbOrgClass));
  scale->addWidget(cbbOrgClass);
  scale->addSpacing(12);
  scale->addWidget(lblOrgType);
  scale->addWidget(edtOrgAmt);
  scale->addWidget(sbtnCurrConvert);
  scale->addSpacing(12);
  scale->addWidget(Caption(QStringLiteral("员工数量(人)"), grpOrgScale, edtStaffs));
  scale->addWidget(edtStaffs);
  scale->addSpacing(12);
  scale->addWidget(Caption(QStringLiteral("机构规模"), grpOrgScale, sDBEdtOrgSize));
  scale->addWidget(sDBEdtOrgSize);
  scale->addSpacing(12);
  scale->addWidget(btnSaveOrgScale);
  scale->addStretch();

  // ---- the positions ----
  dbgrdhPosting = new TPosEvalGrid(this);
  dbgrdhPosting->setObjectName(QStringLiteral("dbgrdhPosting"));
  // Only rating columns get the hook. Each column is found by field name, so the hook does not
  // depend on column order.
  for (const TPosEvalColumns::TColumn& c : TPosEvalColumns::Columns()) {
    if (!c.Rating) continue;
    dbgrdhPosting->Column(TPosEvalColumns::IndexOf(c.FieldName)).OnUpdateData = [this](TDBGridColumn& column, QVariant& value, bool& handled) {
      dbgrdhPostingColumnsUpdateData(column, value, handled);
    };
  }
  dbgrdhPosting->SetDataSource(&DMSys->dsPostion);
  // The unique_ptr ties the exporter's lifetime to the form; it is passed to DMSys->ExportReport
  // on export.
  FExportGrid = std::make_unique<TDBGridExport>(dbgrdhPosting);

  sStatusBar = new QStatusBar(this);
  sStatusBar->setObjectName(QStringLiteral("sStatusBar"));
  sStatusBar->setSizeGripEnabled(true);
  // Order matters: 0 caption, 1 count, 2 caption, 3 project name.
  sStatusPanels << Panel(sStatusBar, QStringLiteral("pnlCountCaption"), QStringLiteral("岗位总数"), fm.horizontalAdvance(QStringLiteral("岗位总数")) + 16)
                << Panel(sStatusBar, QStringLiteral("pnlCount"), QString(), fm.horizontalAdvance(QStringLiteral("000000")) + 16)
                << Panel(sStatusBar, QStringLiteral("pnlProjectCaption"), QStringLiteral("当前项目"), fm.horizontalAdvance(QStringLiteral("当前项目")) + 16)
                << Panel(sStatusBar, QStringLiteral("pnlProject"), QString(), 200);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(sToolBar);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(6, 0, 6, 0);
  body->setSpacing(6);
  body->addWidget(grpOrgScale);
  body->addWidget(dbgrdhPosting, 1);
  layout->addLayout(body, 1);
  layout->addWidget(sStatusBar);
  // all seventeen columns side by side where the screen allows it
  const QSize room = screen() ? screen()->availableGeometry().size() * 0.95 : QSize(1280, 720);
  resize(qMin(1280, room.width()), qMin(720, room.height()));

  connect(cbbOrgClass, &TDBComboBox::ValueChanged, this, &TfrmPosEval::cbbOrgClassChange);
  connect(btnSaveOrgScale, &QPushButton::clicked, this, &TfrmPosEval::sBBtn1Click);
  connect(sbtnCurrConvert, &QPushButton::clicked, this, &TfrmPosEval::sbtnCurrConvertClick);
  connect(btnDelPosting, &QToolButton::clicked, this, &TfrmPosEval::btnDelPostingClick);
  connect(btnCalcPosition, &QToolButton::clicked, this, &TfrmPosEval::btnCalcPositionClick);
  connect(btnMatrix, &QToolButton::clicked, this, &TfrmPosEval::btnMatrixClick);
  connect(btnExport, &QToolButton::clicked, this, &TfrmPosEval::btnExportClick);
  connect(btnPERefresh, &QToolButton::clicked, this, &TfrmPosEval::btnPERefreshClick);
  connect(btnExit, &QToolButton::clicked, this, &TfrmPosEval::btnExitClick);
}

// Defined here, where TDBGridExport is a complete type, so the unique_ptr member can delete it.
TfrmPosEval::~TfrmPosEval() = default;

bool TfrmPosEval::Inited() const { return CtrlInited; }

void TfrmPosEval::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FShown limits FormShow to the first show. Restoring or reshowing the window does not reload
  // the positions.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfrmPosEval::FormShow() {
  // LoadPosEvalData's return value is shown as the initial count.
  ShowPositionCount(DMSys->LoadPosEvalData());
  sStatusPanels[3]->setText(DMSys->ProjectName);
  DMSys->InitPosEvalCtrl(dbgrdhPosting, cbbOrgClass);

  // hand-graded projects type the grade: no scale inputs, no ratings, no total, no calculation
  const bool scored = DMSys->IPEEnable;
  // Controls are disabled rather than hidden, so the organisation-size group keeps its layout in
  // hand-graded mode.
  for (QWidget* w : std::initializer_list<QWidget*>{cbbOrgClass, edtOrgAmt, edtStaffs, btnSaveOrgScale, btnCalcPosition}) w->setEnabled(scored);
  const QList<TPosEvalColumns::TColumn>& columns = TPosEvalColumns::Columns();
  // Rating and scored-only columns are shown only in scored mode; all other columns keep their
  // visibility.
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].Rating || columns[i].ScoredOnly) dbgrdhPosting->SetColumnVisible(i, scored);

  // CtrlInited is set only after InitPosEvalCtrl, so combo changes made while the controls are
  // being filled are ignored by cbbOrgClassChange. The label is then set once here.
  CtrlInited = true;
  lblOrgType->setText(DMSys->OrgTypeLabel(cbbOrgClass->CurrentKey()));
}

void TfrmPosEval::ShowPositionCount(int count) { sStatusPanels[1]->setText(QString::number(count)); }

void TfrmPosEval::FinishGridEdit() {
  // The editor is committed first so that a value typed into the cell reaches the dataset before
  // Modified is checked.
  dbgrdhPosting->CommitEditor();
  // a new row the user never typed into is no position
  TDataSet& positions = DMSys->FDQryPostion;
  // For example, if the user moves below the last row and then presses Calculate, the empty
  // inserted row is cancelled instead of being posted as a blank position.
  if (positions.Active() && positions.State() == TDataSetState::dsInsert && !positions.Modified()) positions.Cancel();
}

void TfrmPosEval::cbbOrgClassChange() {
  // Before FormShow finishes, the combo may change while it is being filled; those changes must
  // not touch the label.
  if (!CtrlInited) return;
  lblOrgType->setText(DMSys->OrgTypeLabel(cbbOrgClass->CurrentKey()));
}

void TfrmPosEval::sBBtn1Click() {
  // What is typed in the amount and staff fields counts, even before the field is left. Both
  // texts are read first: storing one refreshes every field bound to the row.
  const QString amount = edtOrgAmt->text(), staffs = edtStaffs->text();
  // A text is stored only when it differs from the field's current text, so an unchanged field is
  // not written again.
  if (amount != edtOrgAmt->Link().Text()) edtOrgAmt->Link().Store(amount);
  if (staffs != edtStaffs->Link().Text()) edtStaffs->Link().Store(staffs);
  DMSys->SaveOrgScale();
}

void TfrmPosEval::sbtnCurrConvertClick() {
  TfrmCurrConvert dialog(this);
  // If the dialog is cancelled, the amount field is left untouched.
  if (dialog.exec() != QDialog::Accepted) return;
  edtOrgAmt->setText(dialog.ResultText());
  edtOrgAmt->UpdateRecord(); // into the project row; "保存(&S)" stores it
}

// handled is left unset, so the grid goes on to store the value after the rating is scored.
void TfrmPosEval::dbgrdhPostingColumnsUpdateData(TDBGridColumn& column, QVariant& value, bool&) {
  // scores the row with the typed value and leaves it in editing; the grid then stores the value
  DMSys->PosRatingEntered(column.FieldName, value.toString());
}

void TfrmPosEval::btnDelPostingClick() {
  // The open editor is committed before DelPosting acts on the current row.
  dbgrdhPosting->CommitEditor();
  DMSys->DelPosting();
}

void TfrmPosEval::btnCalcPositionClick() {
  // A typed rating is included in the calculation, and an untouched new row is dropped rather than
  // calculated.
  FinishGridEdit();
  DMSys->CalcAllPositions();
}

void TfrmPosEval::btnMatrixClick() {
  // the matrix reads the database: the row being typed is saved first, so that it shows there
  dbgrdhPosting->PostPending();
  // When no matrix is available, the dialog is simply not opened. The matrix runs modally and is
  // destroyed when exec returns.
  if (!DMSys->PLMatrixAvailable()) return;
  TfrmPLMatrix matrix(this);
  matrix.exec();
}

void TfrmPosEval::btnExportClick() {
  // Ending the edit first makes the export include the value still in the cell editor.
  FinishGridEdit();
  DMSys->ExportReport(FExportGrid.get());
}

void TfrmPosEval::btnPERefreshClick() {
  FinishGridEdit();
  // The count is updated only when RefreshPosEval reports success. Otherwise the previous count
  // stays in the panel.
  if (DMSys->RefreshPosEval(dbgrdhPosting, cbbOrgClass)) ShowPositionCount(DMSys->FDQryPostion.RecordCount());
}

// QDialog's close handling ends in reject and therefore in done, so a pending row is posted on
// this path too.
void TfrmPosEval::btnExitClick() { close(); }

// Every way of closing the dialog ends here: accept, reject, Esc and the title-bar close.
void TfrmPosEval::done(int result) {
  // what was typed into the grid is kept, as in every list without a save button
  dbgrdhPosting->PostPending();
  QDialog::done(result);
}
