/*
 * Fixture and input helpers for the evaluation windows. SetUp installs the migration scripts into
 * the temporary data folder, starts the data module with the scripted user, and replaces the base
 * data with tables small enough to score by hand. The Add… helpers then insert a project, its
 * departments and its positions, and OpenProject makes the data module load one. The typing
 * helpers send real key events so the widgets' own handlers run, Settle spins the event loop so
 * queued work finishes before a test looks, and ReadXls flattens the first sheet TXlsReader reads
 * into rows of text.
 */
#include "EvalUiFixture.h"
#include "XlsReader.h"

#include "shell/QtUiServices.h"
#include "widgets/DBGrid.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

TMsgResult TEvalScriptedUi::MessageBox(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) {
  // The scripted answer is taken and recorded first, so the hook already finds this message in
  // Shown while it runs.
  const TMsgResult result = TScriptedUiServices::MessageBox(text, caption, icon, buttons);
  if (WhileShown) WhileShown();
  return result;
}

QString TEvalScriptedUi::SaveFileName(const QString& title, const QString& filter, const QString& proposedName, int* filterIndex) {
  // With the real dialog, the same Last… fields the scripted version fills are recorded before it
  // opens; a null filterIndex is recorded as 0.
  if (!RealSaveDialog) return TScriptedUiServices::SaveFileName(title, filter, proposedName, filterIndex);
  LastFilter = filter;
  LastProposedName = proposedName;
  LastOfferedFilterIndex = filterIndex ? *filterIndex : 0;
  return TQtUiServices().SaveFileName(title, filter, proposedName, filterIndex);
}

void EvalUiFixture::SetUp() {
  dir.InstallScripts();
  ASSERT_TRUE(dm.DataModuleCreate());
  // The database lives in a throwaway folder, so durability is given up for speed.
  dm.FDConn.ExecSQL(QStringLiteral("PRAGMA synchronous=OFF"));
  QStringList rows;
  // Builds one VALUES tuple: the quoted type, the keys, then the value, padded with NULL to five
  // columns. For example, ("危险", {2, 3}, 5) gives ('危险',2,3,5,NULL), and ("知识", {1, 2, 3}, 39)
  // fills all five columns with no padding.
  auto add = [&rows](const QString& type, std::initializer_list<int> keys, int value) {
    QStringList cells{"'" + type + "'"};
    for (int k : keys) cells << QString::number(k);
    cells << QString::number(value);
    while (cells.size() < 5) cells << "NULL";
    rows << "(" + cells.join(",") + ")";
  };
  for (int a = 1; a <= 3; ++a)
    for (int b = 1; b <= 3; ++b) {
      add(QStringLiteral("影响分数转换"), {a, b}, 2 * a + b);
      add(QStringLiteral("沟通"), {a, b}, 10 * a + b);
      add(QStringLiteral("创新"), {a, b}, 20 * a + b);
      add(QStringLiteral("危险"), {a, b}, a + b);
      for (int c = 1; c <= 3; ++c) add(QStringLiteral("知识"), {a, b, c}, 30 * a + 3 * b + c);
    }
  // Keys are the score s from 0 to 12 with 2 as the second key, so s = 12 maps to 120.
  for (int s = 0; s <= 12; ++s) add(QStringLiteral("影响"), {s, 2}, 10 * s);
  add(QStringLiteral("分数职级转换"), {100}, 50);
  add(QStringLiteral("分数职级转换"), {150}, 51);
  add(QStringLiteral("分数职级转换"), {200}, 52);
  // Existing base rows are removed first, so every lookup finds only the rows inserted here.
  Exec(QStringLiteral("DELETE FROM tavro_base_data"));
  Exec("INSERT INTO tavro_base_data (data_type, data_1, data_2, data_3, data_4) VALUES " + rows.join(","));
  // These rows use a different column list from the generic insert above, so they are written
  // separately.
  Exec(QStringLiteral("INSERT INTO tavro_base_data (data_type, data_1, data_2, data_class_1, data_class_2, data_source) VALUES "
                      "('机构类别', 10, 1, '年营业收入', '工商企业', 'mercer'), ('机构类别', 1, 2, '总资产', '商业银行', 'mercer')"));
  Exec(QStringLiteral("INSERT INTO tavro_base_data (data_type, data_1, data_3, data_5) VALUES "
                      "('机构规模', 1, 10, 100), ('机构规模', 2, 50, 500), ('机构规模', 3, 0, 0)"));
}

qint64 EvalUiFixture::AddProject(const QString& name, bool scored, int orgSize, int orgClass) {
  // scored sets PE_mode to 1, otherwise 0; the amount scale 3.0 and 200 staff are fixed for every
  // project this helper adds.
  dm.FDConn.ExecSQL(QStringLiteral("INSERT INTO tavro_projects (project_name, PE_mode, Hide, created_at, org_class_id, org_amt_scale, org_staffs, org_size) "
                                   "VALUES (?, ?, 0, datetime('now'), ?, ?, ?, ?)"),
                    {name, scored ? 1 : 0, orgClass, 3.0, 200, orgSize});
  return dm.FDConn.LastInsertRowId();
}

