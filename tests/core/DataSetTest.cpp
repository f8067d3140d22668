/*
 * Runs the data set and connection against a new SQLite file per test. The file holds tables t and
 * other, and t starts with three rows. Each test drives Q through open, navigation, typed reads,
 * edits, posts, cancels and deletes. It then checks both Q's buffered rows and what a separate
 * read finds in the file. The connection's trace hook records each statement sent after set-up, so
 * tests can count and inspect the writes that Post issues.
 */
#include "core/Connection.h"
#include "core/DataSet.h"
#include "core/Exceptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct DataSetFixture : ::testing::Test {
  // Declared before Conn, so it is destroyed after the connection: members are destroyed in
  // reverse order.
  QTemporaryDir Dir;
  TConnection Conn;
  // Takes a pointer to Conn, so Conn must be declared first to be constructed before it.
  TDataSet Q{&Conn, "Q"};
  QStringList Trace;
  void SetUp() override {
    Conn.Open(Dir.filePath("t.db"));
    Conn.ExecSQL("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, hide BOOLEAN DEFAULT 0, amount REAL, n INTEGER, created_at DATETIME)");
    Conn.ExecSQL("CREATE TABLE other (id INTEGER PRIMARY KEY, t_id INTEGER, label TEXT)");
    // The doubled quote stores the name O'Brien, and the second row's NULL amount drives the
    // null-read checks.
    Conn.ExecSQL("INSERT INTO t (name, hide, amount, n) VALUES ('甲', 0, 1.5, 10), ('乙', 1, NULL, 20), ('O''Brien', 0, 3, 30)");
    Conn.ExecSQL("INSERT INTO other (t_id, label) VALUES (1, 'L1')");
    // Installed after the set-up statements, so Trace holds only what the tests cause; the
    // parameter list is ignored.
    Conn.OnTrace = [this](const QString& sql, const QVariantList&) { Trace << sql; };
  }
  // Reads column 0 of the first row through a separate data set on the same connection, so checks
  // see what the file holds rather than Q's buffered copy.
  QVariant Scalar(const QString& sql) {
    TDataSet s(&Conn);
    s.SQL = sql;
    s.Open();
    return s.Fields(0).Value();
  }
};

// Records each event kind a data set reports, in order, ignoring the sender and the integer
// argument.
struct Observer : IDataSetObserver {
  QList<TDataEvent> Events;
  void DataSetChanged(TDataSet*, TDataEvent e, int) override { Events << e; }
};
} // namespace

TEST_F(DataSetFixture, NavigationAndTypedFieldsByAnyCase) {
  Q.SQL = "select * from t order by id";
  Q.Open();
  EXPECT_EQ(Q.RecordCount(), 3);
  EXPECT_TRUE(Q.Bof());
  QStringList names;
  // Field names match in any case: NAME finds the column created as name.
  for (Q.First(); !Q.Eof(); Q.Next()) names << Q.FieldByName("NAME").AsString();
  EXPECT_EQ(names, QStringList({"甲", "乙", "O'Brien"}));
  EXPECT_EQ(Q.RecNo(), 3) << "Next at the last row stays on it";
  Q.First();
  // A boolean column holding 0 reads back as the text False.
  EXPECT_EQ(Q.FieldByName("Hide").AsString(), "False");
  EXPECT_DOUBLE_EQ(Q.FieldByName("amount").AsFloat(), 1.5);
  EXPECT_EQ(Q.FieldByName("amount").AsString(), "1.5");
  EXPECT_EQ(Q.FieldByName("n").AsInteger(), 10);
  Q.Next();
  EXPECT_TRUE(Q.FieldByName("amount").IsNull());
  // A NULL number reads as 0 through AsFloat while IsNull reports true.
  EXPECT_EQ(Q.FieldByName("amount").AsFloat(), 0.0);
  EXPECT_TRUE(Q.FieldByName("hide").AsBoolean());
  EXPECT_THROW(Q.FieldByName("nope"), EDatabaseError);
  // Locate moves to the first row whose column equals the value, here row 3, and returns whether
  // one matched.
  EXPECT_TRUE(Q.Locate("name", "O'Brien"));
  EXPECT_EQ(Q.RecNo(), 3);
  EXPECT_FALSE(Q.Locate("name", "丙"));
}

