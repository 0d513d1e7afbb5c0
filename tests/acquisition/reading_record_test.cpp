/*
 * Tests the pure functions that turn a decoded reading into text, all checked against fixed case
 * tables. temperatureAlarmText builds the temperature-difference alarm line, storedForms gives the
 * values as stored, and publishedRecord gives the '|'-separated published record.
 * PatrolInterval::fromCaption parses an interval caption into seconds, along with its panel and
 * countdown texts.
 */
#include "acquisition/patrol_interval.h"
#include "acquisition/reading_record.h"

#include <gtest/gtest.h>

namespace {

// threshold is in whole degrees; expected is the complete alarm text, or "" when there should be
// no alarm.
struct AlarmCase {
    const char* name;
    Reading reading;
    int threshold;
    const char* expected; // UTF-8
};

TEST(ReadingRecord, TemperatureDifferenceAlarm)
{
    const QString off = "------";
    // The warmest and coolest usable values are compared, and the warmest sensor is named first.
    // On ties the later sensor wins: in the first case 35 at 4# against 20 at 1# and 7# gives
    // "4#和7#", with 15 > 12. "------", "---", "E1" and texts containing 'e' take no part, and an
    // empty text counts as 0. Fewer than two usable values give no alarm. The difference is
    // rounded half to even, then must exceed the threshold strictly: 25.5 → 26 > 25 alarms, 24.5 →
    // 24 does not exceed 24, and exactly 25 does not exceed 25.
    const AlarmCase cases[] = {
        {"ties go to the later sensor",
         {"20", "22", off, "35", "E1", "21", "20", "24"},
         12,
         "4#和7#传感器温差=15>12℃\r\n"},
        {"warmest tie goes to the later sensor",
         {"35", "22", "35", "20", "20", "21", "22", "24"},
         10,
         "3#和5#传感器温差=15>10℃\r\n"},
        {"all sensors off", {off, off, off, off, off, off, off, off}, 0, ""},
        {"one usable value", {"40", off, off, off, off, off, off, off}, 0, ""},
        {"seven faults", {"E1", "E1", "E1", "40", "E1", "---", "E1", "E1"}, 25, ""},
        {"six faults alarm",
         {"E1", "E1", "10", "40", "E1", "---", "E1", "E1"},
         25,
         "4#和3#传感器温差=30>25℃\r\n"},
        {"half rounds up to even",
         {"45.5", "20", off, off, off, off, off, off},
         25,
         "1#和2#传感器温差=26>25℃\r\n"},
        {"half rounds down to even", {"44.5", "20", off, off, off, off, off, off}, 24, ""},
        {"difference equal to the threshold", {"45", "20", off, off, off, off, off, off}, 25, ""},
        {"empty values read as 0",
         {"", "30", off, off, off, off, off, off},
         25,
         "2#和1#传感器温差=30>25℃\r\n"},
        {"texts with an e take no part",
         {"1e2", "30", "0", off, off, off, off, off},
         25,
         "2#和3#传感器温差=30>25℃\r\n"},
        {"negative values",
         {"-05.40", "023.45", off, off, off, off, off, off},
         25,
         "2#和1#传感器温差=29>25℃\r\n"},
        {"single precision difference",
         {"30.3", "4.8", off, off, off, off, off, off},
         25,
         "1#和2#传感器温差=26>25℃\r\n"},
    };
    // The cases share no state; each is one call.
    for (const AlarmCase& c : cases)
        EXPECT_EQ(temperatureAlarmText(c.reading, c.threshold), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(ReadingRecord, StoredFormsTurnBlankMarksInto202)
{
    // In these cases every text with a run of dashes becomes "202", while single minus signs, E1
    // and the empty text stay as they are.
    const Reading reading{"------", "---", "-024.50", "E1", "", "23.5", "-5.5", "a--b"};
    const Reading expected{"202", "202", "-024.50", "E1", "", "23.5", "-5.5", "202"};
    EXPECT_EQ(storedForms(reading), expected);
}

TEST(ReadingRecord, PublishedRecord)
{
    const QDateTime t(QDate(2026, 3, 2), QTime(8, 5, 9));
    const Reading stored{"23.5", "202", "E1", "", "-024.50", "1", "2", "3"};
    // The fields are "1", the timestamp as yyyyMMddHHmmss, the date, the time, the collector id,
    // the station number, and the eight stored values: 14 fields, with an empty value leaving an
    // empty field.
    const QString record = publishedRecord(t, "0222", "7", stored);
    EXPECT_EQ(record, "1|20260302080509|2026-03-02|08:05:09|0222|7|23.5|202|E1||-024.50|1|2|3");
    EXPECT_EQ(record.split('|').size(), 14);
}

TEST(PatrolIntervalCaption, IntervalPanelAndCountdownTexts)
{
    // countdownAfterOne is the countdown text one second after the interval starts, so it reads
    // seconds - 1.
    const struct {
        const char* caption;
        bool manual;
        double seconds;
        const char* panel;
        const char* countdownAfterOne;
    } cases[] = {
        {"30 分钟", false, 1800, "巡检间隔:1800秒。", "离下次自动巡检还有：1799秒"},
        {"手动", true, 0, "巡检间隔:手动模式", "巡检:手动模式"},
        {"10 秒", false, 10, "巡检间隔:10秒，该值被用于试验构件控制器。",
         "离下次自动巡检还有：9秒"},
        {"90秒分钟", false, 90, "巡检间隔:90秒，该值被用于试验构件控制器。",
         "离下次自动巡检还有：89秒"},
        {"", false, 0, "巡检间隔:0秒", "离下次自动巡检还有：-1秒"},
        {"5 hours", false, 0, "巡检间隔:0秒", "离下次自动巡检还有：-1秒"},
        {"1.5 分钟", false, 90, "巡检间隔:90秒。", "离下次自动巡检还有：89秒"},
    };
    for (const auto& c : cases) {
        const PatrolInterval interval = PatrolInterval::fromCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(interval.manual(), c.manual) << c.caption;
        EXPECT_EQ(interval.seconds, c.seconds) << c.caption;
        EXPECT_EQ(interval.panelText(), QString::fromUtf8(c.panel)) << c.caption;
        EXPECT_EQ(interval.countdownText(1), QString::fromUtf8(c.countdownAfterOne)) << c.caption;
    }
}

} // namespace
