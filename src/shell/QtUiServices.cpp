#include "shell/QtUiServices.h"

#include "shell/UDlgProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>

namespace {
// Closes and frees the window when the operation lets go of it, also after a failure.
class TProgressHolder : public IProgress {
public:
  explicit TProgressHolder(TProgressDlg* dlg) : FDlg(dlg) {}
  ~TProgressHolder() override {
    FDlg->close();
    delete FDlg;
  }
  void SetTitle(const QString& title) override { FDlg->SetTitle(title); }
  void SetRange(int minimum, int maximum) override { FDlg->SetRange(minimum, maximum); }
  void SetPosition(int position) override { FDlg->SetPosition(position); }
  int Position() const override { return FDlg->Position(); }
  void SetInfo(const QString& info) override { FDlg->SetInfo(info); }

private:
  TProgressDlg* FDlg;
};
} // namespace

QWidget* TQtUiServices::Owner() {
  QWidget* w = QApplication::activeModalWidget();
  return w ? w : QApplication::activeWindow();
}

TMsgResult TQtUiServices::MessageBox(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) {
  // The box takes the keyboard; once it closes, the window the user was typing in gets it back,
  // or his next keys would go nowhere until he clicks (no window manager hands it back for us).
  const QPointer<QWidget> before = QApplication::activeWindow();
  const auto giveBack = qScopeGuard([&before] {
    if (before && before->isVisible() && QApplication::activeWindow() != before) before->activateWindow();
  });
  QMessageBox box(Owner());
  box.setWindowTitle(caption);
  box.setText(text);
  switch (icon) {
  case TMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
  case TMsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
  case TMsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
  case TMsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  if (buttons == TMsgButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    return box.exec() == QMessageBox::Yes ? TMsgResult::Yes : TMsgResult::No;
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.exec();
  return TMsgResult::Ok;
}

std::unique_ptr<IProgress> TQtUiServices::ShowProgress() {
  auto* dlg = new TProgressDlg(Owner());
  dlg->setModal(false);
  dlg->show();
  QApplication::processEvents();
  return std::make_unique<TProgressHolder>(dlg);
}

// Long operations call this after every row; repainting 100,000 times would cost more than the
// work itself, so pending messages run at most every 40 ms.
void TQtUiServices::ProcessMessages() {
  static QElapsedTimer last;
  if (last.isValid() && last.elapsed() < 40) return;
  QApplication::processEvents();
  last.start();
}

QStringList TQtUiServices::QtFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    const QString pattern = parts[i + 1];
    // Qt reads the patterns from the parentheses; ours carry them already in the description
    const QString patterns = QString(pattern).replace(';', ' ');
    if (!desc.contains('(' + patterns + ')', Qt::CaseInsensitive)) desc += " (" + patterns + ")";
    result << desc + ";;";
  }
  for (QString& r : result) r.chop(2);
  return result;
}

QString TQtUiServices::OpenFileName(const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(Owner(), title, QString(), QtFilters(filter).join(";;"));
}

QString TQtUiServices::SaveFileName(const QString& title, const QString& filter, const QString& proposedName, int* filterIndex) {
  const QStringList filters = QtFilters(filter);
  QString selected = filters.value(filterIndex ? qMax(*filterIndex, 1) - 1 : 0);
  const QString name = QFileDialog::getSaveFileName(Owner(), title, proposedName, filters.join(";;"), &selected);
  if (filterIndex) *filterIndex = int(filters.indexOf(selected)) + 1;
  return name;
}