TEST_F(DataSetFixture, NamedParametersAreBoundNotSpliced) {
  // Parameter names match in any case, so :NAME is set through name and :Id through ID.
  Q.SQL = "select name from t where name = :NAME or id = :Id";
  Q.SetParam("name", "O'Brien");
  Q.SetParam("ID", 1);
  Q.Open();
  // Row 3 matches by name and row 1 by id, giving two rows.
  EXPECT_EQ(Q.RecordCount(), 2);
  // If this value were spliced into the SQL text, every row would match; bound as text it matches
  // none.
  Q.SetParam("name", "x' or '1'='1");
  Q.SetParam("id", 0);
  Q.Open();
  EXPECT_EQ(Q.RecordCount(), 0);
}

TEST_F(DataSetFixture, PostWritesChangedColumnsBackById) {
  Q.SQL = "select * from t order by id";
  Q.Open();
  Q.Locate("id", 2);
  Q.Edit();
  // The embedded quote shows that the update binds values rather than building literal SQL.
  Q.FieldByName("name").SetAsString("乙'改");
  Q.FieldByName("hide").SetAsString("False");
  Q.FieldByName("created_at").SetAsDateTime(QDateTime(QDate(2026, 1, 31), QTime(23, 5, 0)));
  EXPECT_TRUE(Q.Modified());
  EXPECT_EQ(Scalar("select name from t where id=2").toString(), "乙") << "nothing written before Post";
  Q.Post();
  EXPECT_EQ(Q.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Scalar("select name from t where id=2").toString(), "乙'改");
  // typeof shows that the text False was stored as integer 0, not as text.
  EXPECT_EQ(Scalar("select typeof(hide) || ':' || hide from t where id=2").toString(), "integer:0");
  // The stored form is the space-separated one that SQLite's date() comparisons on the next line
  // rely on.
  EXPECT_EQ(Scalar("select created_at from t where id=2").toString(), "2026-01-31 23:05:00");
  EXPECT_EQ(Scalar("select count(*) from t where created_at >= date('2026-01-31') and created_at < date('2026-02-01')").toInt(), 1);
  // The whole post sent exactly one statement, a single UPDATE naming only the changed columns.
  ASSERT_EQ(Trace.size(), 1);
  EXPECT_TRUE(Trace[0].startsWith("UPDATE \"t\" SET")) << Trace[0].toStdString();
  EXPECT_FALSE(Trace[0].contains("amount")) << "unchanged columns are not written";
  // an edit that changes nothing writes nothing
  Q.Edit();
  // Row 2 already holds n 20, so nothing is modified and the second Post sends no statement.
  Q.FieldByName("n").SetValue(20);
  Q.Post();
  EXPECT_EQ(Trace.size(), 1);
}

// Another program on the same database file changes one row and deletes another while this data
// set holds them: saving over them is refused with a message, and what the other wrote stays.
TEST_F(DataSetFixture, PostNeverOverwritesWhatAnotherProgramChangedOrDeleted) {
  // Q buffers all three rows before the second connection changes row 1's name and deletes row 3,
  // so Q keeps the old values.
  Q.SQL = "select * from t order by id";
  Q.Open();
  TConnection other;
  other.Open(Dir.filePath("t.db"));
  other.ExecSQL("UPDATE t SET name = '甲(对方)' WHERE id = 1");
  other.ExecSQL("DELETE FROM t WHERE id = 3");

  // Each case edits one column of one row; a non-empty Message is text the thrown error must
  // contain.
  const struct {
    int Id;
    const char* Column;
    QVariant Value;
    const char* Message; // empty: the save goes through
  } cases[] = {
      {1, "name", QStringLiteral("甲(本窗口)"), "已被其他程序或窗口修改"},
      {1, "n", 11, ""}, // a column the other left alone is saved over the other's row
      {3, "amount", 4.5, "已被其他程序或窗口删除"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Column) + " of row " + std::to_string(c.Id));
    ASSERT_TRUE(Q.Locate("id", c.Id));
    Q.Edit();
    Q.FieldByName(c.Column).SetValue(c.Value);
    // Here Post must throw and leave the data set in edit state; Cancel then drops the edit before
    // the next case.
    if (*c.Message) {
      try {
        Q.Post();
        ADD_FAILURE() << "saved over the other program's change";
      } catch (const EDatabaseError& e) {
        EXPECT_TRUE(QString(e.what()).contains(QString::fromUtf8(c.Message))) << e.what();
      }
      EXPECT_EQ(Q.State(), TDataSetState::dsEdit) << "the user's edit stays to be cancelled or redone";
      Q.Cancel();
    } else {
      Q.Post();
    }
  }
  // Row 1 keeps the other program's name with this data set's n of 11, and row 3 stays deleted.
  EXPECT_EQ(Scalar("select name || ':' || n from t where id = 1").toString(), "甲(对方):11");
  EXPECT_EQ(Scalar("select count(*) from t where id = 3").toInt(), 0);
}

