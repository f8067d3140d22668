/*
 * A dialog that turns an amount in the local currency into the result field through
 * TDMSys::CurrConvert. Three editable amount fields take the local amount, the exchange rate and
 * the CPI factor. The result field is read-only and kept out of the focus chain. OK computes the
 * result, stores it in the result field and accepts the dialog, after which Result and ResultText
 * read it back. Cancel rejects the dialog and leaves the result at zero.
 */
#include "evaluation/ui/UCurrConvert.h"

#include "core/UDMSys.h"
#include "evaluation/ui/CurrencyEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Four decimals, grouped by spaces. A negative value keeps the same layout with a minus in front,
// and a value that rounds to zero at four decimals shows as "0".
const QString TfrmCurrConvert::DisplayFormat = QStringLiteral("### ### ##0.0000;-### ### ##0.0000;0");

namespace {
TCurrencyEdit* AmountField(QWidget* parent, const QString& name, int decimals) {
  auto* edit = new TCurrencyEdit(parent);
  edit->setObjectName(name);
  edit->SetDecimalPlaces(decimals);
  // The display format forces four decimals even on a two-decimal field, so 12.34 shows as
  // "12.3400" whenever the field is not being edited.
  edit->SetDisplayFormat(TfrmCurrConvert::DisplayFormat);
  // Room for nine integer digits with their separators, plus four decimals.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000 000 000.0000")) + 16);
  return edit;
}

QLabel* Sign(QWidget* parent, const QString& name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  QFont f = label->font();
  f.setPointSize(f.pointSize() + 3);
  label->setFont(f);
  return label;
}
} // namespace

TfrmCurrConvert::TfrmCurrConvert(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmCurrConvert"));
  setWindowTitle(QStringLiteral("货币换算"));
  // Removes the context help button from the title bar.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  tscurredtMilUSD = AmountField(this, QStringLiteral("tscurredtMilUSD"), 2);
  tscurredtMilUSD->setReadOnly(true);
  // No focus keeps the result out of the tab chain and out of reach of the keyboard.
  tscurredtMilUSD->setFocusPolicy(Qt::NoFocus);
  tscurredtLocalCurr = AmountField(this, QStringLiteral("tscurredtLocalCurr"), 2);
  tscurredtExRate = AmountField(this, QStringLiteral("tscurredtExRate"), 4);
  tscurredtCPI = AmountField(this, QStringLiteral("tscurredtCPI"), 4);
  lblEqual = Sign(this, QStringLiteral("lblEqual"), QStringLiteral("＝"));
  lblTimesRate = Sign(this, QStringLiteral("lblTimesRate"), QStringLiteral("✖"));
  lblTimesCPI = Sign(this, QStringLiteral("lblTimesCPI"), QStringLiteral("✖"));

  // result = local amount × exchange rate × CPI factor, each with its caption above it
  auto* row = new QGridLayout;
  row->setHorizontalSpacing(6);
  const QList<QPair<QString, TCurrencyEdit*>> fields = {{QStringLiteral("百万美元"), tscurredtMilUSD},
                                                         {QStringLiteral("本位币金额（百万）"), tscurredtLocalCurr},
                                                         {QStringLiteral("兑换汇率"), tscurredtExRate},
                                                         {QStringLiteral("物价系数(CPI)"), tscurredtCPI}};
  const QList<QLabel*> signs = {lblEqual, lblTimesRate, lblTimesCPI};
  // Captions go in row 0 and fields in row 1 at even columns, with the signs in the odd columns
  // between them. Field 0 is at column 0, "＝" at 1, field 1 at 2, "✖" at 3, field 2 at 4, "✖" at
  // 5, and field 3 at 6 with no sign after it.
  for (int i = 0; i < fields.size(); ++i) {
    auto* caption = new QLabel(fields[i].first, this);
    caption->setBuddy(fields[i].second);
    row->addWidget(caption, 0, i * 2);
    row->addWidget(fields[i].second, 1, i * 2);
    if (i < signs.size()) row->addWidget(signs[i], 1, i * 2 + 1);
  }

  sbtnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
  sbtnOK->setObjectName(QStringLiteral("sbtnOK"));
  sbtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  sbtnCancel->setObjectName(QStringLiteral("sbtnCancel"));
  sbtnOK->setMinimumWidth(85);
  sbtnCancel->setMinimumWidth(85);
  sbtnOK->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(sbtnOK);
  buttons->addWidget(sbtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(14);
  layout->addLayout(row);
  layout->addLayout(buttons);
  // The tab chain starts at the local amount and skips the result field.
  setTabOrder(tscurredtLocalCurr, tscurredtExRate);
  setTabOrder(tscurredtExRate, tscurredtCPI);
  setTabOrder(tscurredtCPI, sbtnOK);
  tscurredtLocalCurr->setFocus();

  connect(sbtnOK, &QPushButton::clicked, this, &TfrmCurrConvert::sbtnOKClick);
  connect(sbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

double TfrmCurrConvert::Result() const { return tscurredtMilUSD->Value(); }

// Example: a result held as 3.46 gives "3.46", with as many decimals as the result field keeps.
QString TfrmCurrConvert::ResultText() const { return QString::number(Result(), 'f', tscurredtMilUSD->DecimalPlaces()); }

void TfrmCurrConvert::sbtnOKClick() {
  // Value counts text that is still being typed, so pressing Enter in a field uses what the field
  // shows. SetValue rounds the result to two decimals.
  tscurredtMilUSD->SetValue(TDMSys::CurrConvert(tscurredtLocalCurr->Value(), tscurredtExRate->Value(), tscurredtCPI->Value()));
  accept();
}
