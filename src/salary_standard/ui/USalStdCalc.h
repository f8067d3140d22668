#pragma once
#include "core/UDMSys.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "计算薪酬标准": the calculation parameters of the current project. What is typed reaches the
// project row only through "保存(&S)" or "计算(&A)"; "取消(&C)" discards it.
class TfrmSalStdCalc : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSalStdCalc(QWidget* owner = nullptr);

  // Asks, stores the typed parameters and calculates; the dialog then closes with "yes".
  void SalaryStdCalc();
  // The parameters as the controls hold them now; a list showing no choice keeps its stored value.
  TDMSys::TSalStdCalcInput Input() const;

  QGroupBox* grpParams;
  QComboBox* tscbbLevel;
  QComboBox* tscbbCenterLevel;
  QLineEdit* tsdbedtMinGrade;
  QLineEdit* tsdbedtMaxGrade;
  QLineEdit* tsdbedtMinMidSal;
  QLineEdit* tsdbedtMaxMidSal;
  QComboBox* dbcbbehCurveModel;
  QLineEdit* tsdbedLeveltRatio;
  QComboBox* dbcbbehRoundType;
  QLineEdit* tsdbedtRoundDigits;
  QLabel* lblHint;
  QPushButton* btnSave;
  QPushButton* btnCalc;
  QPushButton* btnCancel;

private:
  void LoadInput();
  void btnSaveClick();
  void btnCalcClick();
  TDMSys::TSalStdCalcInput FStored; // the project's values when the dialog last read them
};
