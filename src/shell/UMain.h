#pragma once
#include <QWidget>

class QLabel;

// The main window. (Placeholder until the tiles and project panel are built.)
class TfrmMain : public QWidget {
  Q_OBJECT
public:
  explicit TfrmMain(QWidget* parent = nullptr);

  QLabel* lblProjectName;
};
