#pragma once
#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QLabel;

// The home screen: a frameless window whose background picture carries the layout; transparent
// labels over the picture's tiles are the buttons. It mirrors the open project, shows the project
// counts and opens every feature window.
class TfrmMain : public QWidget {
  Q_OBJECT
public:
  explicit TfrmMain(QWidget* parent = nullptr);

  quint8 RefreshInterval = 60; // minutes between two refreshes of the counts
  QDateTime LastRefreshDT;

  QLabel* imgMain;
  QLabel* lblClose;
  QLabel* lblMin;
  QLabel* advpicCtrl;
  QLabel* lblProject;
  QLabel* lblDept;
  QLabel* lblPosEva;
  QLabel* lblSalStd;
  QLabel* lblSalImp;
  QLabel* lblSalReport;
  QLabel* lblSalAnalysis;
  QLabel* advpicFunc;
  QLabel* lblPName;
  QLabel* lblPID;
  QLabel* lblPCount;
  QLabel* lblUPCount;
  QLabel* imgOpenPrj;
  QLabel* imgRefresh;
  QLabel* htmlblWebSite;
  QLabel* tslblQRCode;
  QLabel* lblAbout;
  QCheckBox* schkbxAutoOpenPrj;
  QLabel* tslblVersion;

  // The click handlers, as the labels call them.
  void lblCloseClick();
  void lblMinClick();
  void lblProjectClick();
  void lblDeptClick();
  void lblPosEvaClick();
  void lblSalStdClick();
  void lblSalImpClick();
  void lblSalReportClick();
  void lblSalAnalysisClick();
  void lblAboutClick();
  void tslblQRCodeClick();
  void tslblVersionClick();
  void imgRefreshClick();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FormShow();
  void RefreshStatistics();
  void ShowProject();
  void schkbxAutoOpenPrjClick();
  QLabel* MakeLabel(const QString& name, const QRect& rect, bool hand);
  bool FShown = false;
  QPoint FDragOffset;
  bool FDragging = false;
};
