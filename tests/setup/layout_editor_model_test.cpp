/*
 * Exercises the station layout editor model against a real station table saved in a temporary
 * ProgramFolder. The editor loads the table, the chosen mode decides what clicks, hovers and drags
 * do, and save writes the edited table back, which tests reload to check. Added labels are
 * numbered after the existing ones. A label only becomes a station once it was clicked and given a
 * record.
 */
#include "config/station_table.h"
#include "setup/layout_editor_model.h"
#include "setup/setup_texts.h"
#include "storage/store_files.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

// A ProgramFolder holding three stations, and the editor opened on it.
struct ThreeStations {
    TempHome home;
    LayoutEditorModel model{3};

    ThreeStations()
    {
        ensureStoreFiles(home.context());
        StationTable table;
        // Records are semicolon lists: number, hardware ID, left, top, an empty field, sensor
        // flags, and the enabled flag; station 3 is disabled.
        table.append(*StationRecord::parse(QStringLiteral("1;0011;300;450;;11111111;1")));
        table.append(*StationRecord::parse(QStringLiteral("2;0012;1500;450;;11110000;1")));
        table.append(*StationRecord::parse(QStringLiteral("3;0013;3000;900;;11111111;0")));
        EXPECT_TRUE(table.save(home.context()));
        // The editor loads the table as read back from the folder, not the in-memory copy, so it
        // sees exactly what was saved.
        model.load(reloaded());
    }

    // Reads the saved table from the folder, so a test checks what save actually wrote.
    StationTable reloaded() const
    {
        StationTable table;
        table.load(home.context());
        return table;
    }

    // "增设监控点", the label placed and clicked; the station dialog gives it
    // its number and collector.
    int addStation(double left, double top, const QString& number, const QString& id)
    {
        // Choosing AddStation gives a pending label and its index. The pointer position places it,
        // and clicking it opens the new-station parameters.
        const int label = model.chooseMode(LayoutEditorModel::AddStation);
        model.pointerOverMap(left, top);
        EXPECT_EQ(model.click(label), LayoutEditorModel::ClickAction::NewStationParameters);
        // The record the click created is copied, given its number, ID and enabled flag, and
        // stored back, as the station dialog would.
        StationRecord r = *model.slotRecord(label);
        r.setField(StationRecord::Number, number);
        r.setField(StationRecord::HardwareId, id);
        r.setField(StationRecord::Enabled, QStringLiteral("1"));
        model.setSlotRecord(label, r);
        return label;
    }
};

// Formats the record of each present slot in slot order, so a whole table compares as one list.
QStringList records(const StationTable& table)
{
    QStringList list;
    for (int slot : table.presentSlots())
        list << table.record(slot)->format();
    return list;
}

} // namespace

TEST(LayoutEditorModel, NewStationsAfterThreeAreProposedAsFourAndFive)
{
    ThreeStations site;
    const int first = site.model.chooseMode(LayoutEditorModel::AddStation);
    EXPECT_EQ(first, 5); // the first added label skips one number
    EXPECT_TRUE(site.model.pending());
    site.model.pointerOverMap(4500, 600);
    ASSERT_EQ(site.model.click(first), LayoutEditorModel::ClickAction::NewStationParameters);
    EXPECT_FALSE(site.model.pending());
    EXPECT_EQ(site.model.theOcx_Index(), first);
    // The proposed number is one past the highest existing station: 3 + 1 = 4. The next added
    // label gets 5.
    EXPECT_EQ(site.model.presetNumber(), 4);
    // The new record: number 0, ID 0, its place, flags "0000000", not enabled.
    EXPECT_EQ(site.model.label(first).record, QStringLiteral("0;0;4500;600;;0000000;0"));

    // Label indices keep counting without a further gap: 5, then 6.
    const int second = site.model.chooseMode(LayoutEditorModel::AddStation);
    EXPECT_EQ(second, 6);
    site.model.click(second);
    EXPECT_EQ(site.model.presetNumber(), 5);
}

TEST(LayoutEditorModel, ClicksInEachMode)
{
    ThreeStations site;
    using A = LayoutEditorModel::ClickAction;
    // Mode 0 without a pending label, and mode 1: nothing.
    EXPECT_EQ(site.model.click(2), A::None);
    // Clicks only matter in the parameters and delete modes and on a pending new label.
    site.model.chooseMode(LayoutEditorModel::MoveStations);
    EXPECT_EQ(site.model.click(2), A::None);
    site.model.chooseMode(LayoutEditorModel::StationParameters);
    EXPECT_EQ(site.model.click(2), A::StationParameters);
    EXPECT_EQ(site.model.theOcx_Index(), 2);
    site.model.chooseMode(LayoutEditorModel::DeleteStation);
    EXPECT_EQ(site.model.click(3), A::AskDelete);
    EXPECT_EQ(site.model.click(9), A::None); // no such label
    // Mode 0 with a pending label: only that click opens the dialog for a new station.
    const int added = site.model.chooseMode(LayoutEditorModel::AddStation);
    EXPECT_EQ(site.model.click(added), A::NewStationParameters);
    // The first click ends the pending state, so clicking the same label again does nothing.
    EXPECT_EQ(site.model.click(added), A::None);
}

