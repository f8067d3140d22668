/*
 * Gives the application one light-blue look, set by Apply in four parts: the Fusion style, a
 * palette, a 9-point font of an installed CJK-capable family when one is found, and a style sheet.
 * The palette colours the controls the sheet leaves alone, and the sheet draws the widgets it
 * names. Several colours appear both as constants here and as literals in the sheet, among them
 * the window background, the highlight and the disabled fill, so a colour change has to be made in
 * both places.
 */
#include "widgets/Skin.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

namespace {
// Palette colours. The sheet repeats several of them as hex literals.
const QColor kWindow(0xEA, 0xF2, 0xFB);
const QColor kButton(0xDC, 0xE9, 0xF8);
const QColor kHighlight(0x3D, 0x7C, 0xC9);
const QColor kText(0x1F, 0x2D, 0x3D);
const QColor kAlternate(0xF2, 0xF7, 0xFD);
const QColor kDisabledBase(0xE4, 0xEC, 0xF5);
} // namespace

QString TSkin::FontFamily() {
  const QStringList families = QFontDatabase::families();
  // Candidates are tried in order and the first installed family wins.
  for (const char* candidate : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", "Microsoft YaHei", "SimSun"})
    if (families.contains(QString::fromLatin1(candidate))) return QString::fromLatin1(candidate);
  // An empty result tells Apply to keep the application's default family.
  return QString();
}

QString TSkin::StyleSheet() {
  // One sheet serves the whole application. A later rule wins over an earlier rule of equal
  // specificity, so the QToolButton padding rule must stay after the shared button rule.
  return QStringLiteral(
      "QDialog, QMainWindow { background: #EAF2FB; }"
      "QGroupBox { border: 1px solid #9DBCE0; border-radius: 4px; margin-top: 10px; padding-top: 6px; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #1E4F8A; font-weight: bold; }"
      "QPushButton, QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F7FBFF, stop:1 #D3E4F7);"
      "  border: 1px solid #8FB2DA; border-radius: 3px; padding: 3px 10px; color: #1F2D3D; }"
      // a tool button is mostly its picture: the push buttons' side padding would squeeze the
      // picture out of the small buttons of the file dialog
      "QToolButton { padding: 2px; }"
      "QPushButton:hover, QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #BFD8F3);"
      "  border-color: #3D7CC9; }"
      "QPushButton:pressed, QToolButton:pressed { background: #AFCBEA; }"
      "QPushButton:disabled, QToolButton:disabled { color: #8A9AAD; background: #E4ECF5; border-color: #C2D3E6; }"
      "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4F9FF, stop:1 #DCE9F8);"
      "  border-bottom: 1px solid #9DBCE0; spacing: 4px; padding: 2px; }"
      "QToolBar QToolButton { border: 1px solid transparent; background: transparent; padding: 3px 6px; }"
      "QToolBar QToolButton:hover { border: 1px solid #8FB2DA; background: #CFE2F7; }"
      "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4F9FF, stop:1 #D6E6F8);"
      "  border: 0px; border-right: 1px solid #A9C4E4; border-bottom: 1px solid #A9C4E4; padding: 2px 4px; color: #1F2D3D; }"
      "QTableView { gridline-color: #C9DAEE; selection-background-color: #3D7CC9; selection-color: white; }"
      "QStatusBar { background: #DCE9F8; border-top: 1px solid #9DBCE0; }"
      "QStatusBar QLabel { padding: 0 6px; }"
      "QLineEdit, QPlainTextEdit, QComboBox { border: 1px solid #9DBCE0; border-radius: 2px; background: white; padding: 1px 3px; }"
      "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border-color: #3D7CC9; }"
      // a field that cannot be used must not look like one that can
      "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QComboBox:disabled, QAbstractSpinBox:disabled {"
      "  background: #E4ECF5; color: #8A9AAD; border-color: #C2D3E6; }"
      // the list of a drop-down: the item under the pointer or the keys stands out, readable
      "QComboBox QAbstractItemView { background: white; color: #1F2D3D; border: 1px solid #8FB2DA; outline: 0;"
      "  selection-background-color: #3D7CC9; selection-color: white; }"
      // the list's items are painted as the combo box's own items
      "QComboBox::item { background: white; color: #1F2D3D; }"
      "QComboBox::item:selected { background: #3D7CC9; color: white; }"
      "QProgressBar { border: 1px solid #8FB2DA; border-radius: 3px; background: white; text-align: center; height: 18px; }"
      "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7FB0E8, stop:1 #3D7CC9); }");
}

void TSkin::Apply(QApplication& app) {
  // Fusion takes its colours from the palette, so the palette set below is what it paints with.
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // A default palette is changed role by role, and the roles not set keep their defaults.
  QPalette p;
  p.setColor(QPalette::Window, kWindow);
  p.setColor(QPalette::WindowText, kText);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, kAlternate);
  p.setColor(QPalette::Text, kText);
  p.setColor(QPalette::Button, kButton);
  p.setColor(QPalette::ButtonText, kText);
  p.setColor(QPalette::Highlight, kHighlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xF0));
  p.setColor(QPalette::ToolTipText, kText);
  p.setColor(QPalette::Link, kHighlight);
  // Disabled text uses the same grey as the sheet's disabled buttons and fields.
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8A, 0x9A, 0xAD));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8A, 0x9A, 0xAD));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8A, 0x9A, 0xAD));
  // controls the style sheet does not draw (spin boxes, views, check boxes) grey out as well
  p.setColor(QPalette::Disabled, QPalette::Base, kDisabledBase);
  p.setColor(QPalette::Disabled, QPalette::Button, kDisabledBase);
  // A disabled view's selection turns a paler blue so it does not look active.
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xA9, 0xBC, 0xD3));
  app.setPalette(p);
  QFont font = app.font();
  const QString family = FontFamily();
  if (!family.isEmpty()) font.setFamily(family);
  // The size is set to 9 points whichever family was found.
  font.setPointSize(9);
  app.setFont(font);
  // The sheet is set last. For the widgets it names, its rules take over from the palette.
  app.setStyleSheet(StyleSheet());
}
