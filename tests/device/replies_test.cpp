/*
 * Checks the recognisers that turn the link's received text, numbers each followed by a comma,
 * into typed replies. Helpers build that text from value lists and build whole collector replies
 * and backup records, and table-driven tests give each recogniser normal, noisy, cut, doubled and
 * empty input. The expected outcomes pin down how each recogniser finds its mark, how many values
 * it needs and which reply it takes when more than one is present.
 */
#include "device/replies.h"

#include <gtest/gtest.h>

namespace {

// `values` as received text: every number followed by a comma.
QString received(const std::vector<int>& values)
{
    QString text;
    for (int v : values)
        text += QString::number(v) + QLatin1Char(',');
    return text;
}

// A full R1 reply of `id`: 22 values, the sensors 20.5 .. 27.5 in layout 250.
std::vector<int> collectorReply(HardwareId id, int layout = 250)
{
    // The mark 246, 247, 248 and the two ID bytes start every reply; layout is the 22nd value.
    std::vector<int> v = {246, 247, 248, id.hi, id.lo};
    for (int k = 0; k < 8; ++k)
        v.push_back(20 + k);
    for (int k = 0; k < 8; ++k)
        v.push_back(50);
    v.push_back(layout);
    return v;
}

// Concatenation used in the tables to put noise or extra values around a reply.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ReceivedValuesTest, SplitsAtCommasAndReadsLeadingNumbers)
{
    // Empty fields and text that is not a number read as 0, and a missing final comma still counts
    // the last value.
    EXPECT_EQ(receivedValues(u"246,247,248,"), (std::vector<int>{246, 247, 248}));
    EXPECT_EQ(receivedValues(u""), std::vector<int>{});
    EXPECT_EQ(receivedValues(u",,"), (std::vector<int>{0, 0}));
    EXPECT_EQ(receivedValues(u"12,x,3"), (std::vector<int>{12, 0, 3}));
    EXPECT_EQ(receivedValueCount(u"1,2,3,"), 3);
    EXPECT_EQ(receivedValueCount(u"1,2,3"), 3);
    EXPECT_EQ(receivedValueCount(u""), 0);
}

struct R1Case {
    const char* name;
    QString text;
    HardwareId id;
    CollectorReply::Outcome outcome;
    QString replyText; // checked when not empty
};

TEST(CollectorReplyTest, FindsChecksAndCutsTheReply)
{
    using O = CollectorReply::Outcome;
    const HardwareId id{12, 34};
    const QString one = received(collectorReply(id));
    const QString other = received(collectorReply({2, 22}));
    // Dropping the layout leaves 21 values, one short of a reply.
    std::vector<int> short21 = collectorReply(id);
    short21.pop_back();
    // Only the first match of the search text counts, so a cut reply before a whole one gives
    // TooShort; the text for ID 0202 is a prefix of 0222's, which gives WrongAddress rather than
    // NotFound.
    const std::vector<R1Case> cases = {
        {"a reply alone", one, id, O::Valid, one},
        {"a reply after noise", received({1, 2, 3}) + one + received({0, 0}), id, O::Valid, {}},
        {"the first of two replies, cut before the second", one + one, id, O::Valid, one},
        {"no reply", received({246, 247, 248, 12, 35, 1}), id, O::NotFound, {}},
        {"an empty text", QString(), id, O::NotFound, {}},
        {"21 values", received(short21), id, O::TooShort, {}},
        {"a reply cut short by the next search text",
         received({246, 247, 248, 12, 34, 1, 2}) + one,
         id,
         O::TooShort,
         {}},
        {"0202 inside a reply of 0222", other, {2, 2}, O::WrongAddress, {}},
        {"ID 0005", received(collectorReply({0, 5})), {0, 5}, O::Valid, {}},
        {"garbage", QStringLiteral("abc,,,-7,999999999999,246,247"), id, O::NotFound, {}},
        {"a reply without the final comma", one.chopped(1), id, O::Valid, one.chopped(1)},
    };
    for (const R1Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CollectorReply r = recogniseCollectorReply(c.text, c.id);
        EXPECT_EQ(r.outcome, c.outcome);
        // replyText is compared only when given, since the noisy cases carry text around the
        // reply.
        if (!c.replyText.isEmpty()) {
            EXPECT_EQ(r.replyText, c.replyText);
        }
    }
}

TEST(CollectorReplyTest, GivesTheTwentyTwoBytes)
{
    std::vector<int> v = collectorReply({12, 34}, 55);
    v[5] = 300; // does not fit a byte: read as 0
    const CollectorReply r =
        recogniseCollectorReply(received(v + std::vector<int>{9, 9}), {12, 34});
    ASSERT_TRUE(r.valid());
    EXPECT_EQ(r.layout(), 55);
    // Sensors count from 1: sensor 1 is v[5], set to 300 and read as 0; sensor 8 is v[12] = 27 and
    // fraction 3 is v[15] = 50.
    EXPECT_EQ(r.integerByte(1), 0);
    EXPECT_EQ(r.integerByte(8), 27);
    EXPECT_EQ(r.fractionByte(3), 50);
    // The search text keeps no leading zeros and no final comma, so ID 0005 gives 0,5.
    EXPECT_EQ(collectorSearchText({2, 22}), QStringLiteral("246,247,248,2,22"));
    EXPECT_EQ(collectorSearchText({0, 5}), QStringLiteral("246,247,248,0,5"));
}

std::vector<int> backupRecord(HardwareId id)
{
    // 24 values: the two ID bytes, 220, whose absence gives NoRecord, five more values, then eight
    // of 80 and eight of 25.
    std::vector<int> v = {id.hi, id.lo, 220, 13, 6, 25, 8, 0};
    for (int k = 0; k < 8; ++k)
        v.push_back(80);
    for (int k = 0; k < 8; ++k)
        v.push_back(25);
    return v;
}

struct R2Case {
    const char* name;
    std::vector<int> values;
    BackupReply::Outcome outcome;
    std::vector<int> firstValues; // the start of the repaired values, when given
};

TEST(BackupReplyTest, RepairsAndChecksTheRecord)
{
    using O = BackupReply::Outcome;
    const HardwareId id{12, 34};
    const std::vector<int> full = backupRecord(id);
    // Starts at the low ID byte, 23 values; the recogniser restores the high byte and gives a full
    // record.
    const std::vector<int> lostFirst(full.begin() + 1, full.end());
    // Too short keeps the first 23 values and fails; losing the first and the last value also
    // fails even though the ID in front is repaired.
    const std::vector<R2Case> cases = {
        {"a whole record", full, O::Record, {12, 34, 220, 13}},
        {"the first value lost", lostFirst, O::Record, {12, 34, 220, 13}},
        {"the first value lost and the last missing",
         std::vector<int>(lostFirst.begin(), lostFirst.end() - 1),
         O::CommunicationError,
         {12, 34, 220, 13}},
        {"one stray value in front", std::vector<int>{7} + full, O::Record, {12, 34, 220, 13}},
        {"no record mark", {12, 34, 0, 0, 0}, O::NoRecord, {}},
        {"another collector's record", backupRecord({12, 35}), O::CommunicationError, {}},
        {"too short", std::vector<int>(full.begin(), full.begin() + 23), O::CommunicationError, {}},
        {"no answer", {}, O::CommunicationError, {}},
        {"two values", {12, 34}, O::CommunicationError, {}},
    };
    for (const R2Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BackupReply r = recogniseBackupReply(received(c.values), id);
        EXPECT_EQ(r.outcome, c.outcome);
        if (!c.firstValues.empty()) {
            ASSERT_GE(r.values.size(), c.firstValues.size());
            EXPECT_EQ(std::vector<int>(r.values.begin(), r.values.begin() + c.firstValues.size()),
                      c.firstValues);
        }
    }
    // Text with no record mark is NoRecord, not a communication error.
    EXPECT_EQ(recogniseBackupReply(u"garbage,,,x", id).outcome, O::NoRecord);
}

struct R3Case {
    const char* name;
    std::vector<int> values;
    AdapterClockReply::Outcome outcome;
    QString text;
};

TEST(AdapterClockReplyTest, ReadsTheClockAfterTheMark)
{
    using O = AdapterClockReply::Outcome;
    const std::vector<int> rest(8, 0);
    // The first case finds 117 at index 4 and reads the six values after it as 2013-06-25
    // 08:05:09; the second finds it right after 246, 247. A wrong start, fifteen values, fewer
    // than six values after the mark, or nothing give WrongData, while a full text with no 117
    // gives NoAnswer.
    const std::vector<R3Case> cases = {
        {"the adapter's answer",
         std::vector<int>{246, 247, 248, 114, 117, 13, 6, 25, 8, 5, 9, 2} + rest, O::Valid,
         QStringLiteral("2013-06-25 08:05:09")},
        {"the mark right after 246, 247",
         std::vector<int>{246, 247, 117, 26, 12, 31, 23, 59, 58} + rest, O::Valid,
         QStringLiteral("2026-12-31 23:59:58")},
        {"starts 246, 248",
         std::vector<int>{246, 248, 248, 114, 117, 13, 6, 25, 8, 5, 9} + rest,
         O::WrongData,
         {}},
        {"fifteen values",
         {246, 247, 248, 114, 117, 13, 6, 25, 8, 5, 9, 2, 0, 0, 0},
         O::WrongData,
         {}},
        {"no mark",
         std::vector<int>{246, 247, 248, 114, 116, 13, 6, 25, 8, 5, 9, 2} + rest,
         O::NoAnswer,
         {}},
        {"the mark too near the end",
         {246, 247, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 117, 1},
         O::WrongData,
         {}},
        {"the mark as the last value: found, nothing after it",
         {246, 247, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 117},
         O::WrongData,
         {}},
        {"nothing", {}, O::WrongData, {}},
    };
    for (const R3Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdapterClockReply r = recogniseAdapterClockReply(received(c.values));
        EXPECT_EQ(r.outcome, c.outcome);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(r.text(), c.text);
        }
    }
}

