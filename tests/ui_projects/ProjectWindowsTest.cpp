// The real windows of projects, departments and the shell, driven as the user drives them.
#include "UiFixture.h"

#include "core/Connection.h"
#include "core/Exceptions.h"
#include "platform/IniFile.h"
#include "projects/ui/UDept.h"
#include "projects/ui/UProject.h"
#include "projects/ui/UProjectEdit.h"
#include "shell/AutoUpgrader.h"
#include "shell/UAbout.h"
#include "shell/UContactQRCode.h"
#include "shell/UMain.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DBCheckBox.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// Sends a left press and release at the widget's centre directly to it, for example (50, 20) on a
// 100 by 40 widget, so widgets without a click() react as they would to the mouse.
void Click(QWidget* w) {
  const QPointF pos(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

class ProjectWindows : public UiFixture {
protected:
  // Inserts a project with fixed settings (version 1, mode 1, 5 steps, centre 3) and returns the
  // largest id, which is the new row's id when ids grow with each insert.
  qint64 AddProject(const QString& name, const QString& createdAt = "2024-01-01 10:00:00", bool hidden = false) {
    Exec(QStringLiteral("INSERT INTO tavro_projects (project_name, version, PE_mode, levels, center_level, Hide, created_at) VALUES ('%1', 1, 1, 5, 3, %2, '%3')")
             .arg(name)
             .arg(hidden ? 1 : 0)
             .arg(createdAt));
    return Scalar("SELECT max(id) FROM tavro_projects");
  }
  // Fills the edit window as the user does and saves it.
  static void FillAndSave(TfrmProjectEdit* w, const QString& name, int levelsIndex, bool hide) {
    // setText alone does not emit textEdited, so the signal is sent by hand and the window reacts
    // as it would to typing.
    w->edtName->setText(name);
    emit w->edtName->textEdited(name);
    w->tscbbLevels->Choose(levelsIndex);
    // Clicking only when the box differs from the wanted state leaves it in that state from either
    // start.
    if (hide != w->dbchckbxhHide->isChecked()) w->dbchckbxhHide->click();
    w->sbtnSave->click();
  }
};

TEST_F(ProjectWindows, NewProjectWithDefaultsAndTheCentreStepFollowingTheSteps) {
  TfrmProject frm;
  frm.show();
  EXPECT_EQ(frm.windowTitle(), "打开项目");
  QString centre, version, mode;
  bool hideTicked = true;
  // The handler is set up before the click that opens the edit window and runs inside that window;
  // **seen later tells whether the window appeared.
  auto seen = WhenModal<TfrmProjectEdit>([&](TfrmProjectEdit* w) {
    // EditMod 3 marks a new project here, and 4 marks an edit in the later test.
    EXPECT_EQ(w->EditMod, 3);
    version = w->cbbVersion->currentText();
    mode = w->cbbPosEv->currentText();
    hideTicked = w->dbchckbxhHide->isChecked();
    // The centre step follows the step count: index 3 gives 7 steps and centre 4, index 2 gives 5
    // steps and centre 3, which is (steps + 1) / 2.
    w->tscbbLevels->Choose(3); // 7 steps
    EXPECT_EQ(w->tscbbMidLevels->currentText(), "4");
    w->tscbbLevels->Choose(2); // 5 steps
    centre = w->tscbbMidLevels->currentText();
    // Choosing a classification standard refills the industry list with that standard's
    // industries, and the stored row is checked against this pairing below.
    ASSERT_GE(w->tsdblkcbbIndusCls->count(), 2);
    w->tsdblkcbbIndusCls->Choose(1);
    ASSERT_GE(w->tsdblkcbbIndustries->count(), 1) << "the industries of the chosen standard";
    w->tsdblkcbbIndustries->Choose(0);
    FillAndSave(w, "新项目", 2, false);
  });
  frm.sbtnNew->click();
  ASSERT_TRUE(**seen);
  EXPECT_EQ(version, "方案版");
  EXPECT_EQ(mode, "使用国际职位评估");
  EXPECT_FALSE(hideTicked);
  EXPECT_EQ(centre, "3");
  // Exactly one row must hold the defaults seen in the window, the chosen steps, a creation time
  // and an industry of the stored classification.
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_projects WHERE project_name='新项目' AND version=1 AND PE_mode=1 AND levels=5 AND center_level=3 AND Hide=0 "
                   "AND created_at IS NOT NULL AND industry_id IN (SELECT id FROM tavro_industries WHERE indus_cls_id=tavro_projects.indus_cls_id)"),
            1);
  // The grid shows the new row, with the version's text in column 1.
  EXPECT_EQ(frm.dbgrdhProject->model()->rowCount(), 1);
  EXPECT_EQ(frm.dbgrdhProject->CellText(0, 1), "方案版");
}

