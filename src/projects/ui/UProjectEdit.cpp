/*
 * Builds the 薪酬项目 dialog: each editor is bound to a field of DMSys->dsProject, while the show,
 * change and save handlers read and write DMSys->FDQryProject directly. On its first show the
 * dialog loads the classification list. For a new project (EditMod 3) it also writes defaults and
 * offers the sample option. Saving either builds the sample project or checks the name and passes
 * EditMod to PrjOperation. However the dialog closes, done cancels any edit or insert still
 * pending on that data set.
 */
#include "projects/ui/UProjectEdit.h"

#include "core/Exceptions.h"
#include "core/UDMSys.h"
#include "platform/IUiServices.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DBMemo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// The layout is a four-column grid of label, field, label, field. Wide fields span columns 1 to 3,
// and only the field columns 1 and 3 take extra width.
TfrmProjectEdit::TfrmProjectEdit(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmProjectEdit"));
  setWindowTitle(QStringLiteral("薪酬项目"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  TDataSource* ds = &DMSys->dsProject;

  grpBasic = new QGroupBox(QStringLiteral("项目基本信息"), this);
  auto* grid = new QGridLayout(grpBasic);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  auto label = [this](const QString& text) { return new QLabel(text, grpBasic); };

  edtName = new TDBEdit(grpBasic);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->Bind(ds, QStringLiteral("project_name"));
  grid->addWidget(label(QStringLiteral("项目名称")), 0, 0);
  grid->addWidget(edtName, 0, 1, 1, 3);

  tscbbLevels = new TDBComboBox(grpBasic);
  tscbbLevels->setObjectName(QStringLiteral("tscbbLevels"));
  tscbbLevels->SetItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")});
  tscbbLevels->Bind(ds, QStringLiteral("levels"));
  tscbbMidLevels = new TDBComboBox(grpBasic);
  tscbbMidLevels->setObjectName(QStringLiteral("tscbbMidLevels"));
  tscbbMidLevels->SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
  tscbbMidLevels->Bind(ds, QStringLiteral("center_level"));
  grid->addWidget(label(QStringLiteral("薪酬挡位")), 1, 0);
  grid->addWidget(tscbbLevels, 1, 1);
  grid->addWidget(label(QStringLiteral("中位挡位")), 1, 2);
  grid->addWidget(tscbbMidLevels, 1, 3);

  tsdblkcbbIndusCls = new TDBLookupComboBox(grpBasic);
  tsdblkcbbIndusCls->setObjectName(QStringLiteral("tsdblkcbbIndusCls"));
  tsdblkcbbIndusCls->SyncListCursor = true; // the industry list follows the chosen standard
  tsdblkcbbIndusCls->SetListSource(&DMSys->dsInudsCls, QStringLiteral("id"), QStringLiteral("name"));
  tsdblkcbbIndusCls->Bind(ds, QStringLiteral("indus_cls_id"));
  tsdblkcbbIndustries = new TDBLookupComboBox(grpBasic);
  tsdblkcbbIndustries->setObjectName(QStringLiteral("tsdblkcbbIndustries"));
  tsdblkcbbIndustries->SetListSource(&DMSys->dsIndustries, QStringLiteral("id"), QStringLiteral("industry_name"));
  tsdblkcbbIndustries->Bind(ds, QStringLiteral("industry_id"));
  grid->addWidget(label(QStringLiteral("分类标准")), 2, 0);
  grid->addWidget(tsdblkcbbIndusCls, 2, 1, 1, 3);
  grid->addWidget(label(QStringLiteral("所属行业")), 3, 0);
  grid->addWidget(tsdblkcbbIndustries, 3, 1, 1, 3);

  cbbVersion = new TDBComboBox(grpBasic);
  cbbVersion->setObjectName(QStringLiteral("cbbVersion"));
  // The first list is what the user sees and the second is what is stored. Choosing 方案版 writes "1"
  // to version, the same value FormShow writes for a new project.
  cbbVersion->SetItems({QStringLiteral("方案版"), QStringLiteral("正式版")}, {QStringLiteral("1"), QStringLiteral("2")});
  cbbVersion->Bind(ds, QStringLiteral("version"));
  cbbPosEv = new TDBComboBox(grpBasic);
  cbbPosEv->setObjectName(QStringLiteral("cbbPosEv"));
  // PE_mode is stored as the text True or False behind the two choices, so FormShow's default of
  // true selects 使用国际职位评估.
  cbbPosEv->SetItems({QStringLiteral("使用国际职位评估"), QStringLiteral("手工录入职位等级")}, {QStringLiteral("True"), QStringLiteral("False")});
  cbbPosEv->Bind(ds, QStringLiteral("PE_mode"));
  grid->addWidget(label(QStringLiteral("项目版本")), 4, 0);
  grid->addWidget(cbbVersion, 4, 1);
  grid->addWidget(label(QStringLiteral("职位评估")), 4, 2);
  grid->addWidget(cbbPosEv, 4, 3);

  tsdbMmoDescription = new TDBMemo(grpBasic);
  tsdbMmoDescription->setObjectName(QStringLiteral("tsdbMmoDescription"));
  tsdbMmoDescription->Bind(ds, QStringLiteral("description"));
  tsdbMmoDescription->setMinimumHeight(90);
  grid->addWidget(label(QStringLiteral("项目描述")), 5, 0, Qt::AlignTop);
  grid->addWidget(tsdbMmoDescription, 5, 1, 1, 3);

  dbchckbxhHide = new TDBCheckBox(QStringLiteral("隐藏项目"), grpBasic);
  dbchckbxhHide->setObjectName(QStringLiteral("dbchckbxhHide"));
  dbchckbxhHide->Bind(ds, QStringLiteral("Hide"));
  grid->addWidget(dbchckbxhHide, 6, 1, 1, 3);
  chkSample = new QCheckBox(QStringLiteral("从示例开始"), grpBasic);
  chkSample->setObjectName(QStringLiteral("chkSample"));
  chkSample->setToolTip(QStringLiteral("创建一个完整的示例项目：10 个部门、30 个已评估的岗位、计算好的薪酬标准和 200 名已套档的员工。"
                                       "项目名称可以不填，使用示例自己的名称。"));
  // The checkbox stays hidden unless FormShow finds a new project, because only a new project can
  // be saved as the sample.
  chkSample->hide();
  grid->addWidget(chkSample, 7, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  sbtnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
  sbtnSave->setObjectName(QStringLiteral("sbtnSave"));
  sbtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  sbtnCancel->setObjectName(QStringLiteral("sbtnCancel"));
  sbtnSave->setAutoDefault(false); // Enter in a field does not save the project behind the user's back
  sbtnCancel->setAutoDefault(false);
  sbtnSave->setMinimumWidth(85);
  sbtnCancel->setMinimumWidth(85);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(sbtnSave);
  buttons->addWidget(sbtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpBasic);
  layout->addLayout(buttons);
  resize(500, 400);

  // Every change of the step count calls DMSys->PrjLevelsChange at once. Whatever follows from the
  // new count is handled there.
  connect(tscbbLevels, &TDBComboBox::ValueChanged, this, [] { DMSys->PrjLevelsChange(); });
  connect(tsdblkcbbIndusCls, &TDBLookupComboBox::ValueChanged, this, &TfrmProjectEdit::IndusClsChange);
  connect(sbtnSave, &QPushButton::clicked, this, &TfrmProjectEdit::sbtnSaveClick);
  // the sample is always evaluated: the evaluation choice does not apply to it
  connect(chkSample, &QCheckBox::toggled, this, [this](bool on) { cbbPosEv->setEnabled(!on); });
  connect(sbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmProjectEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event also arrives when a hidden dialog is shown again, so the flag keeps FormShow to
  // the first show only.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfrmProjectEdit::FormShow() {
  DMSys->LoadIndusCls();
  // A new project gets version 1, evaluation mode on and not hidden written into its row, and only
  // then is the sample option made visible.
  if (EditMod == 3) {
    TDataSet& prj = DMSys->FDQryProject;
    prj.FieldByName(QStringLiteral("version")).SetAsInteger(1);
    prj.FieldByName(QStringLiteral("PE_mode")).SetAsBoolean(true);
    prj.FieldByName(QStringLiteral("Hide")).SetAsBoolean(false);
    chkSample->show();
  }
}

void TfrmProjectEdit::IndusClsChange() {
  // an industry of another standard would be saved with this one: it no longer applies
  const QString industry = DMSys->FDQryProject.FieldByName(QStringLiteral("industry_id")).AsString();
  // An empty industry is left alone. A set one is kept only while its key is among the keys the
  // industries combo lists: for example, key 12 missing from that list after the standard changes
  // is cleared.
  if (!industry.isEmpty() && !tsdblkcbbIndustries->KeyItems.contains(industry))
    DMSys->FDQryProject.FieldByName(QStringLiteral("industry_id")).Clear();
}

void TfrmProjectEdit::sbtnSaveClick() {
  // The button stays disabled for the whole save, so a second click cannot start it twice. The
  // guard re-enables it on every way out, early returns and exceptions included.
  sbtnSave->setEnabled(false);
  auto enable = qScopeGuard([this] { sbtnSave->setEnabled(true); });
  // This runs before both branches, because the sample path and the name check below both read
  // project_name from the data set.
  edtName->UpdateRecord();
  // The sample path skips the name check, since the tooltip allows a blank name there.
  if (EditMod == 3 && chkSample->isChecked()) {
    SaveSample();
    return;
  }
  // A name made only of spaces counts as empty. The dialog stays open with the row still being
  // edited.
  if (DMSys->FDQryProject.FieldByName(QStringLiteral("project_name")).AsString().trimmed().isEmpty()) {
    DMSys->UI()->ShowInfo(QStringLiteral("项目名称不能为空，请输入项目名称！"));
    return;
  }
  DMSys->PrjOperation(quint8(EditMod));
  accept();
}

// On failure the dialog is rejected, and done then cancels whatever is pending. On success the
// name reported is read back from the data set, so a blank entry shows the name the sample
// supplied.
void TfrmProjectEdit::SaveSample() {
  try {
    DMSys->CreateSampleProject();
  } catch (const std::exception& e) {
    // nothing of it was kept, the typed row included: the dialog has nothing left to save
    DMSys->UI()->ShowWarning(ExceptionMessage(e));
    reject();
    return;
  }
  DMSys->UI()->ShowInfo(QStringLiteral("示例项目「%1」已创建：部门、岗位评估、薪酬标准和员工套档都已完成，打开它就可以逐个窗口查看。")
                            .arg(DMSys->FDQryProject.FieldByName(QStringLiteral("project_name")).AsString()));
  accept();
}

// Overriding done rather than the buttons means accept, reject, Escape and the title-bar close all
// pass through here.
void TfrmProjectEdit::done(int result) {
  // a new project never saved disappears; an edited one keeps its stored values
  TDataSet& prj = DMSys->FDQryProject;
  if (prj.State() == TDataSetState::dsEdit || prj.State() == TDataSetState::dsInsert) prj.Cancel();
  QDialog::done(result);
}
