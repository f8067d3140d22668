#pragma once
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "导入薪酬标准": picks a salary standard file (CSV or a workbook's sheet), shows what such a file looks like and imports
// it over the current project's standard.
class TfrmSalStdImport : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSalStdImport(QWidget* owner = nullptr);

  QGroupBox* grpFile;
  QLineEdit* edtPah;
  QPushButton* sbtnBrowser;
  QLabel* lblSheet;
  QComboBox* cbbSheet; // the sheets of a workbook; hidden for a text file
  QGroupBox* grpFormat;
  QLabel* tsimgCSVFormat;
  QPushButton* sbtnImport;
  QPushButton* sbtnCancel;

  // Takes the file as "浏览" does after the dialog: a workbook offers its sheets.
  void ChooseFile(const QString& FileName);

private:
  void sbtnBrowserClick();
  void sbtnImportClick();
};
