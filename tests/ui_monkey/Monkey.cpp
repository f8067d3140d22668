#include "Monkey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kRing = 40;

// What a user types into cells and fields: numbers, wrong numbers, quotes, Chinese, a long text.
const QStringList& Texts() {
  static const QStringList texts = {
      QStringLiteral("12345"), QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("3.14159"),
      QStringLiteral("1e308"), QStringLiteral("99999999999999999999"), QStringLiteral("12,345.00"),
      QStringLiteral("abc"), QStringLiteral("1.2.3"), QStringLiteral(" "), QStringLiteral("'"),
      QStringLiteral("\"x\"\""), QStringLiteral("'; DROP TABLE tavro_projects; --"), QStringLiteral("%s%n"),
      QStringLiteral("财务部"), QStringLiteral("高级工程师（研发）"), QStringLiteral("张三"), QStringLiteral("😀"),
      QString(300, QChar(u'长')), QString(2000, QChar('9'))};
  return texts;
}

struct TKey {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  const char* Name;
};

const QList<TKey>& Keys() {
  static const QList<TKey> keys = {
      {Qt::Key_Return, Qt::NoModifier, "Enter"},   {Qt::Key_Escape, Qt::NoModifier, "Escape"},
      {Qt::Key_Tab, Qt::NoModifier, "Tab"},        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
      {Qt::Key_Up, Qt::NoModifier, "Up"},          {Qt::Key_Down, Qt::NoModifier, "Down"},
      {Qt::Key_Left, Qt::NoModifier, "Left"},      {Qt::Key_Right, Qt::NoModifier, "Right"},
      {Qt::Key_Delete, Qt::NoModifier, "Delete"},  {Qt::Key_F2, Qt::NoModifier, "F2"},
      {Qt::Key_Home, Qt::NoModifier, "Home"},      {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
      {Qt::Key_PageDown, Qt::NoModifier, "PgDn"},  {Qt::Key_Space, Qt::NoModifier, "Space"},
      {Qt::Key_Backspace, Qt::NoModifier, "Bksp"}, {Qt::Key_F, Qt::ControlModifier, "Ctrl+F"},
      {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},  {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
      {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},  {Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+F12"}};
  return keys;
}

qint64 Now() { return QDateTime::currentMSecsSinceEpoch(); }

QString Describe(QWidget* w) {
  if (!w) return QStringLiteral("(none)");
  QString text = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) text += ':' + w->objectName();
  if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) text += " \"" + b->text().left(12) + '"';
  if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) text += " \"" + l->text().left(12) + '"';
  return text;
}
} // namespace

TMonkey::TMonkey(quint32 seed) : FSeed(seed), FRandom(seed) {}

TMonkey::~TMonkey() {
  FWatching = false;
  if (FWatchdog.joinable()) FWatchdog.join();
}

QStringList TMonkey::LastActions() const {
  std::lock_guard<std::mutex> lock(FRingLock);
  QStringList out;
  for (int i = 0; i < FRing.size(); ++i) out << FRing[(FRingNext + i) % FRing.size()];
  return out;
}

void TMonkey::Note(const QString& action) {
  std::lock_guard<std::mutex> lock(FRingLock);
  const QString line = QStringLiteral("#%1 %2").arg(FSteps).arg(action);
  if (FRing.size() < kRing) FRing << line;
  else FRing[FRingNext] = line;
  FRingNext = (FRingNext + 1) % kRing;
}

// The watchdog: the action chain beats at every step; a silence of HangSeconds is a hang (an
// endless loop, a dead lock, a modal loop nobody can reach).
void TMonkey::Watch() {
  while (FWatching) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (FWatching && Now() - FHeartbeat > HangSeconds * 1000) {
      std::fprintf(stderr, "monkey: no action for %d s (hang), seed %u, step %d; last actions:\n", HangSeconds, FSeed, FSteps);
      for (const QString& a : LastActions()) std::fprintf(stderr, "  %s\n", qPrintable(a));
      std::fflush(stderr);
      std::abort();
    }
  }
}

void TMonkey::Run(QWidget* home, int steps, int seconds) {
  FHome = home;
  FMaxSteps = steps;
  FDeadline = Now() + qint64(seconds) * 1000;
  FStopping = false;
  FHeartbeat = Now();
  FWatching = true;
  FWatchdog = std::thread([this] { Watch(); });
  QEventLoop loop;
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  // The chain of single-shot steps runs on in every nested loop (a modal dialog's exec(), a
  // message box), which is how the monkey reaches what a dialog opens. When it is done it closes
  // the modal windows one by one until the stack unwinds to this loop.
  QTimer finish;
  connect(&finish, &QTimer::timeout, &loop, [&] {
    if (!FStopping) return;
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    else if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    } else loop.quit();
    FHeartbeat = Now();
  });
  finish.start(50);
  ScheduleNext();
  loop.exec();
  FWatching = false;
  FWatchdog.join();
}

void TMonkey::ScheduleNext() {
  if (FSteps >= FMaxSteps || Now() > FDeadline) {
    FStopping = true;
    return;
  }
  QTimer::singleShot(FRandom.bounded(5), this, [this] { Step(); });
}

QWidget* TMonkey::Target() const {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
  // offscreen, the last window shown is on top
  QWidget* top = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip) top = w;
  return top;
}

