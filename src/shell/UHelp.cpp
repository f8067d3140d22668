/*
 * Runs the single help window. Pages lists the guide's pages in order, WindowPages maps window
 * object names to a page with an optional anchor, and PageFor walks from a window up through its
 * owners to the first listed one. ShowHelp keeps at most one guide alive through GHelp, moving it
 * to a new owner when needed, and calls OpenPage to load a qrc page into the browser. Each change
 * of the browser's source reaches SourceChanged, which marks the shown page in the contents list.
 * Typing in the search box filters that list through SearchPages over cached plain page text, and
 * opening a listed page then selects the first hit.
 */
#include "shell/UHelp.h"

#include "core/UDMSys.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

// the guide is compiled into the static ui library; its resource must be registered by name
static void InitHelpResource() { Q_INIT_RESOURCE(Help); }

namespace {
const QString kRoot = QStringLiteral("qrc:/help/");

// The window's object name and its page; a window not listed takes its owner's page.
const QHash<QString, QString>& WindowPages() {
  // Keys must equal objectName exactly. A value may carry an anchor after '#', which OpenPage
  // splits off.
  static const QHash<QString, QString> pages = {
      {QStringLiteral("frmMain"), QStringLiteral("index.html")},
      {QStringLiteral("AboutBox"), QStringLiteral("index.html#about")},
      {QStringLiteral("frmContactQRCode"), QStringLiteral("index.html#about")},
      {QStringLiteral("frmProject"), QStringLiteral("project.html")},
      {QStringLiteral("frmProjectEdit"), QStringLiteral("project.html#edit")},
      {QStringLiteral("frmDept"), QStringLiteral("dept.html")},
      {QStringLiteral("frmPosEval"), QStringLiteral("evaluation.html")},
      {QStringLiteral("frmCurrConvert"), QStringLiteral("evaluation.html#currency")},
      {QStringLiteral("frmPLMatrix"), QStringLiteral("evaluation.html#matrix")},
      {QStringLiteral("frmSalStd"), QStringLiteral("standard.html")},
      {QStringLiteral("frmSalStdCalc"), QStringLiteral("standard.html#calc")},
      {QStringLiteral("frmSalStdImport"), QStringLiteral("standard.html#import")},
      {QStringLiteral("frmSalStdCurve"), QStringLiteral("standard.html#curve")},
      {QStringLiteral("frmSalEmpMatch"), QStringLiteral("placement.html")},
      {QStringLiteral("frmSalaryColMap"), QStringLiteral("placement.html#import")},
      {QStringLiteral("frmCalcRule"), QStringLiteral("placement.html#rule")},
      {QStringLiteral("frmSalReport"), QStringLiteral("report.html")},
      {QStringLiteral("frmStaffPosition"), QStringLiteral("placement.html#link")},
      {QStringLiteral("frmSalAnalysis"), QStringLiteral("analysis.html")},
  };
  return pages;
}

// QPointer becomes null once the guide is deleted, including by WA_DeleteOnClose when the user
// closes it, so the next ShowHelp builds a new one.
QPointer<TfrmHelp> GHelp;

// The look of every page: the pages themselves carry structure only.
const char* const kStyle = "body { font-size: 10.5pt; }"
                           "h1 { font-size: 16pt; color: #1E4F8A; }"
                           "h2 { font-size: 13pt; color: #1E4F8A; margin-top: 18px; }"
                           "h3 { font-size: 11pt; color: #1F2D3D; }"
                           "table { border-collapse: collapse; }"
                           "th { background-color: #E8EEF6; }"
                           "td, th { padding: 3px 6px; }"
                           "code { font-family: monospace; color: #8A1E4F; }"
                           ".msg { color: #A02020; }"
                           ".note { color: #555555; }";
} // namespace

