/*
 * Checks SalStdCurveBands, which turns the loaded salary standard into one band per grade holding
 * its lowest and highest amount and a midpoint. The midpoint is taken from the row at the
 * project's centre step, or is halfway between min and max when that row is missing. Describe
 * flattens the bands into texts so that a whole list compares in one assertion.
 */
#include "SalStdTestDb.h"

#include <gtest/gtest.h>

namespace {
using TBand = TDMSys::TSalStdGradeBand;

// Compact "grade:min-max@mid" texts make a failing comparison readable.
QStringList Describe(const QList<TBand>& bands) {
  QStringList out;
  for (const TBand& b : bands) out << QStringLiteral("%1:%2-%3@%4").arg(b.Grade).arg(b.Min).arg(b.Max).arg(b.Mid);
  return out;
}
} // namespace

// The worked example's centre step 3 gives the midpoints 10000, 20000 and 40000. The bands span
// steps 1 to 5.
TEST(SalStdCurveBands, WorkedExampleBandsAndMidPoints) {
  TSalStdTestDb db;
  db.NewProject(TSalStdTestDb::WorkedExample());
  ASSERT_EQ(db.DM->CalcSalStd(), 0);
  EXPECT_EQ(Describe(db.DM->SalStdCurveBands()), QStringList({"1:8300-12100@10000", "2:16500-24200@20000", "3:33100-48400@40000"}));
  EXPECT_EQ(db.DM->FDQrySalaryStd.RecNo(), 1) << "the data set is left on its first record";
}

// With centre step 4, grade 1 runs from 10000 / 1.1³ = 7500 up to 11000, with the midpoint at step
// 4.
TEST(SalStdCurveBands, MidFromTheCentreStepOrTheMiddleOfTheBand) {
  TSalStdTestDb db;
  const QString id = db.NewProject(TSalStdTestDb::WorkedExample({{"center_level", 4}}));
  ASSERT_EQ(db.DM->CalcSalStd(), 0);
  // centre step 4 of the project carries the line point
  EXPECT_EQ(Describe(db.DM->SalStdCurveBands()).first(), "1:7500-11000@10000");

  // Removing grade 2's centre row makes its midpoint (15000 + 22000) / 2 = 18500. A NULL at grade
  // 3 step 5 lowers that band's minimum to 0. Moving grade 1 step 1 to step 9 with 99999 raises
  // that band's maximum.
  db.Exec("delete from tavro_salarystd where project_id=" + id + " and sal_grade=2 and sal_level=4");
  db.Exec("update tavro_salarystd set salary=NULL where project_id=" + id + " and sal_grade=3 and sal_level=5");
  db.Exec("update tavro_salarystd set sal_level=9, salary=99999 where project_id=" + id + " and sal_grade=1 and sal_level=1");
  // Direct SQL does not reach the data set until it is reloaded.
  db.DM->LoadSalStdData();
  EXPECT_EQ(Describe(db.DM->SalStdCurveBands()),
            QStringList({"1:8300-99999@10000",          // every row of a grade counts, whatever its step
                         "2:15000-22000@18500",         // no centre row: the middle of the band
                         "3:0-40000@40000"}));          // NULL counts as 0
}

// The result is empty when nothing is loaded and when the project has no stored rows. A single
// grade gives a single band.
TEST(SalStdCurveBands, EmptySingleAndNotLoaded) {
  TSalStdTestDb db;
  EXPECT_TRUE(db.DM->SalStdCurveBands().isEmpty()) << "nothing loaded";
  db.NewProject(TSalStdTestDb::WorkedExample({{"end_grade", 1}}));
  db.DM->LoadSalStdData();
  EXPECT_TRUE(db.DM->SalStdCurveBands().isEmpty()) << "no stored standard";
  ASSERT_EQ(db.DM->CalcSalStd(), 0);
  EXPECT_EQ(Describe(db.DM->SalStdCurveBands()), QStringList({"1:8300-12100@10000"}));
}
