// The shared tool-button pictures: every name draws a picture of its own at the toolbar sizes.
#include "widgets/ToolImages.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
// The share of pixels that are not fully transparent.
double CoveredShare(const QPixmap& pixmap) {
  // Converting to ARGB32 lets pixel() report alpha the same way whatever format the pixmap had.
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int covered = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++covered;
  // Covered pixels over all pixels: a 16 by 16 picture needs more than 25.6 of its 256 pixels
  // covered to pass the 0.1 share.
  return double(covered) / (image.width() * image.height());
}
} // namespace

TEST(ToolImages, EveryNameDrawsItsOwnVisiblePicture) {
  const QStringList names = TToolImages::Names();
  for (const char* name : {"cancel", "table_import", "bin_empty", "calculator", "disk", "chart_curve", "door_in",
                           "page_preview", "printer"})
    EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
  // removeDuplicates works on a copy and returns the number it removed, so 0 means no name is
  // listed twice.
  EXPECT_EQ(QStringList(names).removeDuplicates(), 0);

  QList<QImage> drawn;
  for (const QString& name : names) {
    for (int size : {16, 32}) {
      const QPixmap pixmap = TToolImages::Pixmap(name, size);
      ASSERT_FALSE(pixmap.isNull()) << name.toStdString() << " at " << size;
      EXPECT_EQ(pixmap.size(), QSize(size, size)) << name.toStdString();
      // a picture that is mostly blank would show as an empty button
      EXPECT_GT(CoveredShare(pixmap), 0.1) << name.toStdString() << " at " << size;
    }
    const QIcon icon = TToolImages::Icon(name);
    ASSERT_FALSE(icon.isNull()) << name.toStdString();
    // Besides the two toolbar sizes, each icon must also offer a 48 by 48 picture.
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48))) << name.toStdString();
    drawn << TToolImages::Pixmap(name, 32).toImage();
  }
  // Compares every pair of 32-pixel pictures; two names that draw identical images fail.
  for (int i = 0; i < drawn.size(); ++i)
    for (int j = i + 1; j < drawn.size(); ++j)
      EXPECT_NE(drawn[i], drawn[j]) << names[i].toStdString() << " and " << names[j].toStdString() << " look the same";
}

TEST(ToolImages, AnUnknownNameGivesNoPicture) {
  // The lookup is case-sensitive: "Disk" is unknown even though "disk" is listed, and an empty
  // name is unknown too.
  for (const QString& name : {QStringLiteral("nonexistent"), QString(), QStringLiteral("Disk")}) {
    EXPECT_TRUE(TToolImages::Icon(name).isNull()) << name.toStdString();
    EXPECT_TRUE(TToolImages::Pixmap(name, 16).isNull()) << name.toStdString();
  }
  // Size 0 gives no picture even for a known name.
  EXPECT_TRUE(TToolImages::Pixmap(QStringLiteral("disk"), 0).isNull());
}
