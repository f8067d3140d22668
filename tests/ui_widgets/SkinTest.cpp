// The skin keeps every control readable: the highlighted item of a drop-down list.
#include "widgets/Skin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <gtest/gtest.h>

TEST(Skin, TheHighlightedItemOfADropDownListIsReadable) {
  TSkin::Apply(*qApp);
  QWidget window;
  window.resize(300, 200);
  auto* box = new QComboBox(&window);
  box->addItems({QStringLiteral("工商企业"), QStringLiteral("商业银行"), QStringLiteral("保险公司")});
  box->setGeometry(10, 10, 200, 26);
  window.show();
  box->showPopup();
  QApplication::processEvents();
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(list->isVisible());
  const QModelIndex item = list->model()->index(1, 0);
  list->setCurrentIndex(item); // as the pointer or the arrow keys move onto it
  QApplication::processEvents();

  const QImage image = list->viewport()->grab().toImage();
  const QRect rect = list->visualRect(item).intersected(image.rect());
  ASSERT_FALSE(rect.isEmpty());
  QHash<QRgb, int> counts;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image.pixel(x, y)];
  QRgb background = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > counts.value(background)) background = it.key();
  // its background is the highlight, and its text stands out from it
  EXPECT_EQ(QColor(background), qApp->palette().color(QPalette::Highlight)) << QColor(background).name().toStdString();
  int ink = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (qAbs(qGray(it.key()) - qGray(background)) > 80) ink += it.value();
  EXPECT_GT(ink, 20) << "the item's text is not drawn readably on its highlight";
  box->hidePopup();
}