TEST(AdapterReplyTest, NeedsTheMarkAndTenValues)
{
    using O = AdapterReply::Outcome;
    // An answer is the mark, then 99, 96 and five more values, ten in all.
    const QString answer = received({246, 247, 248, 99, 96, 1, 2, 3, 4, 5});
    EXPECT_EQ(recogniseAdapterReply(answer).outcome, O::Valid);
    // Noise in front is dropped and a second answer behind is cut off.
    EXPECT_EQ(recogniseAdapterReply(received({5, 5}) + answer).answerText, answer);
    EXPECT_EQ(recogniseAdapterReply(answer + answer).answerText, answer);
    EXPECT_EQ(recogniseAdapterReply(received({246, 247, 248, 99, 96, 1, 2, 3, 4})).outcome,
              O::TooShort);
    // 97 in place of 96 means no answer is found.
    EXPECT_EQ(recogniseAdapterReply(received({246, 247, 248, 99, 97, 1, 2, 3, 4, 5})).outcome,
              O::NotFound);
    EXPECT_EQ(recogniseAdapterReply(u"").outcome, O::NotFound);
}

struct R5Case {
    const char* name;
    std::vector<int> values;
    bool answered;
    QString version;
};

TEST(UsbLineReplyTest, VersionFollowsTheFirst254)
{
    // The version is the four values starting five places after the first 254, or from index 4
    // when there is no 254, e.g. 254 at 2 gives values 7 to 10; too few values leave it empty,
    // though the reply still counts as answered.
    const std::vector<R5Case> cases = {
        {"254 at position 2", {0, 0, 254, 0, 0, 0, 0, 1, 2, 3, 4, 0}, true, "1.2.3.4"},
        {"254 at position 0", {254, 0, 0, 0, 0, 5, 6, 7, 8}, true, "5.6.7.8"},
        {"no 254", {0, 0, 0, 0, 9, 8, 7, 6, 0}, true, "9.8.7.6"},
        {"two 254s: the first counts", {254, 0, 0, 0, 0, 1, 1, 1, 1, 254, 0}, true, "1.1.1.1"},
        {"too short for a version", {0, 0, 254, 0, 0, 0, 0, 1, 2, 3}, true, {}},
        {"nothing received", {}, false, {}},
    };
    for (const R5Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UsbLineReply r = recogniseUsbLineReply(received(c.values));
        EXPECT_EQ(r.answered, c.answered);
        EXPECT_EQ(r.versionText(), c.version);
        EXPECT_EQ(r.version.has_value(), !c.version.isEmpty());
    }
}

TEST(BroadcastAnswerTest, AnyValue248)
{
    // Whole values are compared, so 2480 or 1248 do not count, while a lone 248 without a comma
    // does.
    EXPECT_TRUE(recogniseBroadcastAnswer(received({0, 0, 0, 248, 0})));
    EXPECT_TRUE(recogniseBroadcastAnswer(u"248"));
    EXPECT_FALSE(recogniseBroadcastAnswer(received({2480, 24, 8, 1248})));
    EXPECT_FALSE(recogniseBroadcastAnswer(u""));
    EXPECT_FALSE(recogniseBroadcastAnswer(u"x,y,,"));
}

} // namespace
