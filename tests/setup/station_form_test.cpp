/*
 * Tests StationForm, the editable view of one station record, along with the free helpers used by
 * the station dialog. Record text goes through StationRecord::parse into StationForm::fromRecord,
 * is edited through the form's fields and buttons, and comes back out through toRecord and format.
 * A record holds seven ';'-separated fields: number, hardware ID, two numbers, pour time, sensor
 * flags and enabled. stationFormProblem checks the number and ID against the numbers of the other
 * stations. The digit, key and choice-list helpers need no form.
 */
#include "setup/setup_texts.h"
#include "setup/station_form.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the parse result without checking it, so every text passed here must be a
// well-formed record.
StationRecord record(const char* text)
{
    return *StationRecord::parse(QString::fromUtf8(text));
}

} // namespace

TEST(StationForm, FieldsFromARecord)
{
    struct Case {
        const char* record;
        const char* number;
        const char* id;
        const char* flags; // the eight boxes after opening
        bool enabled;
    };
    // A number or ID of 0 reads back as empty text. Flags are padded with '0' to eight boxes, so
    // "1111111" becomes "11111110". The last field "1" sets enabled.
    const Case cases[] = {
        // A new station of the layout editor: number and ID show empty.
        {"0;0;300;450;;0000000;0", "", "", "00000000", false},
        // Seven flags: the eighth box is cleared.
        {"5;0012;300;450;2026-03-01;1111111;1", "5", "0012", "11111110", true},
        {"12;34;0;0;;10100001;1", "12", "34", "10100001", true},
        // Flags that are not '1' read as off.
        {"7;7;0;0;;1x1;0", "7", "7", "10100000", false},
    };
    // Each expectation streams the record text, so a failure names the case it came from.
    for (const Case& c : cases) {
        const StationForm form = StationForm::fromRecord(record(c.record));
        EXPECT_EQ(form.number, QString::fromUtf8(c.number)) << c.record;
        EXPECT_EQ(form.hardwareId, QString::fromUtf8(c.id)) << c.record;
        EXPECT_EQ(form.sensorFlagText(), QString::fromUtf8(c.flags)) << c.record;
        EXPECT_EQ(form.enabled, c.enabled) << c.record;
    }
}

TEST(StationForm, RecordBuiltFromTheFieldsIsSevenTrimmedFieldsWithEightFlags)
{
    // The form starts from a parsed record, so only the three edited fields differ from it in the
    // built record.
    StationForm form = StationForm::fromRecord(record("5;0012;300;450;;1111111;1"));
    form.number = QStringLiteral(" 6 ");
    form.hardwareId = QStringLiteral("0013 ");
    form.pourTime = QStringLiteral(" 2026-03-01 08:00;B区 ");
    // toRecord trims each text field and turns the typed ';' into a full-width semicolon, so the
    // record still has seven fields. The seven flags read in come back out as eight.
    const StationRecord built = form.toRecord();
    // The ';' typed into the pour time does not split the record.
    EXPECT_EQ(built.format(), QStringLiteral("6;0013;300;450;2026-03-01 08:00；B区;11111110;1"));
    // The formatted text must parse again, which shows the round trip through format and parse
    // holds.
    ASSERT_TRUE(StationRecord::parse(built.format()).has_value());
}

TEST(StationForm, SensorButtons)
{
    StationForm form = StationForm::fromRecord(record("1;1;0;0;;10100000;1"));
    // Inverting flips all eight boxes, padding included: "10100000" becomes "01011111".
    form.invertSensors();
    EXPECT_EQ(form.sensorFlagText(), QStringLiteral("01011111"));
    form.setAllSensors(true);
    EXPECT_EQ(form.sensorFlagText(), QStringLiteral("11111111"));
    form.setAllSensors(false);
    EXPECT_EQ(form.sensorFlagText(), QStringLiteral("00000000"));

    // inheritFrom copies the flags, padded to eight, and the enabled state from the given record.
    // It leaves the number untouched, which is why "1" is still there afterwards.
    form.inheritFrom(record("2;2;0;0;;1100110;1"));
    EXPECT_EQ(form.sensorFlagText(), QStringLiteral("11001100"));
    EXPECT_TRUE(form.enabled);
    // No previous station: nothing changes.
    form.inheritFrom(std::nullopt);
    EXPECT_EQ(form.sensorFlagText(), QStringLiteral("11001100"));
    EXPECT_EQ(form.number, QStringLiteral("1"));
}