// The first entry is the home page used by btnHome and by PageFor's fallback.
const QList<TfrmHelp::TPage>& TfrmHelp::Pages() {
  // in the order of the main window's flow
  static const QList<TPage> pages = {
      {QStringLiteral("index.html"), QStringLiteral("开始使用")},
      {QStringLiteral("project.html"), QStringLiteral("1 项目")},
      {QStringLiteral("dept.html"), QStringLiteral("2 部门设置")},
      {QStringLiteral("evaluation.html"), QStringLiteral("3 职位评估")},
      {QStringLiteral("standard.html"), QStringLiteral("4 薪酬标准")},
      {QStringLiteral("placement.html"), QStringLiteral("5 员工薪酬导入与套档")},
      {QStringLiteral("report.html"), QStringLiteral("6 薪酬报表")},
      {QStringLiteral("analysis.html"), QStringLiteral("7 薪酬分析")},
      {QStringLiteral("workbook.html"), QStringLiteral("Excel 工作簿与 PDF")},
  };
  return pages;
}

// Example: F1 in a field of an unlisted dialog owned by frmSalStd misses on the dialog's name. The
// body jumps to the dialog, and the loop step takes the dialog's parent, whose window is
// frmSalStd, so the result is standard.html. A null window, or a chain with no listed name, gives
// the first page.
QString TfrmHelp::PageFor(const QWidget* window) {
  for (const QWidget* w = window; w; w = w->parentWidget()) {
    const auto page = WindowPages().constFind(w->window()->objectName());
    if (page != WindowPages().constEnd()) return page.value();
    w = w->window(); // on to the window that owns this one
  }
  return Pages().first().File;
}

QString TfrmHelp::OnlineHelpUrl(const QString& helpUrl) {
  // Strict parsing of the trimmed text rejects malformed addresses. Only http or https with a host
  // passes; anything else returns an empty string, which hides the online link.
  const QUrl url(helpUrl.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) return QString();
  // the configuration starts with an address under a reserved example domain: no help lives there
  const QString host = url.host().toLower();
  // The host must equal a reserved name or end with a dot plus that name. A subdomain is therefore
  // rejected too, while a host that merely ends in the same letters without the dot passes.
  for (const char* reserved : {"example.com", "example.org", "example.net", "localhost"})
    if (host == QLatin1String(reserved) || host.endsWith(QLatin1Char('.') + QLatin1String(reserved))) return QString();
  return url.toString();
}

QString TfrmHelp::PageText(const QString& file) {
  // the pages are compiled in and never change while the program runs: each is read once
  static QHash<QString, QString> texts;
  // Only successful reads are cached; a page that fails to open returns empty and is tried again
  // on the next call.
  const auto known = texts.constFind(file);
  if (known != texts.constEnd()) return known.value();
  InitHelpResource();
  QFile f(QStringLiteral(":/help/") + file);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  QTextDocument doc;
  // Parsed as HTML and kept as plain text, so a search matches what the reader sees and not tag or
  // attribute names.
  doc.setHtml(QString::fromUtf8(f.readAll()));
  return *texts.insert(file, doc.toPlainText());
}

// Whitespace in the word is collapsed first, so two spaces match one, and a blank word finds
// nothing. Matching is a case-insensitive substring test, and the result keeps the order of Pages.
QStringList TfrmHelp::SearchPages(const QString& word) {
  QStringList found;
  const QString w = word.simplified();
  if (w.isEmpty()) return found;
  for (const TPage& page : Pages())
    if (PageText(page.File).contains(w, Qt::CaseInsensitive)) found << page.File;
  return found;
}

TfrmHelp* TfrmHelp::Current() { return GHelp.data(); }

