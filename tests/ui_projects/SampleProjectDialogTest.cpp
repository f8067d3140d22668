// "从示例开始" in the new-project dialog: the ticked box saves the dialog's row as the complete
// sample engagement; the box belongs to new projects only.
#include "UiFixture.h"

#include "projects/ui/UProject.h"
#include "projects/ui/UProjectEdit.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"

#include <QCheckBox>
#include <QPushButton>

// The shared fixture as it stands, under a name of its own for these tests.
class SampleProjectDialog : public UiFixture {};

TEST_F(SampleProjectDialog, StartingFromTheSampleMakesTheWholeEngagement) {
  TfrmProject frm;
  frm.show();
  bool offered = false, evaluationLocked = false;
  auto seen = WhenModal<TfrmProjectEdit>([&](TfrmProjectEdit* w) {
    // The box shows, unticked, for a new project, and ticking it disables the evaluation choice.
    offered = w->chkSample->isVisible() && !w->chkSample->isChecked();
    w->tscbbLevels->Choose(3); // 7 steps
    w->chkSample->click();
    evaluationLocked = !w->cbbPosEv->isEnabled();
    // Saving with no name typed gives the project the sample's name, which appears in the
    // confirmation message.
    w->sbtnSave->click(); // no name typed: the sample's own
  });
  frm.sbtnNew->click();
  ASSERT_TRUE(**seen);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(evaluationLocked);
  EXPECT_TRUE(ui.LastText().startsWith(QStringLiteral("示例项目「示例项目：江南精工机械有限公司」已创建"))) << ui.LastText().toStdString();
  const qint64 id = Scalar("SELECT max(id) FROM tavro_projects");
  // The 7 steps chosen in the dialog are kept: salary standards count 7 rows per grade between the
  // stored start and end grade, so grades 1 to 20 would give 140.
  EXPECT_EQ(Scalar("SELECT levels FROM tavro_projects WHERE id=" + QString::number(id)), 7);
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_positions WHERE sal_grade>=1"), 30);
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_salarystd"), 7 * (Scalar("SELECT end_grade-start_grade+1 FROM tavro_projects")));
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_salary WHERE result_salary IS NOT NULL AND sal_level IS NOT NULL"), 200);
  EXPECT_EQ(frm.dbgrdhProject->model()->rowCount(), 1) << "the list shows the new project";
  EXPECT_TRUE(dm.ProjectID.isEmpty()) << "opened only when the user opens it";
}

TEST_F(SampleProjectDialog, OnlyANewProjectOffersTheSample) {
  // An existing project is made through the data module and opened in the edit window, where the
  // box must be hidden and cancelling must add no departments.
  dm.CreateProject(QStringLiteral("已有项目"), 5, true);
  TfrmProject frm;
  frm.show();
  bool offered = true;
  auto seen = WhenModal<TfrmProjectEdit>([&](TfrmProjectEdit* w) {
    offered = w->chkSample->isVisible();
    w->sbtnCancel->click();
  });
  frm.sbtnEdit->click();
  ASSERT_TRUE(**seen);
  EXPECT_FALSE(offered);
  EXPECT_EQ(Scalar("SELECT count(*) FROM tavro_depts"), 0);
}
