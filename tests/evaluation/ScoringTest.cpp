// Scoring and grading of positions on the fixture's own tables (see EvalFixture.h):
// base ratings impact 2, contribution 3, communication 2, frame 1, innovation 1, complexity 2,
// knowledge 1, team 1, breadth 1 score 90 + 41 + 32 + 45 = 208 points, grade 42.
#include "EvalFixture.h"

#include <gtest/gtest.h>

namespace {

// Indexes 0-8 are the nine required ratings. Index 9 is the risk rating and 10 its paired
// environment rating, which kBase leaves out.
const QVariantList kBase = Ratings({2, 3, 2, 1, 1, 2, 1, 1, 1});

// The list is taken by value, so kBase stays unchanged and calls can nest to set two indexes.
QVariantList With(QVariantList ratings, int index, const QVariant& value) {
  ratings[index] = value;
  return ratings;
}

class Scoring : public ::testing::Test {
protected:
  void SetUp() override {
    project = f.AddProject(QStringLiteral("评估"), true, 3);
    dept = f.AddDept(project, "01", QStringLiteral("财务部"));
  }
  struct TResult {
    int code;
    QVariant total, grade;
  };
  // Adds a position (total 111, grade 39 before scoring), scores it alone, reads back what is stored.
  TResult Score(const QVariantList& ratings) {
    // Total 111 and grade 39 are planted so that a score which stores nothing can be told apart
    // from one that does.
    const qint64 id = f.AddPosition(dept, QStringLiteral("岗位"), ratings, 111, 39);
    f.Open(project);
    f.Select(id);
    // A null value and an empty field name score the row from its stored ratings alone.
    const int code = f.DM->CalcOnePos_IPE(QVariant(), QString());
    return {code, f.Value(QStringLiteral("SELECT total FROM tavro_positions WHERE id=%1").arg(id)),
            f.Value(QStringLiteral("SELECT sal_grade FROM tavro_positions WHERE id=%1").arg(id))};
  }
  TEvalFixture f;
  qint64 project = 0, dept = 0;
};

TEST_F(Scoring, PointsTotalAndGrade) {
  QVariantList zeroRisk = kBase;
  // Risk 0 with environment 2 checks that a zero risk rating alone suppresses the risk points.
  zeroRisk[9] = 0.0;
  zeroRisk[10] = 2.0;
  struct Case {
    QVariantList ratings;
    int total, grade;
    const char* why;
  } cases[] = {
      {kBase, 208, 42, "whole ratings: one row per lookup"},
      {With(kBase, 0, 2.5), 223, 42, "impact 2.5: conversions 9 and 12 average 10.5, so impact points (100 + 110) / 2"},
      {With(kBase, 1, 2.5), 203, 42, "contribution 2.5: conversions 8 and 9, 8.5, impact points 85"},
      {With(kBase, 2, 2.5), 218, 42, "communication 2.5: (41 + 61) / 2"},
      {With(kBase, 6, 1.5), 228, 42, "knowledge 1.5: (45 + 85) / 2"},
      {With(With(kBase, 9, 2), 10, 1), 219, 42, "risk pair 2 and 1 adds 11"},
      {With(With(kBase, 9, 2.5), 10, 1), 221, 42, "risk 2.5 and 1 adds 13.5: 221.5 is stored as 221"},
      {zeroRisk, 208, 42, "risk 0: no risk points whatever the environment holds"},
      {With(kBase, 9, 3), 208, 42, "environment empty: no risk points"},
      {With(kBase, 0, 5), 118, 41, "impact 5 has no conversion row: it counts 0, impact points 0"},
      {Ratings({3, 3, 3, 3, 3, 3, 3, 3, 3}), 411, 87, "411 lies beyond the last grade band: 87"},
      {Ratings({3, 3, 2, 1, 1, 1, 1, 1, 1, 2.5, 1}), 250, 42, "250.5 is stored as 250, which the band 250 still holds"},
      {Ratings({1, 1, 1, 1, 1, 1, 1, 1, 1}), 137, 41, "all ones: 40 + 21 + 31 + 45, in the band up to 200"},
  };
  for (const Case& c : cases) {
    // Each Score call adds a fresh position, so no case sees another case's stored result.
    const TResult r = Score(c.ratings);
    EXPECT_EQ(r.code, 0) << c.why;
    EXPECT_EQ(r.total.toInt(), c.total) << c.why;
    EXPECT_EQ(r.grade.toInt(), c.grade) << c.why;
  }
}

TEST_F(Scoring, FractionsBelowAHalfScoreLikeTheWholeRatingAndAboveLikeTheHalf) {
  const QVariantList base = Ratings({2, 2, 2, 1, 1, 2, 1, 1, 1, 1, 1});
  for (int i = 0; i < 11; ++i) {
    const double b = base[i].toDouble();
    // Per rating, +0.4 must score like the whole rating and +0.7 like the half, for instance 2.4
    // like 2 and 2.7 like 2.5.
    const TResult whole = Score(base), low = Score(With(base, i, b + 0.4));
    const TResult half = Score(With(base, i, b + 0.5)), high = Score(With(base, i, b + 0.7));
    EXPECT_EQ(low.total, whole.total) << "rating " << i;
    EXPECT_EQ(high.total, half.total) << "rating " << i;
    // the half does move the score where the fixture's steps are larger than a point (the first
    // key of each table); a half step of the second key is half a point, which the total drops
    if (QList<int>{0, 1, 2, 4, 6, 9}.contains(i)) EXPECT_NE(half.total, whole.total) << "rating " << i;
  }
}

// A rating with no lookup row, for example communication 5 or index 3 at 9, returns code 2. The
// planted 111 and 39 stay, and the position dataset is back in browse state.
TEST_F(Scoring, LookupWithoutRowLeavesTotalAndGradeUntouched) {
  for (const QVariantList& ratings : {With(kBase, 2, 5), With(kBase, 8, 4), With(With(kBase, 9, 4), 10, 1), With(kBase, 3, 9)}) {
    const TResult r = Score(ratings);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.total.toInt(), 111);
    EXPECT_EQ(r.grade.toInt(), 39);
    EXPECT_EQ(f.DM->FDQryPostion.State(), TDataSetState::dsBrowse);
  }
  // the impact points exist only for size 3: another size finds no row either
  f.Exec(QStringLiteral("UPDATE tavro_projects SET org_size=4 WHERE id=%1").arg(project));
  EXPECT_EQ(Score(kBase).code, 2);
}

