/*
 * Edits the current project's calculation parameters and starts the salary standard calculation.
 * Construction reads the stored values through DMSys into two kinds of controls: drop-down lists
 * that hold the column keys, and edits that accept only numbers. FStored keeps those stored texts.
 * Input collects the controls back as texts, and a list that shows no item falls back to its
 * FStored value. Save sends the texts to DMSys to be parsed and written, then rereads FStored.
 * Calculate hands them to DMSys, which asks, stores them and computes, and the dialog then closes
 * as accepted.
 */
#include "salary_standard/ui/USalStdCalc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// A drop-down list whose items store keys, as the project columns hold them.
QComboBox* KeyList(QWidget* parent, const QString& name, const QStringList& items, const QStringList& keys) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  // Items and keys are paired by index, so keys needs an entry for every item.
  for (int i = 0; i < items.size(); ++i) combo->addItem(items[i], keys[i]);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents); // the longest choice shows whole
  return combo;
}

// findData returns -1 when no item holds the key, which leaves the list with nothing selected; for
// example, a stored step count of 4 shows no item. Trimming lets a stored text with spaces still
// match.
void ShowKey(QComboBox* combo, const QString& key) { combo->setCurrentIndex(combo->findData(key.trimmed())); }

// A list showing no item (its stored value is none of its choices) leaves that value as it is.
QString KeyOf(const QComboBox* combo, const QString& stored) {
  return combo->currentIndex() >= 0 ? combo->currentData().toString() : stored;
}

QLineEdit* NumberEdit(QWidget* parent, const QString& name, bool integer) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  // only numbers can be typed, as into an edit bound to a numeric column
  const QString pattern = integer ? QStringLiteral("-?\\d{0,9}") : QStringLiteral("-?\\d{0,12}(\\.\\d{0,6})?");
  // The validator is parented to the edit and is deleted with it.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
  return edit;
}
} // namespace

TfrmSalStdCalc::TfrmSalStdCalc(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmSalStdCalc"));
  setWindowTitle(QStringLiteral("计算薪酬标准"));
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);

  grpParams = new QGroupBox(QStringLiteral("计算参数"), this);
  grpParams->setObjectName(QStringLiteral("grpParams"));
  // A stored step count other than 1, 3, 5 or 7 shows no item, and KeyOf then keeps it unchanged.
  const QStringList levels{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")};
  tscbbLevel = KeyList(grpParams, QStringLiteral("tscbbLevel"), levels, levels);
  const QStringList centres{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
  tscbbCenterLevel = KeyList(grpParams, QStringLiteral("tscbbCenterLevel"), centres, centres);
  tscbbCenterLevel->setEnabled(false); // the project window sets it with the number of steps
  tsdbedtMinGrade = NumberEdit(grpParams, QStringLiteral("tsdbedtMinGrade"), true);
  tsdbedtMaxGrade = NumberEdit(grpParams, QStringLiteral("tsdbedtMaxGrade"), true);
  tsdbedtMinMidSal = NumberEdit(grpParams, QStringLiteral("tsdbedtMinMidSal"), false);
  tsdbedtMaxMidSal = NumberEdit(grpParams, QStringLiteral("tsdbedtMaxMidSal"), false);
  // Key 1 is the linear curve, and key 2 the exponential curve that MidPoint uses for any value
  // other than 1.
  dbcbbehCurveModel = KeyList(grpParams, QStringLiteral("dbcbbehCurveModel"), {QStringLiteral("线性回归模型"), QStringLiteral("指数回归模型")},
                              {QStringLiteral("1"), QStringLiteral("2")});
  tsdbedLeveltRatio = NumberEdit(grpParams, QStringLiteral("tsdbedLeveltRatio"), false);
  // Keys 1, 2 and 3 are round down, round half up and round up, as RoundSalary's switch reads
  // them.
  dbcbbehRoundType = KeyList(grpParams, QStringLiteral("dbcbbehRoundType"),
                             {QStringLiteral("向下取整"), QStringLiteral("四舍五入"), QStringLiteral("向上取整")},
                             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  // Digits are counted from the units place: RoundSalary uses 10^(digits−1), so 3 rounds to
  // hundreds and half up turns 12345 into 12300.
  tsdbedtRoundDigits = NumberEdit(grpParams, QStringLiteral("tsdbedtRoundDigits"), true);
  btnSave = new QPushButton(QStringLiteral("保存(&S)"), grpParams);
  btnSave->setObjectName(QStringLiteral("btnSave"));

  auto* grid = new QGridLayout(grpParams);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(8);
  // Logical column c uses grid columns 2c for the label and 2c+1 for the control; the stretch on 1
  // and 3 gives spare width to the controls.
  auto place = [grid, this](int row, int column, const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption, grpParams);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    grid->addWidget(label, row, column * 2);
    grid->addWidget(control, row, column * 2 + 1);
  };
  place(0, 0, QStringLiteral("薪酬档位："), tscbbLevel);
  place(0, 1, QStringLiteral("档位中位："), tscbbCenterLevel);
  place(1, 0, QStringLiteral("最低职级："), tsdbedtMinGrade);
  place(1, 1, QStringLiteral("最高职级："), tsdbedtMaxGrade);
  place(2, 0, QStringLiteral("最低职级薪酬中位值："), tsdbedtMinMidSal);
  place(2, 1, QStringLiteral("最高职级薪酬中位值："), tsdbedtMaxMidSal);
  place(3, 0, QStringLiteral("曲线模型："), dbcbbehCurveModel);
  place(3, 1, QStringLiteral("薪酬比例(档位比率)："), tsdbedLeveltRatio);
  place(4, 0, QStringLiteral("取整方式："), dbcbbehRoundType);
  place(4, 1, QStringLiteral("取整位数(个位开始)："), tsdbedtRoundDigits);
  // The save button sits under the right-hand controls, on the row below the parameters.
  grid->addWidget(btnSave, 5, 3, Qt::AlignRight);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  lblHint = new QLabel(QStringLiteral("提示：当您调整过职位等级或薪酬档位，请先同步"), this);
  lblHint->setObjectName(QStringLiteral("lblHint"));
  lblHint->setStyleSheet(QStringLiteral("color: #B04A00;"));

  btnCalc = new QPushButton(QStringLiteral("计算(&A)"), this);
  btnCalc->setObjectName(QStringLiteral("btnCalc"));
  btnCalc->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblHint, 1);
  buttons->addWidget(btnCalc);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpParams, 1);
  layout->addLayout(buttons);
  // the client size of the design, grown only where the font needs more
  setFixedSize(QSize(489, 308).expandedTo(minimumSizeHint()));

  connect(btnSave, &QPushButton::clicked, this, &TfrmSalStdCalc::btnSaveClick);
  connect(btnCalc, &QPushButton::clicked, this, &TfrmSalStdCalc::btnCalcClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Runs last, once every control it fills exists.
  LoadInput();
}