TEST_F(DataSetFixture, AppendInsertsAndPicksUpKeyAndDefaults) {
  Q.SQL = "select * from t order by id";
  Q.Open();
  int beforePost = 0;
  // Runs inside Post before the insert, so the value it sets is written with the row.
  Q.BeforePost = [&](TDataSet& ds) {
    ++beforePost;
    ds.FieldByName("n").SetValue(99);
  };
  Q.Append();
  EXPECT_EQ(Q.State(), TDataSetState::dsInsert);
  // Append adds the blank row to the buffer at once, before it is posted, so the count is already
  // 4.
  EXPECT_EQ(Q.RecordCount(), 4);
  Q.FieldByName("name").SetAsString("丙");
  Q.FieldByName("hide").SetAsString("True");
  Q.Post();
  EXPECT_EQ(beforePost, 1);
  // After the insert the generated key is read back into the row: three existing rows make it 4.
  EXPECT_EQ(Q.FieldByName("id").AsInteger(), 4);
  EXPECT_EQ(Scalar("select n || '/' || hide from t where name='丙'").toString(), "99/1");
  // a row appended with nothing set takes the table's defaults
  Q.BeforePost = nullptr;
  Q.Append();
  Q.Post();
  // With nothing set, the column's DEFAULT 0 applies, and Post reads it back as False.
  EXPECT_EQ(Q.FieldByName("hide").AsString(), "False");
  EXPECT_EQ(Scalar("select count(*) from t").toInt(), 5);
}

TEST_F(DataSetFixture, CancelAndDelete) {
  Q.SQL = "select * from t order by id";
  Q.Open();
  Q.Append();
  Q.FieldByName("name").SetAsString("never");
  // Cancelling an append removes the unposted row from the buffer and writes nothing.
  Q.Cancel();
  EXPECT_EQ(Q.RecordCount(), 3);
  EXPECT_EQ(Scalar("select count(*) from t where name='never'").toInt(), 0);
  Q.First();
  Q.Edit();
  Q.FieldByName("name").SetAsString("changed");
  Q.Cancel();
  // Cancel on an edit restores the buffered value.
  EXPECT_EQ(Q.FieldByName("name").AsString(), "甲");
  Q.Locate("id", 2);
  Q.Delete();
  EXPECT_EQ(Q.RecordCount(), 2);
  EXPECT_EQ(Q.FieldByName("id").AsInteger(), 3) << "the next row becomes current";
  EXPECT_EQ(Scalar("select group_concat(id) from t").toString(), "1,3");
}

TEST_F(DataSetFixture, ScrollingPostsAPendingEdit) {
  Q.SQL = "select * from t order by id";
  Q.Open();
  Q.FieldByName("n").SetValue(11); // enters edit mode by itself
  EXPECT_EQ(Q.State(), TDataSetState::dsEdit);
  // Moving to another row posts the pending edit first, so a separate read sees the new value.
  Q.Next();
  EXPECT_EQ(Q.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Scalar("select n from t where id=1").toInt(), 11);
}

