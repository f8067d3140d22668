// The calculation dialog: its start values, the calculation of the worked example from typed
// parameters, and that only "保存" and a confirmed "计算" write the project row.
#include "SalStdUiFixture.h"

#include "salary_standard/ui/USalStdCalc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Types the worked example's parameters into the dialog, as the user does.
void TypeWorkedExample(TfrmSalStdCalc* dlg, const QString& curve) {
  dlg->tscbbLevel->setCurrentText("5");
  dlg->tsdbedtMinGrade->setText("1");
  dlg->tsdbedtMaxGrade->setText("3");
  dlg->tsdbedtMinMidSal->setText("10000");
  dlg->tsdbedtMaxMidSal->setText("40000");
  dlg->dbcbbehCurveModel->setCurrentText(curve);
  dlg->tsdbedLeveltRatio->setText("1.1");
  dlg->dbcbbehRoundType->setCurrentText("四舍五入");
  dlg->tsdbedtRoundDigits->setText("3");
}

using TGrades = std::vector<std::vector<double>>;
} // namespace

// The stored curve_model 1 shows "线性回归模型", round_type 3 shows "向上取整" and level_ratio shows 1.05.
TEST_F(SalStdUi, CalcDialogShowsTheProjectsParameters) {
  NewProject(WorkedExample({{"curve_model", 1}, {"round_type", 3}, {"level_ratio", 1.05}}));
  TfrmSalStdCalc dlg;
  EXPECT_EQ(dlg.windowTitle(), "计算薪酬标准");
  EXPECT_EQ(dlg.grpParams->title(), "计算参数");
  EXPECT_EQ(dlg.tscbbLevel->currentText(), "5");
  EXPECT_EQ(dlg.tscbbCenterLevel->currentText(), "3");
  // The centre step is shown but cannot be changed in this dialog.
  EXPECT_FALSE(dlg.tscbbCenterLevel->isEnabled());
  EXPECT_EQ(dlg.tsdbedtMinGrade->text(), "1");
  EXPECT_EQ(dlg.tsdbedtMaxGrade->text(), "3");
  EXPECT_EQ(dlg.tsdbedtMinMidSal->text(), "10000");
  EXPECT_EQ(dlg.tsdbedtMaxMidSal->text(), "40000");
  EXPECT_EQ(dlg.dbcbbehCurveModel->currentText(), "线性回归模型");
  EXPECT_EQ(dlg.tsdbedLeveltRatio->text(), "1.05");
  EXPECT_EQ(dlg.dbcbbehRoundType->currentText(), "向上取整");
  EXPECT_EQ(dlg.tsdbedtRoundDigits->text(), "3");
  EXPECT_EQ(dlg.lblHint->text(), "提示：当您调整过职位等级或薪酬档位，请先同步");
  EXPECT_EQ(dlg.btnSave->text(), "保存(&S)");
  EXPECT_EQ(dlg.btnCalc->text(), "计算(&A)");
  EXPECT_EQ(dlg.btnCancel->text(), "取消(&C)");
  EXPECT_TRUE(dlg.grpParams->isAncestorOf(dlg.btnSave));
  EXPECT_GE(dlg.width(), 489);
  EXPECT_GE(dlg.height(), 308);
  // Equal minimum and maximum sizes keep the dialog from being resized.
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "fixed border";
}

