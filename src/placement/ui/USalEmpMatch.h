#pragma once
#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;
class TDBGrid;

// "员工薪酬套档": the imported staff of the current project with their matching and placement,
// the rule dialog, the import wizard, the placement run and the clearing of the staff rows.
class TfrmSalEmpMatch : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSalEmpMatch(QWidget* owner = nullptr);

  QToolBar* tlbMain;
  QAction* actRule;
  QAction* actImport;
  QAction* actCalc;
  QAction* actLink; // the department and position of the chosen rows, from the project's lists
  QAction* actClear;
  QAction* actClose;
  QLabel* lblMatched;
  QComboBox* tscbbMatched;
  QPushButton* btnFilter;
  TDBGrid* dbgrdhSalary;
  QStatusBar* stbMain;

  bool Busy() const; // a placement or an import is running
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void actRuleExecute();
  void actImportExecute();
  void actCalcExecute();
  void actLinkExecute();
  void actClearExecute();
  void btnFilterClick();
  void SetBusy(bool busy);
  void LoadGrid();
  bool FBusy = false;
};