TEST_F(DataSetFixture, JoinedColumnsAreReadOnlyAndUpdateTableCanBeNamed) {
  Q.SQL = "select t.*, o.label, t.n * 2 as twice from t left join other o on o.t_id = t.id order by t.id";
  Q.Open();
  // label comes from the joined table and twice is an expression, so neither is marked writable.
  EXPECT_FALSE(Q.FieldDef(Q.FieldIndex("label")).Writable);
  EXPECT_FALSE(Q.FieldDef(Q.FieldIndex("twice")).Writable);
  Q.Edit();
  // Setting a read-only column raises nothing; its value is left out of the update, as the check
  // on other shows.
  Q.FieldByName("label").SetAsString("ignored");
  Q.FieldByName("n").SetValue(12);
  Q.Post();
  EXPECT_EQ(Scalar("select n from t where id=1").toInt(), 12);
  EXPECT_EQ(Scalar("select label from other where id=1").toString(), "L1");
}

TEST_F(DataSetFixture, BadValuesAreRefusedWithAChineseMessage) {
  Q.SQL = "select * from t order by id";
  Q.Open();
  // Each is refused: non-numeric text, not-a-number, infinity, a value beyond double range, and a
  // comma as the decimal separator.
  for (const char* bad : {"abc", "nan", "inf", "1e309", "1,5"}) {
    try {
      Q.FieldByName("amount").SetAsString(bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message.contains("不是有效的")) << e.Message.toStdString();
    }
  }
  // An integer column refuses a fractional value.
  EXPECT_THROW(Q.FieldByName("n").SetAsString("2.5"), EDatabaseError);
  Q.FieldByName("amount").SetAsString("");
  EXPECT_TRUE(Q.FieldByName("amount").IsNull()) << "an emptied number cell is NULL";
  // Surrounding spaces are trimmed before parsing.
  Q.FieldByName("amount").SetAsString(" 2.25 ");
  EXPECT_DOUBLE_EQ(Q.FieldByName("amount").AsFloat(), 2.25);
}

TEST_F(DataSetFixture, ObserversAreToldAndDetachedWhileControlsAreDisabled) {
  Observer o;
  Q.AddObserver(&o);
  Q.SQL = "select * from t order by id";
  Q.Open();
  // Open reports a layout change to observers first.
  EXPECT_EQ(o.Events.first(), TDataEvent::deLayoutChanged);
  o.Events.clear();
  int scrolls = 0;
  Q.AfterScroll = [&](TDataSet&) { ++scrolls; };
  // While controls are disabled, observers get no events; EnableControls then sends a single
  // layout change in place of the scroll and edit events.
  Q.DisableControls();
  Q.Next();
  Q.FieldByName("n").SetValue(5);
  Q.Post();
  EXPECT_TRUE(o.Events.isEmpty());
  Q.EnableControls();
  EXPECT_EQ(o.Events, QList<TDataEvent>({TDataEvent::deLayoutChanged}));
  EXPECT_EQ(scrolls, 1) << "the after-scroll handler runs even while controls are detached";
  Q.RemoveObserver(&o);
}

TEST_F(DataSetFixture, EngineErrorsReachTheCaller) {
  Q.SQL = "select * from missing_table";
  EXPECT_THROW(Q.Open(), EDatabaseError);
  Q.SQL = "insert into t (id) values (1)";
  try {
    Q.ExecSQL();
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    // The engine's own message is passed through, here the UNIQUE constraint failure for the
    // existing id 1.
    EXPECT_TRUE(e.Message.contains("UNIQUE")) << e.Message.toStdString();
  }
}

TEST_F(DataSetFixture, TransactionsCommitAndRollBack) {
  Conn.StartTransaction();
  EXPECT_TRUE(Conn.InTransaction());
  Conn.ExecSQL("delete from t");
  Conn.Rollback();
  EXPECT_FALSE(Conn.InTransaction());
  EXPECT_EQ(Scalar("select count(*) from t").toInt(), 3);
  Conn.StartTransaction();
  Conn.ExecSQL("delete from t where id=1");
  Conn.Commit();
  EXPECT_EQ(Scalar("select count(*) from t").toInt(), 2);
}

// A file of 4096 'x' bytes has no SQLite header, so Open throws and the connection stays closed.
TEST(Connection, OpeningAFileThatIsNoDatabaseFails) {
  QTemporaryDir dir;
  const QString file = dir.filePath("junk.db");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  TConnection c;
  EXPECT_THROW(c.Open(file), EDatabaseError);
  EXPECT_FALSE(c.Connected());
}
