#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QToolBar;
class QToolButton;

// The one image list of tool-button pictures every window takes its toolbar and button pictures
// from (saimglstToolBtn). The pictures are drawn by the program itself, so they stay sharp at any
// size and need no resource file; each is asked for by its name.
class TToolImages {
public:
  // The picture as an icon with 16, 20, 24, 32 and 48 pixel renderings; an empty icon for an unknown name.
  static QIcon Icon(const QString& name);
  // The picture at size × size pixels on a transparent ground; a null pixmap for an unknown name.
  static QPixmap Pixmap(const QString& name, int size);
  // Every name of the list, in the list's order.
  static QStringList Names();
  // A button added to a window's toolbar: its caption beside the named picture, at the
  // toolbar's icon size.
  static QToolButton* AddToolButton(QToolBar* bar, const QString& objectName, const QString& caption, const QString& image);
};
