#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The one image list of tool-button pictures every window takes its toolbar and button pictures
// from (saimglstToolBtn). The pictures are drawn by the program itself, so they stay sharp at any
// size and need no resource file; each is asked for by its name.
class TToolImages {
public:
  // The picture as an icon with 16, 24, 32 and 48 pixel renderings; an empty icon for an unknown name.
  static QIcon Icon(const QString& name);
  // The picture at size × size pixels on a transparent ground; a null pixmap for an unknown name.
  static QPixmap Pixmap(const QString& name, int size);
  // Every name of the list, in the list's order.
  static QStringList Names();
};
