/*
 * Checks prepareDemoHome, which turns a program folder into a demonstration site from a list of
 * collector hardware IDs and fills in missing settings. It also checks demoStationPositions, which
 * places station labels on the built-in site picture. Results are read back by loading the station
 * table and reading AppSetting.ini through the helper below, so the tests see what was written to
 * disk. Positions are in twips and are divided by 15 to give picture pixels before they are
 * compared with the picture size and its pours.
 */
#include "config/ini_file.h"
#include "config/station_table.h"
#include "storage/store_files.h"
#include "support/temp_home.h"
#include "ui/main/model/demo_home.h"
#include "ui/main/model/site_picture.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Reads one key from the folder's AppSetting.ini with no default value, so the tests compare
// exactly what prepareDemoHome left there.
QString setting(const TempHome& home, const char* section, const char* key)
{
    return ReadIniValue(home.context().appSettingsFile(), QString::fromUtf8(section),
                        QString::fromUtf8(key), std::nullopt);
}

} // namespace

TEST(DemoHome, EmptyFolderBecomesASiteWithOneEnabledStationPerCollector)
{
    TempHome home;
    // Six IDs give stations 1 to 6 in slot order, each carrying the ID at the same position in the
    // list.
    const std::vector<QString> ids = {"1001", "1002", "1003", "1004", "1005", "1006"};
    const DemoHomeResult result = prepareDemoHome(home.context(), ids);
    EXPECT_EQ(result.stationsAdded, 6);
    EXPECT_TRUE(result.intervalSet && result.alarmSet && result.mapSet);

    StationTable table;
    ASSERT_EQ(table.load(home.context()), StationTable::LoadOutcome::Loaded);
    ASSERT_EQ(table.count(), 6);
    // Positions go into a set, so a final size of 6 proves that no two stations share a place.
    QSet<QPair<int, int>> places;
    const QSize picture = builtInSitePictureSize();
    for (int slot = 1; slot <= 6; ++slot) {
        const StationRecord r = *table.record(slot);
        EXPECT_EQ(r.number(), slot);
        EXPECT_EQ(r.hardwareIdText(), ids[std::size_t(slot - 1)]);
        EXPECT_EQ(r.sensorFlags(), QStringLiteral("11111111"));
        EXPECT_TRUE(r.enabled());
        EXPECT_GE(r.left(), 0);
        EXPECT_GE(r.top(), 0);
        // Dividing twips by 15 gives the label's pixel position, which must fall inside the
        // built-in picture.
        EXPECT_LT(r.left() / 15, picture.width());
        EXPECT_LT(r.top() / 15, picture.height());
        places.insert({int(r.left()), int(r.top())});
    }
    EXPECT_EQ(places.size(), 6);
    // A fresh folder gets a one-minute interval, the alarm switched on and the built-in picture
    // selected.
    EXPECT_EQ(setting(home, "设置", "TimeDist"), QStringLiteral("1 分钟"));
    EXPECT_EQ(setting(home, "设置", "使用报警"), QStringLiteral("1"));
    EXPECT_EQ(setting(home, "设置", "map_use"), QStringLiteral("1"));
}

TEST(DemoHome, WhatIsAlreadySetIsLeftAlone)
{
    TempHome home;
    // Settings and a station table are written before the call. prepareDemoHome must leave all of
    // them as they are, even though it is given a non-empty ID list.
    home.writeFile("AppSetting.ini",
                   QByteArray("[设置]\r\nTimeDist=手动\r\n使用报警=0\r\nmap_use=0\r\n"));
    ensureStoreFiles(home.context());
    StationTable existing;
    // The existing record keeps its leading-zero ID and its disabled flag, and format must
    // reproduce the text exactly.
    existing.append(*StationRecord::parse("5;0777;300;300;;11000000;0"));
    ASSERT_TRUE(existing.save(home.context()));

    const DemoHomeResult result = prepareDemoHome(home.context(), {"1001", "1002"});
    EXPECT_EQ(result.stationsAdded, 0);
    EXPECT_FALSE(result.intervalSet || result.alarmSet || result.mapSet);
    StationTable table;
    table.load(home.context());
    ASSERT_EQ(table.count(), 1);
    EXPECT_EQ(table.record(1)->format(), QStringLiteral("5;0777;300;300;;11000000;0"));
    EXPECT_EQ(setting(home, "设置", "TimeDist"), QStringLiteral("手动"));
    EXPECT_EQ(setting(home, "设置", "使用报警"), QStringLiteral("0"));
    EXPECT_EQ(setting(home, "设置", "map_use"), QStringLiteral("0"));
}

TEST(DemoHome, ABusLargerThanTheStationNumbersFillsStations1To255)
{
    TempHome home;
    // 300 IDs exceed the highest station number, so only the first 255 are used. Station 255 takes
    // ID 2001 + 254 = 2255.
    std::vector<QString> ids;
    for (int i = 0; i < 300; ++i)
        ids.push_back(QString::number(2001 + i));
    EXPECT_EQ(prepareDemoHome(home.context(), ids).stationsAdded, 255);
    StationTable table;
    ASSERT_EQ(table.load(home.context()), StationTable::LoadOutcome::Loaded);
    ASSERT_EQ(table.count(), 255);
    EXPECT_EQ(table.record(255)->number(), 255);
    EXPECT_EQ(table.record(255)->hardwareIdText(), QStringLiteral("2255"));
}

TEST(DemoHome, StationsSpreadOverThePoursBeforeSharingOne)
{
    // With exactly as many stations as pours, station i must land inside pour i.
    const std::vector<QRect> pours = builtInSitePours();
    const auto positions = demoStationPositions(int(pours.size()));
    for (std::size_t i = 0; i < pours.size(); ++i) {
        const QPoint p(int(positions[i].first / 15), int(positions[i].second / 15));
        EXPECT_TRUE(pours[i].contains(p)) << i;
    }
    // Many stations: every label has a place of its own on the picture, and no
    // label covers another one (a "255#" label is about 40 x 20 pixels).
    const QRect picture(QPoint(0, 0), builtInSitePictureSize());
    const QSize label(44, 22);
    // For counts just past the pours and up to 255, each label must fit fully on the picture. The
    // 44 x 22 box gives a few pixels of margin over a 255# label.
    for (int count : {int(pours.size()) + 1, 40, 255}) {
        const auto many = demoStationPositions(count);
        ASSERT_EQ(int(many.size()), count);
        std::vector<QRect> labels;
        for (const auto& p : many) {
            const QRect r(QPoint(int(p.first / 15), int(p.second / 15)), label);
            EXPECT_TRUE(picture.contains(r)) << count;
            // Every new label is checked against all labels placed before it, so any overlapping
            // pair is reported with both corners.
            for (const QRect& other : labels)
                EXPECT_FALSE(r.intersects(other)) << count << ": " << r.x() << "," << r.y()
                                                  << " and " << other.x() << "," << other.y();
            labels.push_back(r);
        }
    }
}
