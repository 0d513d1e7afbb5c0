/*
 * Tests the Database wrapper: opening, bound parameters, error text, Cursor navigation, field
 * lookup, updatable cursors from openTable(), table listing, Transaction rollback and the val()
 * SQL function. The fixture creates table t with four rows, one with a NULL n. Each test opens its
 * own Database on that file. names() reads the name column through a separate connection, so edits
 * can be checked after the editing connection closes.
 */
#include "storage/database.h"

#include "support/temp_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database db = Database::openOrCreate(path());
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE t (name TEXT, n TEXT)")));
        // Rows are inserted as a, b, c, d, so rowid order is a b c d. The n values 3, 1, NULL, 2
        // give val(n) order c, b, d, a, with NULL first.
        const char* rows[][2] = {{"a", "3"}, {"b", "1"}, {"c", nullptr}, {"d", "2"}};
        // A null pointer becomes a null QVariant, so n is stored as SQL NULL.
        for (const auto& r : rows)
            ASSERT_TRUE(db.execute(
                QStringLiteral("INSERT INTO t VALUES (?, ?)"),
                {QString::fromUtf8(r[0]), r[1] ? QVariant(QString::fromUtf8(r[1])) : QVariant()}));
    }
    QString path() const { return home.path(QStringLiteral("db.mdb")); }
    // Opens a new connection on each call. The order defaults to insertion order.
    QStringList names(const QString& order = QStringLiteral("ORDER BY rowid"))
    {
        Database db = Database::open(path());
        QStringList result;
        Statement s = db.prepare(QStringLiteral("SELECT name FROM t ") + order);
        while (s.step() == Statement::Step::Row)
            result << s.text(0);
        return result;
    }

    TempHome home;
};

TEST_F(DatabaseTest, OpenFailsForMissingAndForeignFilesWithoutCreatingThem)
{
    const QString missing = home.path(QStringLiteral("missing.mdb"));
    Database none = Database::open(missing);
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.errorText().isEmpty());
    // open() does not create the file, unlike openOrCreate() in SetUp.
    EXPECT_FALSE(QFile::exists(missing));

    home.writeFile(QStringLiteral("text.mdb"), QByteArray(4096, 'x'));
    Database foreign = Database::open(home.path(QStringLiteral("text.mdb")));
    EXPECT_FALSE(foreign.isOpen());
    EXPECT_TRUE(foreign.errorText().contains(QStringLiteral("not a database")))
        << foreign.errorText().toStdString();
    // A failed open leaves a Database on which statements fail instead of acting.
    EXPECT_FALSE(foreign.execute(QStringLiteral("CREATE TABLE x (a)")));
}

TEST_F(DatabaseTest, BoundTextIsStoredUnchanged)
{
    // Quotes, a semicolon, an SQL comment and a non-ASCII character must pass through binding
    // intact rather than being read as SQL.
    const QString tricky = QStringLiteral("it's; \"quoted\" -- '); DROP TABLE t; 砼");
    {
        Database db = Database::open(path());
        // 5 is bound as an integer, but the TEXT column stores it as text.
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {tricky, 5}));
        EXPECT_EQ(db.changes(), 1);
    }
    Database db = Database::open(path());
    Cursor c = db.query(QStringLiteral("SELECT name, n FROM t WHERE name = ?"), {tricky});
    ASSERT_EQ(c.recordCount(), 1);
    EXPECT_EQ(c.text(0), tricky);
    // Field names are matched regardless of case.
    EXPECT_EQ(c.text(QStringLiteral("N")), QStringLiteral("5")); // TEXT column keeps text
}

TEST_F(DatabaseTest, FailingStatementReportsTheEngineMessage)
{
    Database db = Database::open(path());
    EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO nowhere VALUES (1)")));
    EXPECT_TRUE(db.errorText().contains(QStringLiteral("nowhere")));
    // A query that fails to prepare gives an invalid cursor with zero records that sits at end.
    Cursor c = db.query(QStringLiteral("SELECT * FROM nowhere"));
    EXPECT_FALSE(c.isValid());
    EXPECT_EQ(c.recordCount(), 0);
    EXPECT_TRUE(c.atEnd());
}