TEST_F(Scoring, MissingRequiredRatingScoresNothing) {
  for (int i = 0; i < 9; ++i) {
    // A missing required rating returns 0, as a success does, yet nothing is stored. Only the
    // unchanged total and grade tell the two apart.
    const TResult r = Score(With(kBase, i, QVariant()));
    EXPECT_EQ(r.code, 0) << i;
    EXPECT_EQ(r.total.toInt(), 111) << i;
    EXPECT_EQ(r.grade.toInt(), 39) << i;
  }
  EXPECT_EQ(Score(With(kBase, 4, 0.4)).total.toInt(), 111); // 0.4 reads as 0: not rated
}

TEST_F(Scoring, TypedValueTakesPartAndIsPostedWithTheScore) {
  const qint64 id = f.AddPosition(dept, QStringLiteral("岗位"), kBase, 111, 39);
  f.Open(project);
  f.Select(id);
  // The typed "2.5" is stored into impact and posted together with the score. That gives 223, the
  // same total as kBase with impact 2.5.
  EXPECT_EQ(f.DM->CalcOnePos_IPE(QStringLiteral("2.5"), "impact"), 0);
  EXPECT_EQ(f.DM->FDQryPostion.State(), TDataSetState::dsBrowse);
  EXPECT_DOUBLE_EQ(f.Value(QStringLiteral("SELECT impact FROM tavro_positions WHERE id=%1").arg(id)).toDouble(), 2.5);
  EXPECT_EQ(f.Value(QStringLiteral("SELECT total FROM tavro_positions WHERE id=%1").arg(id)).toInt(), 223);
}

TEST_F(Scoring, RefusedScoreKeepsTheTypedValueUnpostedInTheRow) {
  const qint64 id = f.AddPosition(dept, QStringLiteral("岗位"), kBase, 111, 39);
  struct Case {
    int orgSize;
    const char* field;
    QVariant value;
    int code;
  } cases[] = {{0, "impact", 3, 1}, {3, "communication", 5, 2}, {3, "knowledge", QVariant(), 0}};
  for (const Case& c : cases) {
    f.Exec(QStringLiteral("UPDATE tavro_projects SET org_size=%1 WHERE id=%2").arg(c.orgSize).arg(project));
    const QString storedSql = QStringLiteral("SELECT %1 FROM tavro_positions WHERE id=%2").arg(c.field).arg(id);
    const QVariant stored = f.Value(storedSql);
    f.Open(project);
    f.Select(id);
    EXPECT_EQ(f.DM->CalcOnePos_IPE(c.value, c.field), c.code) << c.field;
    EXPECT_EQ(f.DM->FDQryPostion.State(), TDataSetState::dsEdit) << c.field;
    // The typed value is expected in the field as a double, and a null value stays null.
    EXPECT_EQ(f.DM->FDQryPostion.FieldByName(c.field).Value(), c.value.isValid() ? QVariant(c.value.toDouble()) : QVariant()) << c.field;
    // Cancel discards the typed value, and the stored column and total must still hold what they
    // did before the call.
    f.DM->FDQryPostion.Cancel();
    EXPECT_EQ(f.Value(storedSql), stored) << c.field;
    EXPECT_EQ(f.Value(QStringLiteral("SELECT total FROM tavro_positions WHERE id=%1").arg(id)).toInt(), 111) << c.field;
  }
}

} // namespace
