#pragma once
#include <QIcon>

// The toolbar and button pictures of the evaluation windows, drawn here rather than loaded, so
// they stay sharp at any scale and need no resource file.
class TEvalIcons {
public:
  static QIcon Delete();
  static QIcon Calculate();
  static QIcon Matrix();
  static QIcon Export();
  static QIcon Refresh();
  static QIcon Exit();
  static QIcon Save();
  static QIcon Convert();
};