TEST_F(DatabaseTest, CursorMovesLikeARecordset)
{
    Database db = Database::open(path());
    Cursor c = db.query(QStringLiteral("SELECT name FROM t ORDER BY rowid"));
    ASSERT_TRUE(c.isValid());
    EXPECT_EQ(c.recordCount(), 4);

    enum Move { First, Last, Next, Previous };
    struct Step {
        Move move;
        const char* current; // nullptr: off the rows
        bool atStart;
        bool atEnd;
    };
    // Each step applies one move, then checks the flags and the current row. Moving past the last
    // row sets atEnd and reads NULL, and a second Next stays there. Previous from there returns to
    // the last row. Previous from the first row sets atStart, and Next then returns to the first
    // row.
    const Step steps[] = {
        {Next, "b", false, false},        {Last, "d", false, false},
        {Next, nullptr, false, true},     {Next, nullptr, false, true},
        {Previous, "d", false, false},    {First, "a", false, false},
        {Previous, nullptr, true, false}, {Next, "a", false, false},
    };
    EXPECT_EQ(c.text(0), QStringLiteral("a")); // positioned on the first row at open
    for (const Step& s : steps) {
        switch (s.move) {
        case First:
            c.moveFirst();
            break;
        case Last:
            c.moveLast();
            break;
        case Next:
            c.moveNext();
            break;
        case Previous:
            c.movePrevious();
            break;
        }
        EXPECT_EQ(c.atStart(), s.atStart) << s.move;
        EXPECT_EQ(c.atEnd(), s.atEnd) << s.move;
        if (s.current)
            EXPECT_EQ(c.text(0), QString::fromUtf8(s.current));
        else
            EXPECT_TRUE(c.value(0).isNull());
    }

    // An empty result is valid and is at start and at end at once.
    Cursor empty = db.query(QStringLiteral("SELECT name FROM t WHERE 0"));
    EXPECT_TRUE(empty.isValid());
    EXPECT_TRUE(empty.atEnd());
    EXPECT_TRUE(empty.atStart());
}

TEST_F(DatabaseTest, FieldsByPositionOrNameAndNulls)
{
    Database db = Database::open(path());
    Cursor c = db.query(QStringLiteral("SELECT name, n FROM [t] WHERE name = 'c'"));
    ASSERT_EQ(c.recordCount(), 1);
    EXPECT_EQ(c.fieldCount(), 2);
    EXPECT_EQ(c.fieldName(1), QStringLiteral("n"));
    // fieldIndex ignores case and accepts a name in square brackets. An unknown name gives -1, and
    // reading it by name gives NULL.
    EXPECT_EQ(c.fieldIndex(QStringLiteral("NAME")), 0);
    EXPECT_EQ(c.fieldIndex(QStringLiteral("[n]")), 1);
    EXPECT_EQ(c.fieldIndex(QStringLiteral("other")), -1);
    EXPECT_TRUE(c.isNull(QStringLiteral("n")));
    // A NULL field reads as an empty QString through text().
    EXPECT_EQ(c.text(1), QString());
    EXPECT_FALSE(c.isNull(0));
    EXPECT_TRUE(c.value(QStringLiteral("other")).isNull());
}

TEST_F(DatabaseTest, UpdatableCursorEditsAndDeletesTheCurrentRow)
{
    {
        Database db = Database::open(path());
        // openTable() takes a table name, brackets allowed, plus a clause appended after it. The
        // cursor it returns is updatable.
        Cursor c = db.openTable(QStringLiteral("[t]"), QStringLiteral("ORDER BY val(n)"));
        ASSERT_TRUE(c.isUpdatable());
        ASSERT_EQ(c.recordCount(), 4);
        EXPECT_EQ(c.text(QStringLiteral("name")), QStringLiteral("c")); // null sorts first
        // Deleting the current row shrinks recordCount and moves the cursor to the next row.
        EXPECT_TRUE(c.deleteCurrent());
        EXPECT_EQ(c.recordCount(), 3);
        EXPECT_EQ(c.text(QStringLiteral("name")), QStringLiteral("b")); // the following row
        EXPECT_TRUE(c.setValue(QStringLiteral("n"), QStringLiteral("10")));
        EXPECT_TRUE(c.setValue(0, QStringLiteral("B")));
        EXPECT_EQ(c.text(0), QStringLiteral("B")); // the edit shows before update
        EXPECT_TRUE(c.update());
        c.moveNext();
        // setValue succeeds, but the move discards the pending edit, so d keeps its name.
        EXPECT_TRUE(c.setValue(0, QStringLiteral("dropped"))); // a move drops it
        c.moveLast();
        EXPECT_TRUE(c.deleteCurrent());
        EXPECT_TRUE(c.atEnd());
        // After the last row is deleted the cursor is at end, where delete fails. An unknown
        // column name cannot be set.
        EXPECT_FALSE(c.deleteCurrent());
        EXPECT_FALSE(c.setValue(QStringLiteral("nonexistent"), 1));
    }
    // Read through a fresh connection: c and a are gone, b became B with n 10, and d is unchanged.
    EXPECT_EQ(names(QStringLiteral("ORDER BY val(n)")),
              (QStringList{QStringLiteral("d"), QStringLiteral("B")}));
    Database db = Database::open(path());
    Cursor c = db.query(QStringLiteral("SELECT n FROM t WHERE name = 'B'"));
    EXPECT_EQ(c.text(0), QStringLiteral("10"));
}

