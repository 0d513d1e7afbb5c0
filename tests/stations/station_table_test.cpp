/*
 * Tests for StationTable, which loads station records from the 分站设置 table of the settings store
 * into numbered slots and saves them back. The fixture writes raw rows straight into that table
 * and reads them back in rowid order, so each test can check what a load kept and what it deleted,
 * and what a save wrote. slotTexts turns the table into one text per slot, so a single comparison
 * covers slot order, removed slots and record formatting. The tests cover a missing store,
 * malformed rows, gaps left by removed slots, text that needs quoting, and a save that the
 * database aborts halfway.
 */
#include "config/station_table.h"

#include "storage/database.h"
#include "storage/store_files.h"
#include "support/temp_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class StationTableTest : public ::testing::Test {
protected:
    // Every test starts from freshly created store files in its own temporary home, so the
    // settings table begins empty.
    void SetUp() override { ASSERT_TRUE(ensureStoreFiles(home.context()).ok()); }

    // Writes rows straight into 分站设置; nullptr writes a NULL setting.
    void writeRows(std::initializer_list<const char*> rows)
    {
        Database db = Database::open(home.context().settingsStoreFile());
        // One INSERT per row makes rowid order match the order given here, which storedRows reads
        // back.
        for (const char* r : rows)
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO 分站设置(setting) VALUES (?)"),
                                   {r ? QVariant(QString::fromUtf8(r)) : QVariant()}));
    }
    QStringList storedRows()
    {
        Database db = Database::open(home.context().settingsStoreFile());
        // Ordering by rowid returns rows in insertion order, so a comparison also checks the order
        // in which a save wrote them.
        Cursor c = db.query(QStringLiteral("SELECT setting FROM 分站设置 ORDER BY rowid"));
        QStringList rows;
        for (; !c.atEnd(); c.moveNext())
            rows << c.text(0);
        return rows;
    }
    QStringList slotTexts(const StationTable& table)
    {
        QStringList texts;
        // Slots are numbered from 1 to count(); a removed slot still counts and shows as "-".
        for (int slot = 1; slot <= table.count(); ++slot)
            texts << (table.isPresent(slot) ? table.record(slot)->format() : QStringLiteral("-"));
        return texts;
    }

    TempHome home;
    StationTable table;
};

TEST_F(StationTableTest, EmptyTableLoadsAsEmpty)
{
    EXPECT_EQ(table.load(home.context()), StationTable::LoadOutcome::Empty);
    EXPECT_EQ(table.count(), 0);
    EXPECT_FALSE(table.record(1));
    EXPECT_TRUE(table.presentSlots().empty());
}

TEST_F(StationTableTest, MissingFileFailsTheLoadAndTheSave)
{
    QFile::remove(home.context().settingsStoreFile());
    // Appended before the load, so the count() check shows that a failed load still clears what
    // the table held.
    table.append(StationRecord::newStation(1, 2));
    EXPECT_EQ(table.load(home.context()), StationTable::LoadOutcome::Failed);
    EXPECT_FALSE(table.lastError().isEmpty());
    EXPECT_EQ(table.count(), 0);
    table.append(StationRecord::newStation(1, 2));
    EXPECT_FALSE(table.save(home.context()));
    // The failing save does not create the missing file.
    EXPECT_FALSE(QFile::exists(home.context().settingsStoreFile()));
}

TEST_F(StationTableTest, RowsLoadInTableOrderAndMalformedRowsAreDeleted)
{
    // Only the three seven-field rows are kept; six fields, eight fields, NULL and the empty
    // string are malformed.
    writeRows({"1;101;100;200;;11111111;1", "9;9;9;9;9;9", "2;102;300;400;;11110000;0", nullptr, "",
               "3;103;0;0;;1;1;extra", "007;103;0;0;;11111111;1"});
    EXPECT_EQ(table.load(home.context()), StationTable::LoadOutcome::Loaded);
    EXPECT_EQ(slotTexts(table),
              (QStringList{"1;101;100;200;;11111111;1", "2;102;300;400;;11110000;0",
                           "007;103;0;0;;11111111;1"}));
    EXPECT_TRUE(table.record(1)->enabled());
    EXPECT_FALSE(table.record(2)->enabled());
    // The text keeps its leading zeros, but number() reads 007 as 7.
    EXPECT_EQ(table.record(3)->number(), 7);
    // Slots outside 1..count() give no record.
    EXPECT_FALSE(table.record(0));
    EXPECT_FALSE(table.record(4));
    // Loading also deletes the malformed rows from the store itself.
    EXPECT_EQ(storedRows(), (QStringList{"1;101;100;200;;11111111;1", "2;102;300;400;;11110000;0",
                                         "007;103;0;0;;11111111;1"}));
}