TEST(StationForm, ProblemsOfNumberAndHardwareId)
{
    struct Case {
        const char* number;
        const char* id;
        // An empty QString means the form has no problem.
        QString expected; // empty: accepted
    };
    // Numbers already taken by other stations. They are compared as numbers, so "004" clashes with
    // 4.
    const std::vector<int> others{1, 2, 4};
    // Zero counts as missing, for "0" and for "0000" alike. That check comes before the range
    // check, since "0" gives missingNumberOrId and not numberOutOfRange. Numbers above 255 are out
    // of range. An ID of up to four digits passes, so "7" is accepted, while "12345" and "12a" are
    // not.
    const Case cases[] = {
        {"3", "0012", QString()},
        {"255", "9999", QString()},
        {"3", "7", QString()},
        {"", "0012", setup_texts::missingNumberOrId()},
        {"3", "", setup_texts::missingNumberOrId()},
        {"0", "0012", setup_texts::missingNumberOrId()},
        {"3", "0000", setup_texts::missingNumberOrId()},
        {"256", "0012", setup_texts::numberOutOfRange()},
        {"1000", "0012", setup_texts::numberOutOfRange()},
        {"2", "0012", setup_texts::numberInUse(2)},
        {"004", "0012", setup_texts::numberInUse(4)},
        {"3", "12345", setup_texts::badHardwareId()},
        {"3", "12a", setup_texts::badHardwareId()},
    };
    for (const Case& c : cases) {
        StationForm form;
        form.number = QString::fromUtf8(c.number);
        form.hardwareId = QString::fromUtf8(c.id);
        EXPECT_EQ(stationFormProblem(form, others), c.expected) << c.number << " / " << c.id;
    }
}

TEST(StationForm, DigitKeyFilter)
{
    struct Case {
        char16_t typed;
        char16_t kept; // 0: dropped
    };
    // ASCII and full-width digits both map to the ASCII digit. Every other character is dropped,
    // including CJK numerals, full-width punctuation, signs, the decimal point and ';'.
    const Case cases[] = {
        {u'0', u'0'}, {u'9', u'9'}, {u'５', u'5'}, {u'０', u'0'}, {u'９', u'9'}, {u'a', 0},
        {u'-', 0},    {u'.', 0},    {u';', 0},     {u' ', 0},     {u'四', 0},    {u'＃', 0},
    };
    for (const Case& c : cases) {
        const std::optional<QChar> kept = digitKey(QChar(c.typed));
        if (c.kept == 0)
            EXPECT_FALSE(kept.has_value()) << int(c.typed);
        else
            EXPECT_EQ(kept, QChar(c.kept)) << int(c.typed);
    }
    // digitsOnly keeps only the characters digitKey maps, in their order: "１2a３;4" becomes "1234".
    EXPECT_EQ(digitsOnly(QStringLiteral("１2a３;4")), QStringLiteral("1234"));
}

TEST(StationForm, CollectorKeyIsTheFourDigitId)
{
    // The typed ID is trimmed and left-padded with zeros to four digits, so " 7 " becomes "0007".
    // A longer ID such as "12345" stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"12", "0012"}, {"0012", "0012"}, {" 7 ", "0007"}, {"1234", "1234"}, {"12345", "12345"},
    };
    for (const auto& [typed, key] : cases)
        EXPECT_EQ(collectorKey(QString::fromUtf8(typed)), QString::fromUtf8(key)) << typed;
}

TEST(StationForm, ListContents)
{
    // The first entry is always "0=无". Entries 1 to the station count follow, and the current
    // station gets a suffix. With a count of 0 only the first entry is left.
    EXPECT_EQ(stationChoices(3, 2), (QStringList{QStringLiteral("0=无"), QStringLiteral("1"),
                                                 QStringLiteral("2-本站"), QStringLiteral("3")}));
    EXPECT_EQ(stationChoices(0, 1), QStringList{QStringLiteral("0=无")});
    EXPECT_EQ(sensorChoices().size(), 9);
    EXPECT_EQ(sensorChoices().last(), QStringLiteral("8"));
    EXPECT_EQ(sourceSensorChoices().first(), QStringLiteral("1#"));
    EXPECT_EQ(sourceSensorChoices().last(), QStringLiteral("8#"));
}