TEST(LayoutEditorModel, HintsFollowTheModeAndTheHoveredStation)
{
    ThreeStations site;
    site.model.chooseMode(LayoutEditorModel::MoveStations);
    // Each mode gives the labels its own hint, and only MoveStations makes them draggable.
    EXPECT_EQ(site.model.label(1).hint, setup_texts::dragHint());
    EXPECT_TRUE(site.model.label(1).draggable);
    site.model.chooseMode(LayoutEditorModel::StationParameters);
    EXPECT_EQ(site.model.label(1).hint, setup_texts::parametersHint());
    EXPECT_FALSE(site.model.label(1).draggable);
    site.model.chooseMode(LayoutEditorModel::DeleteStation);
    EXPECT_EQ(site.model.label(3).hint, setup_texts::deleteHint());
    // Hovering in delete mode shows the hovered label's station number and hardware ID; the other
    // labels keep the mode hint.
    site.model.hoverLabel(2);
    EXPECT_EQ(site.model.label(2).hint, QStringLiteral("2#站点 硬件ID=0012"));
    EXPECT_EQ(site.model.label(3).hint, setup_texts::deleteHint());
    // A label never clicked has no record: its hint stays.
    const int added = site.model.chooseMode(LayoutEditorModel::AddStation);
    site.model.hoverLabel(added);
    // An added label that was never clicked has no record, so hovering leaves its hint empty and
    // its caption is a question mark.
    EXPECT_EQ(site.model.label(added).hint, QString());
    EXPECT_EQ(site.model.caption(added), QStringLiteral("?"));
}

TEST(LayoutEditorModel, DraggingMovesOnlyInMoveModeAndIsSaved)
{
    ThreeStations site;
    // Drags in every mode but MoveStations are refused and leave the label at its loaded left
    // position of 1500.
    for (auto mode : {LayoutEditorModel::AddStation, LayoutEditorModel::StationParameters,
                      LayoutEditorModel::DeleteStation}) {
        site.model.chooseMode(mode);
        EXPECT_FALSE(site.model.dragTo(2, 6000, 7500)) << mode;
        EXPECT_EQ(site.model.label(2).left, 1500) << mode;
    }
    site.model.chooseMode(LayoutEditorModel::MoveStations);
    // The position is kept exactly, 7515 unrounded, and only station 2's place changes in the
    // saved table.
    ASSERT_TRUE(site.model.dragTo(2, 6000, 7515));
    ASSERT_TRUE(site.model.save(site.home.context()));
    const StationTable table = site.reloaded();
    EXPECT_EQ(records(table), (QStringList{QStringLiteral("1;0011;300;450;;11111111;1"),
                                           QStringLiteral("2;0012;6000;7515;;11110000;1"),
                                           QStringLiteral("3;0013;3000;900;;11111111;0")}));
}

TEST(LayoutEditorModel, ALabelNeverClickedIsNotSaved)
{
    ThreeStations site;
    // This label is placed but never clicked, so it stays incomplete and is left out of the save.
    // Only the station made through addStation is written, as the fourth.
    const int placed = site.model.chooseMode(LayoutEditorModel::AddStation);
    EXPECT_TRUE(site.model.pointerOverMap(6000, 6000));
    site.addStation(9000, 300, QStringLiteral("4"), QStringLiteral("0014"));
    EXPECT_FALSE(site.model.complete(placed));
    ASSERT_TRUE(site.model.save(site.home.context()));
    const StationTable table = site.reloaded();
    ASSERT_EQ(table.count(), 4);
    // The new station keeps the flags 0000000 set at click time, since addStation changed only the
    // number, ID and enabled flag.
    EXPECT_EQ(table.record(4)->format(), QStringLiteral("4;0014;9000;300;;0000000;1"));
}

TEST(LayoutEditorModel, DeletedStationIsGoneAndTheOthersMoveUp)
{
    ThreeStations site;
    site.model.chooseMode(LayoutEditorModel::DeleteStation);
    // Label 2 is gone outright, so the only station other than 1 is 3.
    site.model.remove(2);
    EXPECT_FALSE(site.model.isLabel(2));
    EXPECT_EQ(site.model.otherStationNumbers(1), std::vector<int>{3});
    ASSERT_TRUE(site.model.save(site.home.context()));
    const StationTable table = site.reloaded();
    EXPECT_EQ(records(table), (QStringList{QStringLiteral("1;0011;300;450;;11111111;1"),
                                           QStringLiteral("3;0013;3000;900;;11111111;0")}));
    // After saving, station 3 sits in slot 2: slots close up rather than keep a hole.
    EXPECT_EQ(table.slotOfStation(3), 2);
}

TEST(LayoutEditorModel, EmptyTableOpensAnEmptyEditorThatCanAddStations)
{
    TempHome home;
    ensureStoreFiles(home.context());
    StationTable empty;
    ASSERT_EQ(empty.load(home.context()), StationTable::LoadOutcome::Empty);
    LayoutEditorModel model;
    model.load(empty);
    EXPECT_TRUE(model.presentLabels().empty());
    const int label = model.chooseMode(LayoutEditorModel::AddStation);
    // With no stations, the first added label is 2 and the proposed number is 1.
    EXPECT_EQ(label, 2);
    model.click(label);
    EXPECT_EQ(model.presetNumber(), 1);
}
