#pragma once
#include "ModalWatch.h"
#include "TestSupport.h"

#include "core/UDMSys.h"
#include "ScriptedUiServices.h"

#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>


class QWidget;
class TDBGrid;

// A started data module whose evaluation tables are replaced by a small set of the test's own,
// so that every score below can be worked out by hand:
//   影响分数转换 (i, c) -> 2i + c     影响 (s, size 2) -> 10s for s in 0..12
//   沟通 (a, b) -> 10a + b    创新 (a, b) -> 20a + b    危险 (a, b) -> a + b     (a, b in 1..3)
//   知识 (a, b, c) -> 30a + 3b + c
//   分数职级转换 100 -> 50, 150 -> 51, 200 -> 52
//   机构类别 key 1 ×10 "年营业收入" (工商企业), key 2 ×1 "总资产" (商业银行)
//   机构规模 level 1 below 10 / 100 staff, level 2 below 50 / 500, level 3 unbounded
// All ratings 1 at size 2 score 30 + 11 + 21 + 34 = 96 (grade 50); all 2 score 192 (grade 52).
// The scripted user, with a hook that runs while a message is up (a real message box takes the
// focus from whatever had it).
// RealSaveDialog puts the program's own Qt save dialog up instead of answering from the list.
class TEvalScriptedUi : public TScriptedUiServices {
public:
  TMsgResult MessageBox(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) override;
  QString SaveFileName(const QString& title, const QString& filter, const QString& proposedName, int* filterIndex) override;
  std::function<void()> WhileShown;
  bool RealSaveDialog = false;
};

class EvalUiFixture : public ::testing::Test {
protected:
  void SetUp() override;

  qint64 AddProject(const QString& name, bool scored, int orgSize, int orgClass = 1);
  qint64 AddDept(qint64 project, const QString& code, const QString& name);
  // ratings: up to eleven values in column order, 0 for none
  qint64 AddPosition(qint64 dept, const QString& code, const QString& name, std::initializer_list<double> ratings,
                     const QVariant& total = QVariant(), const QVariant& grade = QVariant());
  void OpenProject(qint64 project);
  QVariant Value(const QString& sql);
  void Exec(const QString& sql);

  TTempDataDir dir;
  TEvalScriptedUi ui;
  TDMSys dm{&ui};
};

// Types text into a cell through the grid's own editor and finishes it with Enter, as the user does.
void TypeIntoCell(TDBGrid* grid, int row, int column, const QString& text);
// Types text into a field key by key, replacing what it held.
void TypeInto(QWidget* field, const QString& text);
// The first sheet of a legacy workbook as read by python3-xlrd, every cell as text ("" when
// empty, whole numbers without a fraction); false when xlrd cannot read the file.
bool ReadXls(const QString& fileName, QString* sheetName, QList<QStringList>* rows);
// Lets queued events run for a moment.
void Settle(int ms = 30);

// Runs fn on the modal window of type T once it is up; exec() does not return until it closes.
// *watch tells whether the window came up; an unexpected modal window is closed after a while.
template <typename T> std::unique_ptr<TModalWatch> WhenModal(std::function<void(T*)> fn) { return TModalWatch::For<T>(fn); }