qint64 EvalUiFixture::AddDept(qint64 project, const QString& code, const QString& name) {
  dm.FDConn.ExecSQL(QStringLiteral("INSERT INTO tavro_depts (project_id, dept_code, dept_name) VALUES (?, ?, ?)"), {project, code, name});
  return dm.FDConn.LastInsertRowId();
}

// Ratings fill impact to environment in order, a 0 becoming NULL, and the list is padded to eleven
// so all sixteen placeholders are bound. For example, {1, 1} sets impact and contribution and
// leaves the other nine ratings NULL.
qint64 EvalUiFixture::AddPosition(qint64 dept, const QString& code, const QString& name, std::initializer_list<double> ratings, const QVariant& total,
                                  const QVariant& grade) {
  QVariantList values{code, name, dept};
  for (double r : ratings) values << (r == 0 ? QVariant() : QVariant(r));
  while (values.size() < 3 + 11) values << QVariant();
  values << total << grade;
  dm.FDConn.ExecSQL(QStringLiteral("INSERT INTO tavro_positions (pos_code, pos_name, dept_id, impact, contribution, communication, frame, innovation, "
                                   "complexity, knowledge, team, breadth, fatalness, environment, total, sal_grade) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values);
  return dm.FDConn.LastInsertRowId();
}

// A failed ASSERT here ends only this helper; the calling test carries on.
void EvalUiFixture::OpenProject(qint64 project) { ASSERT_TRUE(dm.OpenProject(QString::number(project))); }

// Returns a null QVariant when the statement yields no rows, otherwise the first column of the
// first row.
QVariant EvalUiFixture::Value(const QString& sql) {
  dm.RunSQL(&dm.FDQryTmpSec, sql, true);
  if (dm.FDQryTmpSec.IsEmpty()) return QVariant();
  dm.FDQryTmpSec.First();
  return dm.FDQryTmpSec.Fields(0).Value();
}

// false tells RunSQL to execute without opening a result.
void EvalUiFixture::Exec(const QString& sql) { dm.RunSQL(&dm.FDQryTmpSec, sql, false); }

// The single-shot timer can only time out through the event loop it spins, so events are processed
// in slices of up to 5 ms until it has fired.
void Settle(int ms) {
  QTimer t;
  t.setSingleShot(true);
  t.start(ms);
  while (t.isActive()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

namespace {
void Key(QWidget* target, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

void TypeKeys(QWidget* target, const QString& text) {
  // Digits are sent with their own key code and every other character as Key_unknown, but always
  // with its text, so editors that read the event text still receive the character.
  for (QChar c : text) Key(target, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, QString(c));
}
} // namespace

void TypeInto(QWidget* field, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(field);
  ASSERT_NE(edit, nullptr);
  // Everything is selected so typing replaces it; empty text needs the explicit Delete, because
  // typing nothing would leave the selection in place.
  edit->selectAll();
  if (text.isEmpty()) Key(edit, Qt::Key_Delete);
  TypeKeys(edit, text);
}

void TypeIntoCell(TDBGrid* grid, int row, int column, const QString& text) {
  const QModelIndex index = grid->model()->index(row, column);
  ASSERT_TRUE(index.isValid());
  grid->setCurrentIndex(index);
  grid->edit(index);
  // The grid has to expose the editor that edit() opened through indexWidget; otherwise the helper
  // fails here.
  QWidget* editor = grid->indexWidget(index);
  ASSERT_NE(editor, nullptr) << "no editor opened at " << row << "," << column;
  QLineEdit* line = qobject_cast<QLineEdit*>(editor);
  // A combo editor is typed into through its line edit, but Return goes to the editor itself so
  // the grid's editor handling ends the edit.
  if (auto* combo = qobject_cast<QComboBox*>(editor)) line = combo->lineEdit();
  ASSERT_NE(line, nullptr);
  line->selectAll();
  Key(line, Qt::Key_Delete);
  TypeKeys(line, text);
  Key(editor, Qt::Key_Return);
  // Lets the commit queued by Return run before the caller looks at the grid or the data.
  Settle();
}

bool ReadXls(const QString& fileName, QString* sheetName, QList<QStringList>* rows) {
  TXlsReader book;
  QString error;
  // A file that reads but holds no sheets also fails, in which case the reported error is empty.
  if (!book.Read(fileName, &error) || book.SheetCount() == 0) {
    ADD_FAILURE() << error.toStdString();
    return false;
  }
  *sheetName = book.SheetName(0);
  rows->clear();
  for (int r = 0; r < book.Rows(0).size(); ++r) {
    QStringList cells;
    // Each row keeps its own length as xlrd reports it, so rows may differ in how many cells they
    // have.
    for (int c = 0; c < book.Rows(0)[r].toArray().size(); ++c) cells << book.Cell(0, r, c);
    rows->append(cells);
  }
  return true;
}