void TMonkey::Step() {
  FHeartbeat = Now();
  // the next step is queued first, so it also runs inside whatever modal loop this action opens
  ScheduleNext();
  if (FStopping) return;
  if (FHome && (!FHome->isVisible() || FHome->isMinimized())) {
    Note(QStringLiteral("show home again"));
    FHome->showNormal();
  }
  QWidget* window = Target();
  if (!window) return;
  ++FSteps;
  const QString name = QString::fromLatin1(window->metaObject()->className());
  if (!FWindowsSeen.contains(name)) FWindowsSeen << name;
  // a window that has only just come up is activated as the user's click would
  if (!window->isActiveWindow() && !qobject_cast<QMenu*>(window)) window->activateWindow();
  const int dice = FRandom.bounded(100);
  if (dice < 50) Click(window);
  else if (dice < 80) Key(window);
  else Type(window);
}

// Buttons, cells, fields and labels (the main window's tiles are labels) are where users click;
// now and then anywhere at all.
QWidget* TMonkey::RandomChild(QWidget* window) {
  QList<QWidget*> candidates;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && w->width() > 2 && w->height() > 2 && w->window() == window) candidates << w;
  if (candidates.isEmpty() || FRandom.bounded(10) == 0) return window;
  return candidates[FRandom.bounded(int(candidates.size()))];
}

void TMonkey::Click(QWidget* window) {
  QWidget* w = RandomChild(window);
  QPoint at(FRandom.bounded(qMax(1, w->width())), FRandom.bounded(qMax(1, w->height())));
  // a cell of a grid rather than its empty corner
  if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget()); view && w == view->viewport()) {
    const QModelIndex index = view->model() && view->model()->rowCount() > 0
                                  ? view->model()->index(FRandom.bounded(view->model()->rowCount()),
                                                         FRandom.bounded(qMax(1, view->model()->columnCount())))
                                  : QModelIndex();
    if (index.isValid()) {
      view->scrollTo(index);
      const QRect r = view->visualRect(index);
      if (r.isValid()) at = r.center();
    }
  }
  const int kind = FRandom.bounded(10);
  QPointer<QWidget> target(w);
  if (kind < 7) {
    Note(QStringLiteral("click %1 at %2,%3").arg(Describe(w)).arg(at.x()).arg(at.y()));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
  } else if (kind < 9) {
    Note(QStringLiteral("double-click %1 at %2,%3").arg(Describe(w)).arg(at.x()).arg(at.y()));
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
  } else {
    Note(QStringLiteral("right-click %1 at %2,%3").arg(Describe(w)).arg(at.x()).arg(at.y()));
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, at);
    // the context menu itself is sent for through the event, as the window system does
    if (target) {
      QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
      QApplication::sendEvent(target, &menu);
    }
  }
}

void TMonkey::Key(QWidget* window) {
  QWidget* w = QApplication::focusWidget();
  if (!w || w->window() != window) w = window;
  // accelerators: Alt and a letter, as the windows' buttons carry them
  if (FRandom.bounded(8) == 0) {
    const char letter = char('A' + FRandom.bounded(26));
    Note(QStringLiteral("Alt+%1 on %2").arg(QChar(letter)).arg(Describe(w)));
    QTest::keyClick(w, Qt::Key(Qt::Key_A + (letter - 'A')), Qt::AltModifier);
    return;
  }
  const TKey& key = Keys()[FRandom.bounded(int(Keys().size()))];
  Note(QStringLiteral("%1 on %2").arg(QString::fromLatin1(key.Name), Describe(w)));
  QTest::keyClick(w, key.Key, key.Modifiers);
}

void TMonkey::Type(QWidget* window) {
  QWidget* w = QApplication::focusWidget();
  if (!w || w->window() != window || FRandom.bounded(3) == 0) {
    // into a field or a cell of this window, as a user clicks into one before typing
    QList<QWidget*> fields;
    for (QWidget* c : window->findChildren<QWidget*>())
      if (c->isVisible() && c->isEnabled() && (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractItemView*>(c) || qobject_cast<QComboBox*>(c)))
        fields << c;
    if (!fields.isEmpty()) {
      w = fields[FRandom.bounded(int(fields.size()))];
      w->setFocus(Qt::OtherFocusReason);
    }
  }
  if (!w) return;
  const QString text = Texts()[FRandom.bounded(int(Texts().size()))];
  Note(QStringLiteral("type \"%1\" into %2").arg(text.left(20), Describe(w)));
  QPointer<QWidget> target(w);
  // a character at a time, as the keyboard delivers them; the first may open an editor that takes the rest
  for (const QChar c : text) {
    QWidget* now = QApplication::focusWidget();
    if (!now || !target) break;
    if (text.size() > 50 || c.isSurrogate()) {
      // a long text goes in one event, as a paste does, not 2,000 key clicks; so does a
      // character beyond the basic plane, which one key event must carry whole
      QKeyEvent paste(QEvent::KeyPress, 0, Qt::NoModifier, text);
      QApplication::sendEvent(now, &paste);
      break;
    }
    if (c.toLatin1()) {
      QTest::keyClick(now, c.toLatin1(), Qt::NoModifier);
    } else {
      // keyClick takes Latin-1 only: a Chinese character comes as the key event's text
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(now, &press);
    }
  }
}