TEST_F(ProjectWindows, AnEmptyNameIsRefusedAndCancellingDropsTheNewRow) {
  TfrmProject frm;
  frm.show();
  bool stayedOpen = false;
  auto seen = WhenModal<TfrmProjectEdit>([&](TfrmProjectEdit* w) {
    // Saving with no name shows the refusal and leaves the window open, so Cancel can still be
    // clicked afterwards.
    w->sbtnSave->click();
    stayedOpen = w->isVisible() && w->sbtnSave->isEnabled();
    w->sbtnCancel->click();
  });
  frm.sbtnNew->click();
  ASSERT_TRUE(**seen);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(ui.LastText(), "项目名称不能为空，请输入项目名称！");
  // Cancel drops the row the new window began, from both the table and the grid.
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_projects"), 0);
  EXPECT_EQ(frm.dbgrdhProject->model()->rowCount(), 0);
}

TEST_F(ProjectWindows, EditHideShowAllAndOpen) {
  const qint64 a = AddProject("甲");
  AddProject("乙");
  TfrmProject frm;
  frm.show();
  ASSERT_EQ(frm.dbgrdhProject->model()->rowCount(), 2);
  frm.dbgrdhProject->setCurrentIndex(frm.dbgrdhProject->model()->index(0, 0));
  auto seen = WhenModal<TfrmProjectEdit>([&](TfrmProjectEdit* w) {
    EXPECT_EQ(w->EditMod, 4);
    EXPECT_EQ(w->edtName->text(), "甲");
    // Index 1 means 3 steps, so the stored centre becomes 2, and Hide is ticked.
    FillAndSave(w, "甲（已改）", 1, true);
  });
  frm.sbtnEdit->click();
  ASSERT_TRUE(**seen);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tavro_projects WHERE id=%1 AND project_name='甲（已改）' AND levels=3 AND center_level=2 AND Hide=1 AND "
                                  "modified_at IS NOT NULL")
                       .arg(a)),
            1);
  EXPECT_EQ(frm.dbgrdhProject->model()->rowCount(), 2) << "stays listed until the next reload";
  // Display All toggles: the first click keeps both rows, the second drops the now hidden one, and
  // the third shows all again, so the renamed project is back in row 0.
  frm.chkDisplayAll->click();
  EXPECT_EQ(frm.dbgrdhProject->model()->rowCount(), 2);
  frm.chkDisplayAll->click();
  EXPECT_EQ(frm.dbgrdhProject->model()->rowCount(), 1);
  frm.chkDisplayAll->click();
  frm.dbgrdhProject->setCurrentIndex(frm.dbgrdhProject->model()->index(0, 0));
  ASSERT_EQ(frm.dbgrdhProject->CellText(0, 0), "甲（已改）");
  // Open accepts the list and makes the selected row the open project in the data module.
  frm.sbtnOpen->click();
  EXPECT_EQ(frm.result(), QDialog::Accepted);
  EXPECT_EQ(dm.ProjectID, QString::number(a));
  EXPECT_EQ(dm.ProjectName, "甲（已改）");
}

TEST_F(ProjectWindows, CancellingAnEditKeepsTheStoredValues) {
  AddProject("甲");
  TfrmProject frm;
  frm.show();
  auto seen = WhenModal<TfrmProjectEdit>([&](TfrmProjectEdit* w) {
    // The signal reports a typed name, and closing without Save must leave both table and grid as
    // stored.
    emit w->edtName->textEdited("不保存");
    w->close();
  });
  frm.sbtnEdit->click();
  ASSERT_TRUE(**seen);
  EXPECT_EQ(Text("SELECT project_name FROM tavro_projects"), "甲");
  EXPECT_EQ(frm.dbgrdhProject->CellText(0, 0), "甲");
}

