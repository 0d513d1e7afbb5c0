/*
 * Checks StationRecord, a station held as seven semicolon-separated text fields. It covers parsing
 * and formatting back, the typed readers of the numeric and sensor-flag fields, the defaults of a
 * new station, and how an edited field keeps the separator out.
 */
#include "config/station_record.h"

#include <gtest/gtest.h>

namespace {

TEST(StationRecord, ParsesSevenFieldsAndFormatsThemBackUnchanged)
{
    const QString text = QStringLiteral("007;12;1500;300.5;2024-03-01 08:00;11010000;1");
    const auto record = StationRecord::parse(text);
    ASSERT_TRUE(record);
    // The raw texts are kept, so formatting reproduces the input exactly, while number() reads 007
    // as 7 and hardwareIdText pads 12 to four digits.
    EXPECT_EQ(record->format(), text);
    EXPECT_EQ(record->number(), 7);
    EXPECT_EQ(record->hardwareId(), 12);
    EXPECT_EQ(record->hardwareIdText(), QStringLiteral("0012"));
    EXPECT_DOUBLE_EQ(record->left(), 1500);
    EXPECT_DOUBLE_EQ(record->top(), 300.5);
    EXPECT_EQ(record->pourTime(), QStringLiteral("2024-03-01 08:00"));
    EXPECT_EQ(record->field(StationRecord::Number), QStringLiteral("007"));
    EXPECT_TRUE(record->enabled());
}

TEST(StationRecord, AnyOtherNumberOfFieldsIsNotAStation)
{
    for (const char* text : {"", "1;2;3;4;5;11111111", "1;2;3;4;5;11111111;1;x", ";;;;;;;",
                             "1;2;3;4;5;6", "no separators"})
        EXPECT_FALSE(StationRecord::parse(QString::fromUtf8(text))) << text;
    // Six separators with nothing between them still make exactly seven fields, so the text
    // parses.
    EXPECT_TRUE(StationRecord::parse(QStringLiteral(";;;;;;")));
}

TEST(StationRecord, NumericFieldsReadTheirLeadingNumber)
{
    struct Case {
        const char* text;
        int number;
        const char* hardwareIdText;
        bool enabled;
    };
    // The leading number is read past leading spaces, trailing text is ignored, and text with no
    // number reads 0. enabled is true for 1, 2 and 0.5, and false for 0, empty and abc.
    const Case cases[] = {
        {"1;0;0;0;;00000000;1", 1, "0000", true},
        {"2;9999;0;0;;00000000;0", 2, "9999", false},
        {"12abc;12abc;0;0;;00000000;2", 12, "0012", true},
        {" 3;7;0;0;;00000000; 1", 3, "0007", true},
        {"x;;0;0;;00000000;", 0, "0000", false},
        {"4;5;0;0;;00000000;abc", 4, "0005", false},
        {"5;6;0;0;;00000000;0.5", 5, "0006", true},
    };
    for (const Case& c : cases) {
        const auto record = StationRecord::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(record) << c.text;
        EXPECT_EQ(record->number(), c.number) << c.text;
        EXPECT_EQ(record->hardwareIdText(), QString::fromUtf8(c.hardwareIdText)) << c.text;
        EXPECT_EQ(record->enabled(), c.enabled) << c.text;
    }
}

TEST(StationRecord, ShortSensorFlagsReadMissingPositionsAsOff)
{
    const auto record = StationRecord::parse(QStringLiteral("1;1;0;0;;101;1"));
    ASSERT_TRUE(record);
    const bool expected[] = {true, false, true, false, false, false, false, false};
    for (int k = 0; k < StationRecord::kSensorCount; ++k)
        EXPECT_EQ(record->sensorInUse(k), expected[k]) << k;
    // The out-of-range indexes -1 and 8 read as off.
    EXPECT_FALSE(record->sensorInUse(-1));
    EXPECT_FALSE(record->sensorInUse(8));
}

TEST(StationRecord, NewStationHasTheDefaultFieldsAtItsPlace)
{
    // A new station gets number and hardware id 0, an empty pour time, seven zero flags and
    // enabled 0, with its position in the third and fourth fields.
    EXPECT_EQ(StationRecord::newStation(1234.5, 300).format(),
              QStringLiteral("0;0;1234.5;300;;0000000;0"));
    // Positions are kept as single-precision texts.
    EXPECT_EQ(StationRecord::newStation(0.1, 2.0 / 3).format(),
              QStringLiteral("0;0;0.1;0.6666667;;0000000;0"));
}

TEST(StationRecord, EditedFieldsCannotSplitTheRecord)
{
    StationRecord record = StationRecord::newStation(10, 20);
    // setField replaces the ASCII semicolon with the full-width one, so the record still formats
    // to seven fields and reparses equal to the edited record.
    record.setField(StationRecord::PourTime, QStringLiteral("3月1日;上午"));
    record.setField(StationRecord::Number, QStringLiteral("5"));
    const auto again = StationRecord::parse(record.format());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, record);
    EXPECT_EQ(again->number(), 5);
    EXPECT_EQ(again->pourTime(), QStringLiteral("3月1日；上午"));
}

} // namespace
