#pragma once
#include "TestSupport.h"

#include "core/UDMSys.h"
#include "ScriptedUiServices.h"

#include <QVariant>
#include <memory>

// A started data module on a temporary database whose evaluation tables are replaced by a small
// set of our own, so every expected score below can be worked out by hand:
//   影响分数转换 (i, c) -> 3i + c            for i, c in 1..3
//   影响 (s, size 3) -> 10s                  for s in 0..15 (no row for any other size)
//   沟通 (a, b) -> 20a + b,  创新 (a, b) -> 30a + b,  危险 (a, b) -> 5a + b   for a, b in 1..3
//   知识 (a, b, c) -> 40a + 4b + c           for a, b, c in 1..3
//   分数职级转换 100->40, 200->41, 250->42, 300->43
//   机构类别 key 1 ×20 "年营业收入" (mercer), key 2 ×1 "总资产" (mercer), key 9 ×20 (other source)
//   机构规模 levels 1..4 with amount bounds 10, 20, 40, 80 and staff bounds 100, 200, 400, 800,
//            and an unbounded row
class TEvalFixture {
public:
  TEvalFixture();
  ~TEvalFixture();

  // Runs a statement of the test's own (through the data module, so it is logged like the rest).
  void Exec(const QString& sql);
  QVariant Value(const QString& sql); // the first column of the first row; invalid when no row

  qint64 AddProject(const QString& name, bool scored, int orgSize);
  qint64 AddDept(qint64 project, const QString& code, const QString& name);
  // ratings: the eleven ratings in the grid's order, an invalid QVariant for an empty one.
  qint64 AddPosition(qint64 dept, const QString& name, const QVariantList& ratings, const QVariant& total = {}, const QVariant& grade = {});
  // Opens the project and loads its positions.
  void Open(qint64 project);
  // Makes the position the current row of FDQryPostion.
  void Select(qint64 position);

  static void InstallLookupFixture(TDMSys& dm);

  TTempDataDir Dir;
  TScriptedUiServices Ui;
  std::unique_ptr<TDMSys> DM;
};

// The eleven ratings from numbers; 0 stands for an empty rating.
QVariantList Ratings(std::initializer_list<double> values);
