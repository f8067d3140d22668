#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "导入薪酬标准": picks a salary standard CSV file, shows what such a file looks like and imports
// it over the current project's standard.
class TfrmSalStdImport : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSalStdImport(QWidget* owner = nullptr);

  QGroupBox* grpFile;
  QLineEdit* edtPah;
  QPushButton* sbtnBrowser;
  QGroupBox* grpFormat;
  QLabel* tsimgCSVFormat;
  QPushButton* sbtnImport;
  QPushButton* sbtnCancel;

private:
  void sbtnBrowserClick();
  void sbtnImportClick();
};