TEST_F(StationTableTest, OnlyMalformedRowsLeaveAnEmptyTableThatWasNotEmpty)
{
    writeRows({"1;2;3", nullptr});
    // The outcome is Loaded, not Empty, because rows were there; all of them were deleted, so the
    // next load finds an empty table.
    EXPECT_EQ(table.load(home.context()), StationTable::LoadOutcome::Loaded);
    EXPECT_EQ(table.count(), 0);
    EXPECT_TRUE(storedRows().isEmpty());
    EXPECT_EQ(table.load(home.context()), StationTable::LoadOutcome::Empty);
}

TEST_F(StationTableTest, SaveRewritesTheTableInSlotOrderAndDropsRemovedSlots)
{
    writeRows({"1;1;0;0;;11111111;1", "2;2;0;0;;11111111;1", "3;3;0;0;;11111111;1"});
    ASSERT_EQ(table.load(home.context()), StationTable::LoadOutcome::Loaded);
    table.setSelectedSlot(2);
    // Removing the selected slot clears the selection to 0; the slot stays as a gap, so count() is
    // still 3.
    table.removeSlot(2);
    EXPECT_EQ(table.selectedSlot(), 0);
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table.presentSlots(), (std::vector<int>{1, 3}));
    EXPECT_EQ(table.slotOfStation(3), 3);
    EXPECT_EQ(table.slotOfStation(2), 0);
    // New records go after the last slot with the gap counted, 3 + 1 = 4.
    const int added = table.append(StationRecord::newStation(50, 60));
    EXPECT_EQ(added, 4);
    ASSERT_TRUE(table.save(home.context()));

    StationTable again;
    ASSERT_EQ(again.load(home.context()), StationTable::LoadOutcome::Loaded);
    // Saving writes present slots only, so after the reload the gap is gone and the appended
    // station moves up to slot 3; newStation(50, 60) puts its arguments in the third and fourth
    // fields.
    EXPECT_EQ(slotTexts(again),
              (QStringList{"1;1;0;0;;11111111;1", "3;3;0;0;;11111111;1", "0;0;50;60;;0000000;0"}));
}

TEST_F(StationTableTest, RecordsWithQuotesAndChineseTextSurviveSaveAndLoad)
{
    // Quotes, a double dash and Chinese text in the free field must reach the store and come back
    // unchanged, leading zeros included.
    const QString text = QStringLiteral("5;0012;1500;300;3'月1日 \"早\" --;11111111;1");
    table.append(*StationRecord::parse(text));
    ASSERT_TRUE(table.save(home.context()));
    ASSERT_EQ(table.load(home.context()), StationTable::LoadOutcome::Loaded);
    EXPECT_EQ(slotTexts(table), QStringList{text});
}

TEST_F(StationTableTest, SetRecordReplacesOnlyExistingSlotsWithWholeRecords)
{
    table.append(StationRecord::newStation(0, 0));
    EXPECT_TRUE(table.setRecord(1, QStringLiteral("4;44;1;2;;11111111;1")));
    // Six fields are refused, and so are slot 2, which is beyond count(), and slot 0; failed calls
    // leave the slot as the first call set it.
    EXPECT_FALSE(table.setRecord(1, QStringLiteral("4;44;1;2;;11111111")));
    EXPECT_FALSE(table.setRecord(2, QStringLiteral("4;44;1;2;;11111111;1")));
    EXPECT_FALSE(table.setRecord(0, QStringLiteral("4;44;1;2;;11111111;1")));
    EXPECT_EQ(slotTexts(table), QStringList{"4;44;1;2;;11111111;1"});
}

TEST_F(StationTableTest, FailedSaveKeepsTheStoredStations)
{
    writeRows({"1;1;0;0;;11111111;1", "2;2;0;0;;11111111;1"});
    {
        // A table that refuses one record halfway through the save.
        Database db = Database::open(home.context().settingsStoreFile());
        // The trigger aborts any insert whose text starts with "9;", so the save fails after it
        // has begun writing rows.
        ASSERT_TRUE(db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 分站设置 "
                                              "WHEN new.setting LIKE '9;%' BEGIN "
                                              "SELECT RAISE(ABORT, 'refused'); END")));
    }
    ASSERT_EQ(table.load(home.context()), StationTable::LoadOutcome::Loaded);
    table.append(*StationRecord::parse(QStringLiteral("9;9;0;0;;11111111;1")));
    table.append(*StationRecord::parse(QStringLiteral("10;10;0;0;;11111111;1")));
    EXPECT_FALSE(table.save(home.context()));
    EXPECT_TRUE(table.lastError().contains(QStringLiteral("refused")));
    // The stored rows are those from before the save, in their order, although the save rewrites
    // the table.
    EXPECT_EQ(storedRows(), (QStringList{"1;1;0;0;;11111111;1", "2;2;0;0;;11111111;1"}));
}

} // namespace