TEST_F(DatabaseTest, QueryCursorIsReadOnly)
{
    Database db = Database::open(path());
    Cursor c = db.query(QStringLiteral("SELECT * FROM t"));
    // query() cursors reject edits and deletes, and the row count stays 4.
    EXPECT_FALSE(c.isUpdatable());
    EXPECT_FALSE(c.setValue(0, QStringLiteral("x")));
    EXPECT_FALSE(c.deleteCurrent());
    EXPECT_EQ(c.recordCount(), 4);
}

TEST_F(DatabaseTest, TableNamesSkipTheEngineTables)
{
    Database db = Database::open(path());
    // tableNames() lists tables in creation order. It leaves out MSysObjects, the sqlite_sequence
    // that AUTOINCREMENT creates, and indexes.
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE MSysObjects (a)")));
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE \"测量数据\" (a)")));
    ASSERT_TRUE(
        db.execute(QStringLiteral("CREATE TABLE k (id INTEGER PRIMARY KEY AUTOINCREMENT)")));
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE INDEX i ON t(n)")));
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("t"), QStringLiteral("测量数据"),
                                            QStringLiteral("k")})); // no sqlite_sequence
    // hasTable accepts a bracketed name.
    EXPECT_TRUE(db.hasTable(QStringLiteral("[测量数据]")));
    EXPECT_FALSE(db.hasTable(QStringLiteral("MSysObjects")));
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        Database db = Database::open(path());
        Transaction tx(db);
        ASSERT_TRUE(tx.isActive());
        // The transaction is destroyed without commit, so the delete is rolled back.
        db.execute(QStringLiteral("DELETE FROM t"));
    }
    EXPECT_EQ(names().size(), 4);
    {
        Database db = Database::open(path());
        Transaction tx(db);
        db.execute(QStringLiteral("DELETE FROM t WHERE name = 'a'"));
        EXPECT_TRUE(tx.commit());
    }
    EXPECT_EQ(names().size(), 3);
}

TEST(SqlVal, LeadingNumberOfTextNullStaysNull)
{
    TempHome home;
    Database db = Database::openOrCreate(home.path(QStringLiteral("v.mdb")));
    struct Case {
        QVariant input;
        QVariant expected;
    };
    // val() takes the leading number of a text and skips leading spaces. It gives 0 when no number
    // leads, passes numbers through, keeps NULL as NULL, and converts a MyId-shaped text exactly.
    const Case cases[] = {
        {QStringLiteral("007"), 7.0},
        {QStringLiteral("23.5abc"), 23.5},
        {QStringLiteral("E1"), 0.0},
        {QStringLiteral(""), 0.0},
        {QStringLiteral(" -4"), -4.0},
        {QStringLiteral("20240315083005"), 20240315083005.0},
        {QStringLiteral("砼12"), 0.0},
        {12, 12.0},
        {2.5, 2.5},
        {QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        Cursor r = db.query(QStringLiteral("SELECT val(?)"), {c.input});
        ASSERT_EQ(r.recordCount(), 1);
        if (c.expected.isNull())
            EXPECT_TRUE(r.value(0).isNull());
        else
            EXPECT_DOUBLE_EQ(r.value(0).toDouble(), c.expected.toDouble())
                << c.input.toString().toStdString();
    }
    // Numeric text sorts by value, not by characters.
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE s (x TEXT)")));
    for (const char* x : {"10", "9", "100", "09.5"})
        db.execute(QStringLiteral("INSERT INTO s VALUES (?)"), {QString::fromUtf8(x)});
    Cursor sorted = db.query(QStringLiteral("SELECT x FROM s ORDER BY val(x)"));
    QStringList order;
    for (; !sorted.atEnd(); sorted.moveNext())
        order << sorted.text(0);
    // As text the order would be 09.5, 10, 100, 9; by val() it is 9, 9.5, 10, 100.
    EXPECT_EQ(order, (QStringList{"9", "09.5", "10", "100"}));
}

} // namespace
