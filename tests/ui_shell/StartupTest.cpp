// What the start-up gives every window: Qt's own dialogs in Chinese, captions without anything
// appended, and icons on the file dialog's buttons.
#include "shell/QtUiServices.h"
#include "shell/UiStartup.h"

#include "ModalWatch.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
// The texts of a window's labels, buttons and actions that still read as English words.
QStringList EnglishTexts(QWidget* window) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  QStringList texts;
  for (QLabel* l : window->findChildren<QLabel*>())
    if (!l->isHidden()) texts << l->text();
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (!b->isHidden()) texts << b->text() << b->toolTip();
  for (QAction* a : window->findChildren<QAction*>()) texts << a->text() << a->toolTip();
  QStringList english;
  for (QString t : texts) {
    t.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z]\\)|&"))); // accelerators such as "(&O)"
    if (t.contains(word)) english << t;
  }
  return english;
}

// Share of the button's pixels that differ clearly from its middle background: an icon draws some.
double InkShare(QToolButton* button) {
  const QImage image = button->grab().toImage();
  const QRgb background = image.pixel(2, image.height() / 2);
  int ink = 0, all = 0;
  for (int y = 3; y < image.height() - 3; ++y)
    for (int x = 3; x < image.width() - 3; ++x, ++all) {
      const QRgb p = image.pixel(x, y);
      if (qAbs(qGray(p) - qGray(background)) > 40) ++ink;
    }
  return all ? double(ink) / all : 0;
}
} // namespace

TEST(UiStartup, QtsOwnDialogsSpeakChinese) {
  TUiStartup::Apply(*qApp);

  QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("内容"),
                  QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Save | QMessageBox::Close);
  box.show();
  const struct {
    QMessageBox::StandardButton Button;
    const char* Chinese;
  } buttons[] = {{QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Save, "保存"}, {QMessageBox::Close, "关闭"}};
  for (const auto& b : buttons) EXPECT_TRUE(box.button(b.Button)->text().contains(QString::fromUtf8(b.Chinese))) << b.Chinese;

  QFileDialog files(nullptr, QStringLiteral("打开"), QDir::tempPath());
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.show();
  EXPECT_EQ(EnglishTexts(&files), QStringList());

  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  colours.show();
  // "HTML" is the name of the colour notation, not a word to translate
  EXPECT_EQ(EnglishTexts(&colours).filter(QRegularExpression(QStringLiteral("^(?!HTML)"))), QStringList());

  QPrinter printer;
  QPrintPreviewDialog preview(&printer);
  preview.show();
  EXPECT_EQ(EnglishTexts(&preview), QStringList());
}

TEST(UiStartup, FileDialogButtonsShowTheirIcons) {
  TUiStartup::Apply(*qApp);
  QFileDialog files(nullptr, QStringLiteral("打开"), QDir::tempPath());
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.resize(700, 450);
  files.show();
  QApplication::processEvents();
  for (const char* name : {"backButton", "forwardButton", "toParentButton", "newFolderButton", "listModeButton", "detailModeButton"}) {
    auto* button = files.findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->icon().isNull()) << name;
    EXPECT_GT(InkShare(button), 0.05) << name << ": the button is drawn without its picture";
  }
}

TEST(UiStartup, CaptionsAreExactlyTheWindowsOwn) {
  TUiStartup::Apply(*qApp);
  // Once a display name is set, the window system appends it to every caption. Unset, the
  // display name follows the application name: that shows whether one was set.
  const QString name = QCoreApplication::applicationName();
  EXPECT_EQ(name, "Tavro");
  QCoreApplication::setApplicationName(QStringLiteral("探针"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "探针") << "a display name is set and would follow every caption";
  QCoreApplication::setApplicationName(name);

  TQtUiServices ui;
  QString caption, windowCaption;
  auto watch = TModalWatch::For<QMessageBox>([&](QMessageBox* box) {
    caption = box->windowTitle();
    windowCaption = box->windowHandle() ? box->windowHandle()->title() : QString();
    box->accept();
  });
  ui.MessageBox(QStringLiteral("程序已经是最新版本！"), QStringLiteral("提示"), TMsgIcon::Information, TMsgButtons::Ok);
  ASSERT_TRUE(**watch);
  EXPECT_EQ(caption, "提示");
  EXPECT_EQ(windowCaption, "提示");
}
