#pragma once
#include "core/UDMSys.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

// "指定部门和岗位": the department and position an unmatched employee (or several with the same
// imported texts) belongs to, chosen from the project's own lists.
class TfrmStaffPosition : public QDialog {
  Q_OBJECT
public:
  // staffCount: how many rows the choice applies to; importedText: what the file said.
  TfrmStaffPosition(int staffCount, const QString& importedText, QWidget* owner = nullptr);

  QLabel* lblInfo;
  QComboBox* cbbDept;
  QComboBox* cbbPosition;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // Starts on this department and position when the lists hold them (0: the first).
  void Preselect(qint64 deptId, qint64 positionId);
  // Starts on the department of this name when there is one and nothing was preselected.
  void PreselectDeptName(const QString& name);
  qint64 PositionId() const; // 0 when none is chosen

private:
  void DeptChanged();
  std::vector<TDMSys::TDeptChoice> FChoices;
};
