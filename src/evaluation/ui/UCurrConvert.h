#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class TCurrencyEdit;

// "货币换算": an amount in the local currency, in millions, turned into millions of US dollars
// for the organisation size. Created empty each time it is opened.
class TfrmCurrConvert : public QDialog {
  Q_OBJECT
public:
  explicit TfrmCurrConvert(QWidget* owner = nullptr);

  TCurrencyEdit* tscurredtMilUSD;    // the result, not editable
  TCurrencyEdit* tscurredtLocalCurr;
  TCurrencyEdit* tscurredtExRate;
  TCurrencyEdit* tscurredtCPI;
  QLabel* lblEqual;
  QLabel* lblTimesRate;
  QLabel* lblTimesCPI;
  QPushButton* sbtnOK;
  QPushButton* sbtnCancel;

  double Result() const;
  QString ResultText() const; // what the amount field receives: the result with its two decimals

  static const QString DisplayFormat;

private:
  void sbtnOKClick();
};
