#pragma once
#include <QPixmap>
#include <QRect>
#include <QString>

// The shell's pictures, drawn by the program itself: the main window's background with its six
// tiles, frames and fixed texts, the highlight pictures, the small icons and the application icon.
class TArtwork {
public:
  // The tiles of the main window, in the order the work flows through them.
  struct TTile {
    QRect Rect;
    QString Caption;
    int Glyph; // which symbol the tile shows
  };
  static const QList<TTile>& Tiles();

  static QPixmap Background();       // 840 × 599
  static QPixmap TileHighlight();    // 73 × 73
  static QPixmap CtrlHighlight();    // 17 × 17
  static QPixmap OpenProjectIcon();  // 57 × 17
  static QPixmap RefreshIcon();      // 33 × 33
  static QPixmap AppIcon(int size = 50);
  // The contact window's picture: the QR code of the given address with its caption.
  static QPixmap ContactPicture(const QString& address, const QSize& size);
};