TEST_F(ProjectWindows, EmptyListRefusesEditOpenAndDelete) {
  TfrmProject frm;
  frm.show();
  // The handler rejects the window if one ever shows, and Settle lets the watch run out when none
  // does.
  auto seen = WhenModal<TfrmProjectEdit>([](TfrmProjectEdit* w) { w->reject(); });
  frm.sbtnEdit->click();
  Settle();
  EXPECT_FALSE(**seen) << "no edit window on an empty list";
  EXPECT_EQ(ui.LastText(), "没有可选择的项目，请新建后再试！");
  frm.sbtnDelete->click();
  EXPECT_EQ(ui.LastText(), "没有可删除的项目！");
  frm.sbtnOpen->click();
  EXPECT_EQ(ui.LastText(), "没有可选择的项目，请新建后再试！");
  EXPECT_TRUE(frm.isVisible());
}

TEST_F(ProjectWindows, DeletingTheOpenProjectRemovesItsDataOnlyAndTheMainWindowShowsNone) {
  const qint64 a = AddProject("甲");
  const qint64 b = AddProject("乙");
  // Each project gets a department, a position in that department (max(id) is the department just
  // inserted), a salary row and a salary-standard row.
  for (qint64 p : {a, b}) {
    Exec(QStringLiteral("INSERT INTO tavro_depts (project_id, dept_name) VALUES (%1, '部')").arg(p));
    Exec(QStringLiteral("INSERT INTO tavro_positions (pos_name, dept_id) VALUES ('岗', (SELECT max(id) FROM tavro_depts))"));
    Exec(QStringLiteral("INSERT INTO tavro_salary (project_id, staff_name) VALUES (%1, '员工')").arg(p));
    Exec(QStringLiteral("INSERT INTO tavro_salarystd (project_id, sal_grade, sal_level, salary) VALUES (%1, 50, 1, 100)").arg(p));
  }
  // Project a is the open one, so deleting it must also clear the main window.
  ASSERT_TRUE(dm.OpenProject(QString::number(a)));
  TfrmMain main;
  main.show();
  auto seen = WhenModal<TfrmProject>([&](TfrmProject* w) {
    // Row 0 is a; after Delete one row remains, and Cancel then closes the list.
    w->dbgrdhProject->setCurrentIndex(w->dbgrdhProject->model()->index(0, 0));
    w->sbtnDelete->click();
    EXPECT_EQ(w->dbgrdhProject->model()->rowCount(), 1);
    w->sbtnCancel->click();
  });
  main.lblProjectClick();
  ASSERT_TRUE(**seen);
  // The last message shown is the question asked before deleting.
  EXPECT_EQ(ui.LastText(), "是否删除项目及项目下的所有数据？");
  EXPECT_EQ(main.lblPName->text(), "未选择");
  EXPECT_EQ(main.lblPID->text(), "未选择");
  // Only b's rows remain: a's departments, salaries and standards are gone, and the single
  // position left is b's, so a's position went with its department.
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_projects"), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM tavro_depts WHERE project_id=%1) + (SELECT count(*) FROM tavro_salary WHERE project_id=%1) + "
                                  "(SELECT count(*) FROM tavro_salarystd WHERE project_id=%1)")
                       .arg(a)),
            0);
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_positions"), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM tavro_depts WHERE project_id=%1) + (SELECT count(*) FROM tavro_salary WHERE project_id=%1) + "
                                  "(SELECT count(*) FROM tavro_salarystd WHERE project_id=%1)")
                       .arg(b)),
            3);
  // a tile that needs a project now does nothing
  auto dept = WhenModal<TfrmDept>([](TfrmDept* w) { w->reject(); });
  Click(main.lblDept);
  // Settle gives a window time to appear before the check.
  Settle();
  EXPECT_FALSE(**dept);
}

TEST_F(ProjectWindows, ClosingTheListWithoutChoosingKeepsTheOpenProjectsRow) {
  AddProject("甲");
  const qint64 b = AddProject("乙");
  ASSERT_TRUE(dm.OpenProject(QString::number(b)));
  TfrmMain main;
  main.show();
  auto seen = WhenModal<TfrmProject>([](TfrmProject* w) {
    // Inside the list, Display All is toggled and row 0 selected, yet the list is rejected; the
    // open project must stay b, and the project query must be moved back onto b's row.
    w->chkDisplayAll->click();
    w->dbgrdhProject->setCurrentIndex(w->dbgrdhProject->model()->index(0, 0));
    w->reject();
  });
  Click(main.imgOpenPrj);
  ASSERT_TRUE(**seen);
  EXPECT_EQ(dm.ProjectID, QString::number(b));
  EXPECT_EQ(dm.FDQryProject.FieldByName("id").AsInteger(), b) << "settings are read from the open project's row again";
  EXPECT_EQ(main.lblPName->text(), "乙");
  EXPECT_EQ(main.lblPID->text(), QString::number(b));
}