TEST_F(SalStdUi, CalcDialogComputesTheWorkedExampleFromTypedParameters) {
  const struct {
    const char* curve;
    TGrades expected;
  } cases[] = {
      {"指数回归模型", {{8300, 9100, 10000, 11000, 12100}, {16500, 18200, 20000, 22000, 24200}, {33100, 36400, 40000, 44000, 48400}}},
      {"线性回归模型", {{8300, 9100, 10000, 11000, 12100}, {20700, 22700, 25000, 27500, 30300}, {33100, 36400, 40000, 44000, 48400}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curve);
    // a project with nothing set yet: everything comes from the dialog
    NewProject({{"levels", 3}, {"center_level", 3}});
    // Messages are cleared so Texts lists only this run's confirmation and result.
    ui.Shown.clear();
    TfrmSalStdCalc dlg;
    // The lambda runs on the dialog once it is shown modally; clicking 计算 ends exec with Accepted.
    auto watch = TModalWatch::For<TfrmSalStdCalc>([&](TfrmSalStdCalc* w) {
      TypeWorkedExample(w, QString::fromUtf8(c.curve));
      w->btnCalc->click();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    ASSERT_TRUE(watch->Seen());
    EXPECT_EQ(ui.Texts(), QStringList({"计算薪酬标准将重新生成所有职级档位金额，原有金额会被覆盖，是否继续？", "薪酬标准计算完成！"}));
    // Grade 2 tells the curves apart: the mid-point is 20000 on the exponential curve and 25000 on
    // the linear one. Steps scale by 1.1 around it, so 10000/1.1 = 9090.9 is shown as 9100.
    EXPECT_EQ(Standard(), c.expected);
    // round_type is stored as 2 for the typed "四舍五入", and the money columns read back as reals.
    EXPECT_EQ(Scalar("select levels||','||start_grade||','||end_grade||','||start_grade_sal||','||end_grade_sal||','||level_ratio||','||"
                     "round_type||','||round_digits from tavro_projects where id=" + projectId)
                  .toString(),
              "5,1,3,10000.0,40000.0,1.1,2,3")
        << "the typed parameters are the project's now";
  }
}

TEST_F(SalStdUi, CancelWritesNothingAndAnsweringNoLeavesTheProjectAsItWas) {
  NewProject(WorkedExample());
  const QString before = Scalar("select levels||','||end_grade_sal||','||curve_model from tavro_projects where id=" + projectId).toString();
  for (bool viaCancel : {true, false}) {
    SCOPED_TRACE(viaCancel ? "取消" : "计算, answered No");
    ui.Shown.clear();
    // The one queued answer refuses the confirmation that 计算 asks. The cancel pass shows no
    // message, so the answer goes unused there.
    ui.Answers = {TMsgResult::No};
    TfrmSalStdCalc dlg;
    auto watch = TModalWatch::For<TfrmSalStdCalc>([&](TfrmSalStdCalc* w) {
      w->tscbbLevel->setCurrentText("7");
      w->tsdbedtMaxMidSal->setText("99999");
      w->dbcbbehCurveModel->setCurrentText("线性回归模型");
      (viaCancel ? w->btnCancel : w->btnCalc)->click();
    });
    // the calculate button closes with "yes" whatever was answered
    EXPECT_EQ(dlg.exec(), viaCancel ? QDialog::Rejected : QDialog::Accepted);
    ASSERT_TRUE(watch->Seen());
    // Cancel shows nothing; 计算 shows only its confirmation, because the No stops before any result
    // message.
    EXPECT_EQ(ui.Shown.size(), viaCancel ? 0 : 1);
    EXPECT_EQ(Scalar("select levels||','||end_grade_sal||','||curve_model from tavro_projects where id=" + projectId).toString(), before);
    EXPECT_EQ(Scalar("select count(*) from tavro_salarystd where project_id=" + projectId).toInt(), 0);
    EXPECT_NE(dm->FDQryProject.State(), TDataSetState::dsEdit) << "no edit is left pending for a later save to store";
    // The in-memory field still holds 40000, so the typed 99999 is discarded, not just left
    // unsaved.
    EXPECT_EQ(dm->FDQryProject.FieldByName("end_grade_sal").AsFloat(), 40000);
  }
}

TEST_F(SalStdUi, SaveStoresTheTypedValuesAndKeepsTheDialogOpen) {
  // 4 steps and curve model 0 are stored values that none of the lists offers
  NewProject(WorkedExample({{"levels", 4}, {"curve_model", 0}, {"round_type", QVariant()}}));
  TfrmSalStdCalc dlg;
  dlg.show();
  // A list that cannot show its stored value has no current item.
  EXPECT_EQ(dlg.tscbbLevel->currentIndex(), -1);
  EXPECT_EQ(dlg.dbcbbehRoundType->currentIndex(), -1);
  dlg.tsdbedtMaxGrade->setText("5");
  // An emptied edit is later saved as NULL.
  dlg.tsdbedtRoundDigits->setText("");
  ui.Shown.clear();
  // Save shows no message and leaves the dialog open.
  dlg.btnSave->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(ui.Shown.isEmpty());
  EXPECT_EQ(Scalar("select end_grade||','||levels||','||curve_model||','||ifnull(round_type,'NULL')||','||ifnull(round_digits,'NULL') "
                   "from tavro_projects where id=" + projectId)
                .toString(),
            "5,4,0,NULL,NULL")
      << "an untouched list keeps what it could not show; an emptied edit stores NULL";
  EXPECT_EQ(Scalar("select count(*) from tavro_salarystd where project_id=" + projectId).toInt(), 0) << "saving calculates nothing";
  // Cancelling after a save does not undo what was saved.
  dlg.btnCancel->click();
  EXPECT_EQ(Scalar("select end_grade from tavro_projects where id=" + projectId).toInt(), 5) << "what was saved stays saved";
}

TEST_F(SalStdUi, EditsAcceptOnlyNumbers) {
  NewProject(WorkedExample());
  TfrmSalStdCalc dlg;
  // The grade edit takes whole numbers only, and the money edit takes decimals without group
  // separators. The rounding edit accepts "-1" but not "2.".
  const struct {
    QLineEdit* edit;
    QString text;
    bool accepted;
  } cases[] = {
      {dlg.tsdbedtMinGrade, "46", true},      {dlg.tsdbedtMinGrade, "4.5", false}, {dlg.tsdbedtMinGrade, "abc", false},
      {dlg.tsdbedtMinMidSal, "12300.5", true}, {dlg.tsdbedtMinMidSal, "12,300", false}, {dlg.tsdbedLeveltRatio, "1.08", true},
      {dlg.tsdbedtRoundDigits, "-1", true},    {dlg.tsdbedtRoundDigits, "2.", false},
  };
  for (const auto& c : cases) {
    QString text = c.text;
    int pos = 0;
    // Only Acceptable counts; an intermediate result such as a trailing dot fails the case.
    EXPECT_EQ(c.edit->validator()->validate(text, pos) == QValidator::Acceptable, c.accepted)
        << c.edit->objectName().toStdString() << " " << c.text.toStdString();
  }
}