TfrmHelp* TfrmHelp::ShowHelp(QWidget* from, const QString& page) {
  QWidget* owner = from ? from->window() : nullptr;
  // When the call comes from inside the guide, the owner becomes the guide's own parent window, or
  // none, so the guide never owns itself.
  if (owner && qobject_cast<TfrmHelp*>(owner)) owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
  const QString target = page.isEmpty() ? PageFor(owner) : page;
  // a guide owned by another window would sit behind this one's modality: it moves here
  if (GHelp && GHelp->parentWidget() != owner) delete GHelp.data();
  // After that delete, or after the user closed the guide, a new one is made under this owner.
  if (!GHelp) {
    GHelp = new TfrmHelp(owner);
    GHelp->setAttribute(Qt::WA_DeleteOnClose);
  }
  GHelp->OpenPage(target);
  GHelp->show();
  GHelp->raise();
  GHelp->activateWindow();
  return GHelp.data();
}

TfrmHelp::TfrmHelp(QWidget* owner) : QDialog(owner, Qt::Window) {
  // Needed before any qrc page loads; PageText registers it as well, since searching can run
  // without a window.
  InitHelpResource();
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QStringLiteral("使用帮助"));
  setSizeGripEnabled(true);

  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  edtSearch->setPlaceholderText(QStringLiteral("搜索帮助内容"));
  edtSearch->setClearButtonEnabled(true);
  lstContents = new QListWidget(this);
  lstContents->setObjectName(QStringLiteral("lstContents"));
  lblFound = new QLabel(this);
  lblFound->setObjectName(QStringLiteral("lblFound"));
  lblFound->setWordWrap(true);
  lblFound->hide();
  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(edtSearch);
  leftLayout->addWidget(lblFound);
  leftLayout->addWidget(lstContents, 1);

  txtPage = new QTextBrowser(this);
  txtPage->setObjectName(QStringLiteral("txtPage"));
  txtPage->setOpenExternalLinks(true); // a web address in a page opens in the browser
  txtPage->document()->setDefaultStyleSheet(QString::fromLatin1(kStyle));

  btnBack = new QPushButton(QStringLiteral("后退"), this);
  btnBack->setObjectName(QStringLiteral("btnBack"));
  btnForward = new QPushButton(QStringLiteral("前进"), this);
  btnForward->setObjectName(QStringLiteral("btnForward"));
  btnHome = new QPushButton(QStringLiteral("目录"), this);
  btnHome->setObjectName(QStringLiteral("btnHome"));
  // Without auto-default, Return in the search box presses none of these buttons and reaches the
  // returnPressed handler instead.
  for (QPushButton* b : {btnBack, btnForward, btnHome}) b->setAutoDefault(false);
  btnBack->setEnabled(false);
  btnForward->setEnabled(false);
  lblOnline = new QLabel(this);
  lblOnline->setObjectName(QStringLiteral("lblOnline"));
  lblOnline->setOpenExternalLinks(true);
  const QString online = OnlineHelpUrl(DMSys ? DMSys->HelpURL : QString());
  // The address is HTML-escaped into the href; with no usable address the label stays hidden.
  lblOnline->setText(QStringLiteral("<a href=\"%1\">在线帮助</a>").arg(online.toHtmlEscaped()));
  lblOnline->setToolTip(online);
  lblOnline->setVisible(!online.isEmpty());
  auto* bar = new QHBoxLayout;
  bar->addWidget(btnBack);
  bar->addWidget(btnForward);
  bar->addWidget(btnHome);
  bar->addStretch();
  bar->addWidget(lblOnline);

  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(txtPage);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({220, 860});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(splitter, 1);
  resize(1100, 760);

  // The file name travels in UserRole, where ContentsClicked and SourceChanged read it back.
  for (const TPage& page : Pages()) {
    auto* item = new QListWidgetItem(page.Title, lstContents);
    item->setData(Qt::UserRole, page.File);
  }

  connect(edtSearch, &QLineEdit::textChanged, this, &TfrmHelp::SearchChanged);
  connect(edtSearch, &QLineEdit::returnPressed, this, [this] {
    // Return opens the first page still listed, which after a search is the first page containing
    // the word.
    if (lstContents->count() > 0) {
      lstContents->setCurrentRow(0);
      ContentsClicked();
    }
  });
  connect(lstContents, &QListWidget::itemClicked, this, &TfrmHelp::ContentsClicked);
  connect(lstContents, &QListWidget::itemActivated, this, &TfrmHelp::ContentsClicked);
  connect(txtPage, &QTextBrowser::sourceChanged, this, &TfrmHelp::SourceChanged);
  connect(txtPage, &QTextBrowser::backwardAvailable, btnBack, &QPushButton::setEnabled);
  connect(txtPage, &QTextBrowser::forwardAvailable, btnForward, &QPushButton::setEnabled);
  connect(btnBack, &QPushButton::clicked, txtPage, &QTextBrowser::backward);
  connect(btnForward, &QPushButton::clicked, txtPage, &QTextBrowser::forward);
  connect(btnHome, &QPushButton::clicked, this, [this] { OpenPage(Pages().first().File); });
}