TEST_F(ProjectWindows, MainWindowCountsRefreshOnlyAfterTheInterval) {
  // addDays(1 - day) gives the first of this month: on the 17th it goes 16 days back. One project
  // lies one second before that moment and one at its very start, and the second is hidden.
  const QDate first = QDate::currentDate().addDays(1 - QDate::currentDate().day());
  AddProject("上月", first.startOfDay().addSecs(-1).toString("yyyy-MM-dd HH:mm:ss"));
  AddProject("本月", first.startOfDay().toString("yyyy-MM-dd HH:mm:ss"), true);
  TfrmMain main;
  main.show();
  EXPECT_EQ(main.windowTitle(), "薪酬设计工具");
  EXPECT_EQ(main.size(), QSize(840, 599));
  EXPECT_TRUE(main.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(main.lblPCount->text(), "2 个");
  EXPECT_EQ(main.lblUPCount->text(), "1 个");
  EXPECT_EQ(main.lblPName->text(), "未选择");
  EXPECT_EQ(main.tslblVersion->text(), "程序版本：" + dm.BuildVersion + "(单击这里获取最新程序)");
  // the placeholder address the configuration starts with is no help: "使用帮助" opens the guide shipped with the program
  EXPECT_FALSE(main.htmlblWebSite->text().contains(dm.HelpURL));
  EXPECT_TRUE(main.htmlblWebSite->text().contains("使用帮助"));
  AddProject("新建");
  // Refresh rereads the counts only when LastRefreshDT lies more than 60 minutes back: 60 minutes
  // ago is refused, and 61 reads the third project.
  Click(main.imgRefresh);
  EXPECT_EQ(main.lblPCount->text(), "2 个") << "within 60 minutes nothing is read";
  main.LastRefreshDT = QDateTime::currentDateTime().addSecs(-60 * 60);
  Click(main.imgRefresh);
  EXPECT_EQ(main.lblPCount->text(), "2 个") << "exactly 60 minutes is not more than 60";
  main.LastRefreshDT = QDateTime::currentDateTime().addSecs(-61 * 60);
  Click(main.imgRefresh);
  EXPECT_EQ(main.lblPCount->text(), "3 个");
  // hovering a tile shows the highlight over it
  QEvent enter(QEvent::Enter);
  // Enter shows the highlight at the tile's own position, and Leave hides it.
  QApplication::sendEvent(main.lblSalStd, &enter);
  EXPECT_TRUE(main.advpicFunc->isVisible());
  EXPECT_EQ(main.advpicFunc->pos(), main.lblSalStd->pos());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(main.lblSalStd, &leave);
  EXPECT_FALSE(main.advpicFunc->isVisible());
}

TEST_F(ProjectWindows, AutoOpenSettingIsWrittenAtOnceAndOpensTheNewestVisibleProject) {
  AddProject("旧", "2024-01-01 10:00:00");
  const qint64 newest = AddProject("新", "2024-02-01 10:00:00");
  AddProject("隐藏的更新", "2024-03-01 10:00:00", true);
  dm.AutoOpenPrj = true;
  {
    TfrmMain main;
    main.show();
    EXPECT_TRUE(main.schkbxAutoOpenPrj->isChecked());
    // Auto open picks the newest visible project by creation time: 新 from February, not the newer
    // hidden one from March.
    EXPECT_EQ(main.lblPName->text(), "新");
    EXPECT_EQ(main.lblPID->text(), QString::number(newest));
    main.schkbxAutoOpenPrj->click();
    // The box writes the ini file at once, under Configure/AutoOpenProject.
    EXPECT_EQ(TIniFile(dm.IniFilePath()).ReadString("Configure", "AutoOpenProject", ""), "0");
    EXPECT_TRUE(dm.AutoOpenPrj) << "the member is copied only when the window closes";
    main.close();
    EXPECT_FALSE(dm.AutoOpenPrj);
  }
  // only hidden projects: nothing opens
  Exec("UPDATE tavro_projects SET Hide=1");
  // ProjectID is cleared because the first window opened 新; with every project hidden, nothing may
  // open again.
  dm.ProjectID.clear();
  dm.AutoOpenPrj = true;
  TfrmMain main;
  main.show();
  EXPECT_EQ(main.lblPName->text(), "未选择");
  EXPECT_TRUE(dm.ProjectID.isEmpty());
}

TEST_F(ProjectWindows, DepartmentsAreTypedIntoTheGridAndDeleteNamesThePositions) {
  ASSERT_TRUE(dm.OpenProject(QString::number(AddProject("甲"))));
  TfrmMain main;
  main.show();
  auto seen = WhenModal<TfrmDept>([&](TfrmDept* w) {
    EXPECT_EQ(w->windowTitle(), "部门设置");
    TDBGrid* g = w->dbgrdhDept;
    EXPECT_EQ(g->Column(0).Caption(), "部门编号");
    EXPECT_EQ(g->Column(0).Alignment & Qt::AlignHCenter, Qt::AlignHCenter);
    // Rows are typed through the grid's cells: column 0 is the code and column 1 the name, and the
    // second row gets a name only.
    g->AppendRow();
    g->StoreCell(0, 0, "01");
    g->StoreCell(0, 1, "财务部");
    g->AppendRow(); // posts the first row
    g->StoreCell(1, 1, "人事部");
    w->reject(); // the pending row is posted on close
  });
  Click(main.lblDept);
  ASSERT_TRUE(**seen) << "modal: " << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName().toStdString() : "none");
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tavro_depts WHERE project_id=%1").arg(dm.ProjectID)), 2);

  const qint64 dept = Scalar("SELECT id FROM tavro_depts WHERE dept_name='财务部'");
  Exec(QStringLiteral("INSERT INTO tavro_positions (pos_name, dept_id) VALUES ('经理', %1), ('会计', %1)").arg(dept));
  TfrmDept frm;
  frm.show();
  // Locate moves the department query onto 财务部, so Delete acts on that department.
  ASSERT_TRUE(dm.FDQryDept.Locate("id", dept));
  frm.sbtnDelete->click();
  const QString msg = ui.LastText();
  // Delete is refused with the linked positions listed, and both departments stay.
  EXPECT_EQ(msg, "删除的部门与下列岗位有关联：经理、会计。请修改后再试！") << "in the order entered";
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_depts"), 2);
  // an unsaved new row is dropped, nothing else
  frm.dbgrdhDept->AppendRow();
  frm.dbgrdhDept->StoreCell(2, 1, "未保存");
  // Shown is cleared, so an empty list proves that Delete showed nothing for the unsaved row.
  ui.Shown.clear();
  frm.sbtnDelete->click();
  EXPECT_TRUE(ui.Shown.isEmpty());
  // Only the new unsaved row goes, and the grid and table keep their 2 rows.
  EXPECT_EQ(frm.dbgrdhDept->model()->rowCount(), 2);
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_depts"), 2);
}

