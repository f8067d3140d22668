#pragma once
#include <QIcon>
#include <QPixmap>

// The report window's toolbar icons, drawn by the program itself.
class TReportArt {
public:
  enum class TGlyph { Preview, Print, Export, Close };
  static QIcon Icon(TGlyph glyph);
  static QPixmap Glyph(TGlyph glyph, int size);
};