void TfrmHelp::OpenPage(const QString& page) {
  // Example: standard.html#calc gives file standard.html and section calc, loaded as
  // qrc:/help/standard.html with fragment calc. Without '#' the section is empty and the page
  // opens at its top.
  const QString file = page.section('#', 0, 0);
  const QString section = page.section('#', 1);
  QUrl url(kRoot + file);
  if (!section.isEmpty()) url.setFragment(section);
  txtPage->setSource(url);
}

QString TfrmHelp::CurrentPage() const {
  const QUrl url = txtPage->source();
  // Returns the form OpenPage takes: the last path segment, plus '#' and the fragment when there
  // is one.
  const QString file = url.path().section('/', -1);
  return url.hasFragment() ? file + "#" + url.fragment() : file;
}

void TfrmHelp::SourceChanged(const QUrl& url) {
  // the contents list follows the page shown, also after a link or "后退": the page in bold
  const QString file = url.path().section('/', -1);
  for (int i = 0; i < lstContents->count(); ++i) {
    QListWidgetItem* item = lstContents->item(i);
    const bool shown = item->data(Qt::UserRole).toString() == file;
    QFont font = item->font();
    font.setBold(shown);
    item->setFont(font);
    if (shown) {
      // Signals are blocked while the row moves and then put back to their earlier state, so this
      // follow-up selection emits no change of current item.
      const bool blocked = lstContents->blockSignals(true);
      lstContents->setCurrentRow(i);
      lstContents->blockSignals(blocked);
    }
  }
}

void TfrmHelp::SearchChanged() {
  // Kept in FWord so ContentsClicked can find it in the page it opens.
  FWord = edtSearch->text().simplified();
  lstContents->clear();
  const QStringList found = SearchPages(FWord);
  for (const TPage& page : Pages()) {
    // An empty word lists every page; otherwise only the pages SearchPages returned are listed, in
    // the order of Pages.
    if (!FWord.isEmpty() && !found.contains(page.File)) continue;
    auto* item = new QListWidgetItem(page.Title, lstContents);
    item->setData(Qt::UserRole, page.File);
  }
  lblFound->setVisible(!FWord.isEmpty());
  lblFound->setText(found.isEmpty() ? QStringLiteral("没有找到“%1”。请换一个词，例如窗口或按钮上的文字。").arg(FWord)
                                    : QStringLiteral("“%1”出现在 %2 页中：").arg(FWord).arg(found.size()));
}

void TfrmHelp::ContentsClicked() {
  const QListWidgetItem* item = lstContents->currentItem();
  // With no current item, for example after a search that found nothing, the shown page stays.
  if (!item) return;
  OpenPage(item->data(Qt::UserRole).toString());
  if (FWord.isEmpty()) return;
  // find searches forward from the cursor, hence the move to the start of the page just loaded.
  txtPage->moveCursor(QTextCursor::Start);
  txtPage->find(FWord); // the first place of the searched word, selected and scrolled to
}