// A second program renames one department and deletes another while the window shows them: what
// the user typed over them is refused with a message, and the other program's data stays.
TEST_F(ProjectWindows, DepartmentsChangedOrDeletedByAnotherProgramAreNotOverwritten) {
  ASSERT_TRUE(dm.OpenProject(QString::number(AddProject("甲"))));
  Exec(QStringLiteral("INSERT INTO tavro_depts (project_id, dept_code, dept_name) VALUES (%1, '01', '财务部'), (%1, '02', '人事部')").arg(dm.ProjectID));
  TfrmDept frm;
  frm.show();
  TDBGrid* g = frm.dbgrdhDept;
  ASSERT_EQ(g->model()->rowCount(), 2);
  // A second connection to the same database file plays the other program.
  TConnection other;
  other.Open(dm.DBFilePath());
  other.ExecSQL(QStringLiteral("UPDATE tavro_depts SET dept_name = '财务中心' WHERE dept_code = '01'"));
  other.ExecSQL(QStringLiteral("DELETE FROM tavro_depts WHERE dept_code = '02'"));

  // Row 0 was renamed and row 1 deleted underneath the window; posting a new name over either must
  // throw with the matching message.
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    g->StoreCell(row, 1, "本窗口改的名称");
    try {
      g->PostPending();
      ADD_FAILURE() << "saved over the other program's change";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(QString(e.what()).contains(row == 0 ? QStringLiteral("已被其他程序或窗口修改") : QStringLiteral("已被其他程序或窗口删除"))) << e.what();
    }
    // Cancel discards the refused edit, so the next row starts from the stored values.
    dm.FDQryDept.Cancel();
  }
  // Only the other program's state remains: department 01 with its new name, and 02 gone.
  EXPECT_EQ(Text("SELECT group_concat(dept_code || dept_name) FROM tavro_depts"), "01财务中心");
}