void TfrmSalStdCalc::LoadInput() {
  // With no project row this is an all-empty input, so the edits are blank and the lists select
  // nothing.
  FStored = DMSys->ReadSalStdCalcInput();
  ShowKey(tscbbLevel, FStored.Levels);
  ShowKey(tscbbCenterLevel, FStored.CenterLevel);
  tsdbedtMinGrade->setText(FStored.StartGrade);
  tsdbedtMaxGrade->setText(FStored.EndGrade);
  tsdbedtMinMidSal->setText(FStored.StartGradeSal);
  tsdbedtMaxMidSal->setText(FStored.EndGradeSal);
  ShowKey(dbcbbehCurveModel, FStored.CurveModel);
  tsdbedLeveltRatio->setText(FStored.LevelRatio);
  ShowKey(dbcbbehRoundType, FStored.RoundType);
  tsdbedtRoundDigits->setText(FStored.RoundDigits);
}

TDMSys::TSalStdCalcInput TfrmSalStdCalc::Input() const {
  TDMSys::TSalStdCalcInput input;
  // Edit texts are passed on untrimmed; ParseCalcInput trims each one before parsing.
  input.Levels = KeyOf(tscbbLevel, FStored.Levels);
  input.CenterLevel = KeyOf(tscbbCenterLevel, FStored.CenterLevel);
  input.StartGrade = tsdbedtMinGrade->text();
  input.EndGrade = tsdbedtMaxGrade->text();
  input.StartGradeSal = tsdbedtMinMidSal->text();
  input.EndGradeSal = tsdbedtMaxMidSal->text();
  input.CurveModel = KeyOf(dbcbbehCurveModel, FStored.CurveModel);
  input.LevelRatio = tsdbedLeveltRatio->text();
  input.RoundType = KeyOf(dbcbbehRoundType, FStored.RoundType);
  input.RoundDigits = tsdbedtRoundDigits->text();
  return input;
}

void TfrmSalStdCalc::btnSaveClick() {
  // the saved values are now the stored ones that unchosen lists keep
  if (DMSys->SaveSalStdCalcInput(Input())) FStored = DMSys->ReadSalStdCalcInput();
}

// The return code is not used here; DMSys shows its own warning, question and result message, and
// returns -1 when the input was rejected or declined.
void TfrmSalStdCalc::SalaryStdCalc() { DMSys->SalaryStdCalc(Input()); }

void TfrmSalStdCalc::btnCalcClick() {
  SalaryStdCalc();
  accept(); // "yes" whatever was answered or came out: the grid reloads after every run
}
