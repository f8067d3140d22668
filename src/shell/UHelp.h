#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QUrl;

// "使用帮助": the user guide compiled into the program (qrc:/help/), one page per window in the
// order of the main window's flow, with a contents list and a search over all pages. F1 in any
// window opens that window's page (THelpShortcut); the main window's "使用帮助" opens the start.
class TfrmHelp : public QDialog {
  Q_OBJECT
public:
  struct TPage {
    QString File;  // "evaluation.html"
    QString Title; // as the contents list shows it
  };
  // The guide's pages in the order of the contents list.
  static const QList<TPage>& Pages();
  // The page (with its section, "standard.html#calc") of a window, found by the object name of
  // the window or of the nearest window that owns it; the start page for any other.
  static QString PageFor(const QWidget* window);
  // HelpURL when it names a real web address (http or https, not the placeholder the
  // configuration starts with); empty otherwise.
  static QString OnlineHelpUrl(const QString& helpUrl);
  // The pages whose text holds the word (case ignored), in contents order.
  static QStringList SearchPages(const QString& word);
  static QString PageText(const QString& file); // the page as plain text

  // Opens the guide at the page of the window "from" (or at page when given). The guide is one
  // window, owned by the window it was asked from, so that it takes input beside a modal window.
  static TfrmHelp* ShowHelp(QWidget* from, const QString& page = QString());
  static TfrmHelp* Current(); // the open guide, or null

  explicit TfrmHelp(QWidget* owner = nullptr);
  void OpenPage(const QString& page); // "placement.html" or "placement.html#rule"
  QString CurrentPage() const;        // "placement.html#rule"

  QLineEdit* edtSearch;
  QListWidget* lstContents;
  QLabel* lblFound;
  QTextBrowser* txtPage;
  QPushButton* btnBack;
  QPushButton* btnForward;
  QPushButton* btnHome;
  QLabel* lblOnline; // "在线帮助", shown only when HelpURL is a real address

private:
  void SearchChanged();
  void ContentsClicked();
  void SourceChanged(const QUrl& url);
  QString FWord; // the searched word, found on each page opened from the results
};
