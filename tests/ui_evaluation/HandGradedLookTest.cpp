// A hand-graded project cannot use the organisation scale: its inputs are disabled and look it.
#include "EvalUiFixture.h"

#include "evaluation/ui/UPosEval.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/Skin.h"

#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

namespace {
struct TLook {
  QRgb Background; // the colour most of the field is painted in
  int DarkestGray; // the text's ink, the darkest pixel inside the frame
};

TLook LookOf(QWidget* field) {
  const QImage image = field->grab().toImage();
  QHash<QRgb, int> counts;
  TLook look{0, 255};
  for (int y = 3; y < image.height() - 3; ++y)
    for (int x = 3; x < image.width() - 3; ++x) {
      const QRgb p = image.pixel(x, y);
      ++counts[p];
      look.DarkestGray = qMin(look.DarkestGray, qGray(p));
    }
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      look.Background = it.key();
    }
  return look;
}
} // namespace

TEST_F(EvalUiFixture, HandGradedScaleInputsLookDisabled) {
  TSkin::Apply(*qApp);
  const qint64 project = AddProject(QStringLiteral("手工定级"), false, 2);
  AddDept(project, QStringLiteral("01"), QStringLiteral("财务部"));
  OpenProject(project);
  TfrmPosEval w;
  w.resize(1100, 600);
  w.show();
  Settle();

  // the same kinds of field, enabled, on the same window
  QLineEdit activeEdit(&w);
  activeEdit.setText(w.edtOrgAmt->text());
  activeEdit.resize(w.edtOrgAmt->size());
  QComboBox activeCombo(&w);
  activeCombo.addItem(w.cbbOrgClass->currentText());
  activeCombo.resize(w.cbbOrgClass->size());
  activeEdit.show();
  activeCombo.show();
  Settle();

  const struct {
    QWidget* Disabled;
    QWidget* Enabled;
  } fields[] = {{w.edtOrgAmt, &activeEdit}, {w.edtStaffs, &activeEdit}, {w.cbbOrgClass, &activeCombo}};
  for (const auto& f : fields) {
    const std::string name = f.Disabled->objectName().toStdString();
    ASSERT_FALSE(f.Disabled->isEnabled()) << name;
    const TLook off = LookOf(f.Disabled), on = LookOf(f.Enabled);
    EXPECT_EQ(on.Background, QColor(Qt::white).rgb()) << name;
    EXPECT_NE(off.Background, on.Background) << name << ": a disabled field is painted like one that takes input";
    EXPECT_LT(on.DarkestGray, 90) << name;
    EXPECT_GT(off.DarkestGray, 110) << name << ": its text is greyed";
  }
}