TEST_F(ProjectWindows, AboutBoxShowsTheSettingWithoutWritingIt) {
  // The ini bytes are read before the window shows, which proves that showing it writes nothing.
  const QByteArray before = ReadAll(dm.IniFilePath());
  dm.OnStartCheckUpdate = true;
  TAboutBox about;
  about.show();
  EXPECT_EQ(about.windowTitle(), "关于");
  EXPECT_EQ(about.size(), QSize(412, 276));
  EXPECT_TRUE(about.schkbxCheckUpdate->isChecked());
  EXPECT_EQ(about.lblVersionTxt->text(), dm.BuildVersion);
  EXPECT_EQ(ReadAll(dm.IniFilePath()), before);
  about.schkbxCheckUpdate->click();
  // Unticking the box writes 0 to the file at once.
  EXPECT_EQ(TIniFile(dm.IniFilePath()).ReadString("LiveUpdate", "OnStartCheck", ""), "0");
  EXPECT_TRUE(dm.OnStartCheckUpdate) << "the running program is unaffected";
  about.sbtnOK->click();
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(ProjectWindows, ContactWindowOpensOnTheMainWindowAndClosesWithItsButton) {
  TfrmMain main;
  main.show();
  QString title;
  QSize size;
  bool hasPicture = false;
  auto seen = WhenModal<TfrmContactQRCode>([&](TfrmContactQRCode* w) {
    title = w->windowTitle();
    size = w->size();
    hasPicture = !w->imgQRCode->pixmap().isNull();
    w->sbtnCancel->click();
  });
  // The values are captured inside the handler and checked after the window has closed.
  main.tslblQRCodeClick();
  ASSERT_TRUE(**seen);
  EXPECT_EQ(title, "请扫Q群二维码");
  EXPECT_EQ(size, QSize(434, 651));
  EXPECT_TRUE(hasPicture);
}

TEST_F(ProjectWindows, VersionClickSaysWhatTheCheckFoundAndAFailedCheckIsNoAnswer) {
  TfrmMain main;
  main.show();
  TAutoUpgrader upgrader;
  // The data module uses this local upgrader until the pointer is reset at the end.
  dm.atupgrd = &upgrader;
  const QString info = QDir(dir.Base()).filePath("update.ini");
  auto publish = [&](const QByteArray& text) {
    WriteAll(info, text);
  };
  struct TCase {
    QString Url;
    QByteArray Published; // empty: nothing published at the address
    QString Shown;
  };
  const QString url = QUrl::fromLocalFile(info).toString();
  const QString failed = "检查更新失败：";
  // A missing file, an empty address and a non-numeric version each count as a failed check. The
  // build's own version and 0.0.1 count as up to date, and 999.0 counts as a newer version, named
  // in the question.
  const QList<TCase> cases = {
      {"file:///nonexistent/tavro-update.ini", {}, failed},
      {"", {}, failed},
      {url, "[Update]\nVersion=abc\n", failed},
      {url, "[Update]\nVersion=" + dm.BuildVersion.toUtf8() + "\n", "程序已经是最新版本！"},
      {url, "[Update]\nVersion=0.0.1\n", "程序已经是最新版本！"},
      {url, "[Update]\nVersion=999.0\nDownloadPage=https://example.invalid/\n", "发现新版本 999.0，是否打开下载页面？"},
  };
  for (const TCase& c : cases) {
    // The file is removed first, so text from an earlier case never answers a case that publishes
    // nothing.
    QFile::remove(info);
    if (!c.Published.isEmpty()) publish(c.Published);
    dm.AUInfoFileURL = c.Url;
    ui.Shown.clear();
    // The scripted answer No declines the download question, so no page is opened.
    ui.Answers = {TMsgResult::No};
    main.tslblVersionClick();
    // Each click must show exactly one message: the check's answer and nothing more.
    ASSERT_EQ(ui.Shown.size(), 1) << c.Url.toStdString();
    EXPECT_TRUE(ui.LastText().startsWith(c.Shown)) << c.Url.toStdString() << " " << c.Published.toStdString() << ": " << ui.LastText().toStdString();
  }
  // The pointer is reset before the upgrader leaves scope, and the next click then finds no
  // upgrader.
  dm.atupgrd = nullptr;
  main.tslblVersionClick();
  EXPECT_TRUE(ui.LastText().startsWith(failed)) << "no update component is no answer either";
}
} // namespace
