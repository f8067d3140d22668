// The user guide: F1 opens the page of the window it was pressed in, every page's links and
// pictures resolve, the search finds the pages that hold a word, and "在线帮助" appears only for a
// real web address.
#include "core/UDMSys.h"
#include "ScriptedUiServices.h"
#include "evaluation/ui/UPosEval.h"
#include "placement/ui/UCalcRule.h"
#include "projects/ui/UDept.h"
#include "projects/ui/UProject.h"
#include "salary_standard/ui/USalStd.h"
#include "shell/HelpShortcut.h"
#include "shell/UHelp.h"
#include "shell/UMain.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// The built-in help address; the online-help test below expects it to count as not real.
const QString kDefaultHelpUrl = QStringLiteral("https://tavro.example.com/help/");

// The key event is delivered synchronously to the widget itself, so the help shortcut installed in
// SetUp sees it as if it had been typed there.
void PressF1(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Reads a guide page from the Qt resources; a missing or unreadable page gives an empty string,
// which callers treat as a failure.
QString PageSource(const QString& file) {
  QFile f(":/help/" + file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Whether "page.html#section" names a page of the guide and, when given, an id on it.
bool Resolves(const QString& target) {
  // For "placement.html#rule" this gives file "placement.html" and section "rule"; without a '#'
  // the section is empty and only the file must exist.
  const QString file = target.section('#', 0, 0), section = target.section('#', 1);
  if (!QFile::exists(":/help/" + file)) return false;
  // The section check is a plain text search for id="section" in the page source.
  return section.isEmpty() || PageSource(file).contains("id=\"" + section + "\"");
}

// Each test gets a fresh temporary data folder with the migration scripts and an open project,
// because the windows under test need one.
class Help : public ::testing::Test {
protected:
  void SetUp() override {
    dir.InstallScripts();
    ASSERT_TRUE(dm.DataModuleCreate());
    ASSERT_TRUE(dm.OpenProject(QString::number(dm.CreateProject(QStringLiteral("帮助测试"), 5, true))));
    THelpShortcut::Install(*qApp);
  }
  // TfrmHelp::Current() is one help window shared across calls; deleting it here keeps one test's
  // window from carrying over into the next.
  void TearDown() override { delete TfrmHelp::Current(); }
  TTempDataDir dir;
  TScriptedUiServices ui;
  TDMSys dm{&ui};
};
} // namespace

TEST_F(Help, F1OpensThePageOfTheWindowItWasPressedIn) {
  TfrmDept dept;
  TfrmPosEval eval;
  TfrmCalcRule rule;
  TfrmProject projects;
  TfrmSalStd standard;
  const struct {
    QWidget* Window;
    QString Page;
  } cases[] = {
      {&dept, "dept.html"},
      {&eval, "evaluation.html"},
      {&rule, "placement.html#rule"},
      {&projects, "project.html"},
      {&standard, "standard.html"},
  };
  for (const auto& c : cases) {
    c.Window->show();
    // pressed in a control inside the window, as the user does
    QWidget* inside = c.Window->findChildren<QWidget*>().value(0, c.Window);
    PressF1(inside);
    TfrmHelp* help = TfrmHelp::Current();
    ASSERT_NE(help, nullptr) << c.Page.toStdString();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentPage(), c.Page);
    // The expected source is the qrc URL of the file, with the anchor added back only when the
    // case names one, e.g. "qrc:/help/placement.html#rule".
    EXPECT_EQ(help->txtPage->source().toString(), "qrc:/help/" + c.Page.section('#', 0, 0) + (c.Page.contains('#') ? "#" + c.Page.section('#', 1) : ""));
    EXPECT_FALSE(help->txtPage->toPlainText().isEmpty());
    ASSERT_NE(help->lstContents->currentItem(), nullptr);
    // Contents items carry the bare file name in Qt::UserRole, so the anchor is stripped before
    // comparing.
    EXPECT_EQ(help->lstContents->currentItem()->data(Qt::UserRole).toString(), c.Page.section('#', 0, 0)) << "the contents list follows the page";
    // owned by that window, so that a modal window does not shut it out
    EXPECT_EQ(help->parentWidget(), c.Window);
    c.Window->hide();
  }
  // in the guide itself F1 opens nothing more
  TfrmHelp* help = TfrmHelp::Current();
  PressF1(help->edtSearch);
  // F1 pressed in the guide's own search field neither opens a second help window nor changes the
  // page.
  EXPECT_EQ(TfrmHelp::Current(), help);
  EXPECT_EQ(help->CurrentPage(), "standard.html");
}

TEST_F(Help, EveryWindowAndEveryLinkAndPictureResolves) {
  // the contents list is the whole guide: no page left out of it, none listed twice
  QStringList listed;
  for (const TfrmHelp::TPage& p : TfrmHelp::Pages()) listed << p.File;
  QStringList files = QDir(":/help").entryList({"*.html"}, QDir::Files);
  files.sort();
  QStringList sorted = listed;
  sorted.sort();
  // Both lists are sorted, so a page missing from the contents or listed twice makes them differ.
  EXPECT_EQ(sorted, files);
  ASSERT_GE(listed.size(), 7);
  EXPECT_EQ(listed.first(), "index.html");

  // Group 1 is the attribute name and group 2 the double-quoted target; single-quoted or unquoted
  // attributes are not checked.
  const QRegularExpression ref(QStringLiteral("(href|src)=\"([^\"]*)\""));
  for (const QString& file : listed) {
    SCOPED_TRACE(file.toStdString());
    const QString html = PageSource(file);
    ASSERT_FALSE(html.isEmpty());
    int pictures = 0;
    for (auto m = ref.globalMatch(html); m.hasNext();) {
      const auto match = m.next();
      const QString target = match.captured(2);
      // Web addresses are skipped; only targets inside the guide are checked.
      if (target.startsWith("http://") || target.startsWith("https://")) continue;
      if (match.captured(1) == "src") {
        ++pictures;
        // A picture missing from the resources loads as a null image of width 0, so it fails the
        // width check as well.
        const QImage image(":/help/" + target);
        EXPECT_GE(image.width(), 200) << target.toStdString() << ": a real window picture (build/tools/tavro-help-screens)";
      } else {
        // A same-page link such as "#calc" is resolved against the page it appears on.
        EXPECT_TRUE(Resolves(target.startsWith('#') ? file + target : target)) << target.toStdString();
      }
    }
    EXPECT_GE(pictures, 1) << "every page shows its window";
    EXPECT_TRUE(html.contains(QStringLiteral("错误信息"))) << "every page tells the messages and what to do";
  }

  // every window of the program opens a page that exists
  const QStringList windows = {"frmMain",   "AboutBox",       "frmContactQRCode", "frmProject",      "frmProjectEdit",   "frmDept",
                               "frmPosEval", "frmCurrConvert", "frmPLMatrix",      "frmSalStd",       "frmSalStdCalc",    "frmSalStdImport",
                               "frmSalStdCurve", "frmSalEmpMatch", "frmSalaryColMap", "frmCalcRule", "frmSalReport",
                               "frmStaffPosition", "frmSalAnalysis"};
  QStringList pages;
  for (const QString& name : windows) {
    // A bare widget carrying the window's object name is enough, since PageFor is given only the
    // widget.
    QWidget w;
    w.setObjectName(name);
    const QString page = TfrmHelp::PageFor(&w);
    EXPECT_TRUE(Resolves(page)) << name.toStdString() << " -> " << page.toStdString();
    pages << page.section('#', 0, 0);
  }
  // a page of no window of its own (the workbook formats, met in many) is linked from one that is
  QStringList reached = pages;
  // Links are followed one level from the windows' pages; a page reached only through two links
  // counts as belonging to no window.
  for (const QString& page : pages)
    for (auto m = ref.globalMatch(PageSource(page)); m.hasNext();) reached << m.next().captured(2).section('#', 0, 0);
  for (const QString& file : listed) EXPECT_TRUE(reached.contains(file)) << file.toStdString() << " belongs to no window";
  // a window the guide does not know takes its owner's page; one without an owner the start
  QWidget owner;
  owner.setObjectName("frmSalStdCalc");
  // An unknown top-level window owned by frmSalStdCalc takes its owner's page, anchor included.
  QWidget find(&owner, Qt::Window);
  find.setObjectName("GridFindDialog");
  EXPECT_EQ(TfrmHelp::PageFor(&find), "standard.html#calc");
  EXPECT_EQ(TfrmHelp::PageFor(nullptr), "index.html");
}

TEST_F(Help, SearchFindsTheWordOnItsPages) {
  // The phrase appears on one page only, so exactly one file is expected.
  EXPECT_EQ(TfrmHelp::SearchPages(QStringLiteral("就近向下靠档")), QStringList{"placement.html"});
  EXPECT_TRUE(TfrmHelp::SearchPages(QStringLiteral("CSV")).contains("standard.html")) << "case ignored: 'csv' and 'CSV'";
  EXPECT_EQ(TfrmHelp::SearchPages(QStringLiteral("csv")), TfrmHelp::SearchPages(QStringLiteral("CSV")));
  // A search for markup finds nothing because only the page text is searched.
  EXPECT_TRUE(TfrmHelp::SearchPages(QStringLiteral("<table")).isEmpty()) << "the text is searched, not the markup";

  TfrmHelp help;
  help.show();
  help.OpenPage("index.html");
  // Setting the text alone filters the contents list to the matching pages, fewer than the whole
  // guide.
  help.edtSearch->setText(QStringLiteral("机构规模"));
  ASSERT_GE(help.lstContents->count(), 1);
  EXPECT_LT(help.lstContents->count(), int(TfrmHelp::Pages().size()));
  EXPECT_EQ(help.lstContents->item(0)->data(Qt::UserRole).toString(), TfrmHelp::SearchPages(QStringLiteral("机构规模")).first());
  // Enter opens the first listed page and selects the first occurrence of the word in it.
  emit help.edtSearch->returnPressed();
  EXPECT_EQ(help.CurrentPage().section('#', 0, 0), help.lstContents->item(0)->data(Qt::UserRole).toString());
  EXPECT_EQ(help.txtPage->textCursor().selectedText(), QStringLiteral("机构规模")) << "the first place of the word is shown";

  help.edtSearch->setText(QStringLiteral("不存在的词语xyz"));
  EXPECT_EQ(help.lstContents->count(), 0);
  EXPECT_TRUE(help.lblFound->text().contains(QStringLiteral("没有找到")));
  help.edtSearch->clear();
  EXPECT_EQ(help.lstContents->count(), int(TfrmHelp::Pages().size())) << "an empty search lists the whole guide again";
}

TEST_F(Help, OnlineHelpOnlyForARealAddress) {
  const struct {
    QString Url;
    bool Real;
  } cases[] = {
      {kDefaultHelpUrl, false}, {"", false},      {"   ", false}, {"https://example.com/", false}, {"ftp://help.tavro.cn/", false},
      {"帮助", false},          {"file:///tmp/x", false},         {"http://localhost:8080/", false},
      {"https://help.tavro.cn/guide/", true},    {"http://intranet.company.cn/tavro", true},
  };
  // A non-empty result from OnlineHelpUrl is what marks an address as real.
  for (const auto& c : cases) EXPECT_EQ(!TfrmHelp::OnlineHelpUrl(c.Url).isEmpty(), c.Real) << c.Url.toStdString();

  // Checks the built-in address and one real address, each against a fresh main window.
  for (const auto& c : {cases[0], cases[8]}) {
    dm.HelpURL = c.Url;
    TfrmMain main;
    main.show();
    const QString links = main.htmlblWebSite->text();
    EXPECT_TRUE(links.contains(QStringLiteral("使用帮助")));
    EXPECT_EQ(links.contains(QStringLiteral("在线帮助")), c.Real) << c.Url.toStdString();
    EXPECT_EQ(links.contains(c.Url), c.Real);
    // "使用帮助" opens the guide shipped with the program, at its start
    emit main.htmlblWebSite->linkActivated(QStringLiteral("tavro:help"));
    TfrmHelp* help = TfrmHelp::Current();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->CurrentPage(), "index.html");
    // isVisibleTo(help) checks the label's own visibility within the help window, whether or not
    // that window is on screen.
    EXPECT_EQ(help->lblOnline->isVisibleTo(help), c.Real);
    // Deleted inside the loop, so each case inspects the help window that its own link opened.
    delete help;
  }
}
