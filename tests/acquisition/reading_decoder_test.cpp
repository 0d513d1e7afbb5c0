/*
 * Tests how collector reply bytes become eight sensor texts, and the passes that change those
 * texts afterwards: per-sensor corrections, substitutions from another sensor with a drawn offset,
 * and sensor on/off flags. Replies are built by replyWith as byte arrays: b[3] and b[4] hold the
 * collector id, b[5..12] the integer bytes of sensors 1#..8#, b[13..20] their fraction bytes, and
 * b[21] the layout. Substitutions draw offsets through SubstitutionOffsets, so ScriptedOffsets
 * supplies a fixed queue and counts draws. SeededSubstitutionOffsets is checked only for which
 * values it returns and how evenly. Each test loops over a case table and tags failures with the
 * case's inputs.
 */
#include "acquisition/reading_decoder.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A reply of collector 12/34 whose sensor 1# carries the given bytes; the other
// sensors hold 20 and 0 (the fraction bytes 2#, 3# are set separately).
ReplyValues replyWith(int layout, int integerByte, int fractionByte)
{
    // b[3]=12 and b[4]=34 give the collector id "1234", each byte as two digits.
    ReplyValues b{246, 247, 248, 12, 34};
    // Sensors s = 1..8 map to integer byte b[4+s] and fraction byte b[12+s], so untouched sensors
    // hold 20 with fraction 0.
    for (int s = 1; s <= 8; ++s) {
        b[4 + s] = 20;
        b[12 + s] = 0;
    }
    b[5] = static_cast<std::uint8_t>(integerByte);
    b[13] = static_cast<std::uint8_t>(fractionByte);
    // The layout byte alone selects the decoding; layout 0 also needs the mark 250 in b[13..15],
    // as the integer-layout test shows.
    b[21] = static_cast<std::uint8_t>(layout);
    return b;
}

// One row of the layout table: layout byte, the two bytes of sensor 1#, and the text expected in
// r[0].
struct SensorCase {
    int layout;
    int integerByte;
    int fractionByte;
    const char* expected;
};

TEST(ReadingDecoder, SensorValueFormsOfTheThreeLayouts)
{
    // In layout 250, integer bytes 0..129 are positive and 181..199 negative as byte - 200 (195 →
    // -5, 181 → -19). Bytes 130..180 and 200 and above give E1. Fraction 7 adds .07, 50 adds .5
    // with trailing zeros dropped, 100 adds .99 and 101 none. In layout 55 the value is byte - 55,
    // and the fraction byte's digits follow the point as written: bytes 30/5 give -25 + 0.5 =
    // -24.5, printed "-024.50"; bytes 56/1 give 1 + 0.1, printed "001.10". Byte 208 is the largest
    // accepted (153.00) and 209 gives E1.
    const SensorCase cases[] = {
        // layout 250: integer byte and fraction byte
        {250, 195, 50, "-5.5"},
        {250, 23, 100, "23.99"},
        {250, 23, 101, "23"},
        {250, 23, 7, "23.07"},
        {250, 23, 50, "23.5"},
        {250, 0, 0, "0"},
        {250, 129, 0, "129"},
        {250, 130, 0, "E1"},
        {250, 140, 0, "E1"},
        {250, 180, 0, "E1"},
        {250, 181, 0, "-19"},
        {250, 199, 99, "-1.99"},
        {250, 200, 0, "E1"},
        {250, 201, 0, "E1"},
        {250, 202, 0, "E1"},
        {250, 255, 0, "E1"},
        // layout 55: integer + 55, digits of the fraction byte taken as written
        {55, 80, 25, "025.25"},
        {55, 30, 5, "-024.50"},
        {55, 208, 0, "153.00"},
        {55, 209, 0, "E1"},
        {55, 55, 0, "000.00"},
        {55, 0, 0, "-055.00"},
        {55, 80, 99, "025.99"},
        {55, 56, 1, "001.10"},
    };
    // Each case decodes a fresh reply, but only sensor 1# is checked.
    for (const SensorCase& c : cases) {
        const Reading r = decodeReading(replyWith(c.layout, c.integerByte, c.fractionByte));
        EXPECT_EQ(r[0], QString::fromLatin1(c.expected))
            << "layout " << c.layout << " bytes " << c.integerByte << "/" << c.fractionByte;
    }
}

TEST(ReadingDecoder, IntegerLayoutNeedsItsMarkInTheFirstThreeFractionBytes)
{
    // replyWith places 250 in b[13]; the next line adds it to b[14] and b[15], completing the
    // mark.
    ReplyValues b = replyWith(0, 23, 250);
    b[14] = b[15] = 250;
    // Layout 0 reads the integer bytes alone: 195 → "-5" and 140 → "E1", the same ranges as layout
    // 250 without any fraction.
    b[6] = 195;
    b[7] = 140;
    b[16] = 77; // fraction bytes beyond 3# are ignored
    const Reading r = decodeReading(b);
    EXPECT_EQ(r[0], "23");
    EXPECT_EQ(r[1], "-5");
    EXPECT_EQ(r[2], "E1");
    EXPECT_EQ(r[3], "20");

    // Clearing any one of b[13], b[14], b[15] removes the mark, and all eight texts come out
    // empty, just as for an unknown layout.
    for (int missing : {13, 14, 15}) {
        ReplyValues unmarked = b;
        unmarked[missing] = 0;
        for (const QString& v : decodeReading(unmarked))
            EXPECT_EQ(v, QString()) << "without the mark at b" << missing;
    }
}

TEST(ReadingDecoder, UnknownLayoutGivesEightEmptyTexts)
{
    // 54, 56, 249 and 251 sit beside the accepted layouts 55 and 250; none of them decodes.
    for (int layout : {1, 54, 56, 249, 251, 255}) {
        for (const QString& v : decodeReading(replyWith(layout, 23, 50)))
            EXPECT_EQ(v, QString()) << "layout " << layout;
    }
}

TEST(ReadingDecoder, CollectorIdAndDiagnosticText)
{
    ReplyValues b = replyWith(250, 23, 50);
    b[3] = 2;
    b[4] = 22;
    // Each id byte is written as two zero-padded digits: 2 and 22 give "0222".
    EXPECT_EQ(replyCollectorId(b), "0222");
    b[3] = 99;
    b[4] = 5;
    EXPECT_EQ(replyCollectorId(b), "9905");

    // The text lists every byte as "index,value" with CRLF endings, then a closing line with a
    // label and all 22 values, each followed by a comma.
    const QString text = replyDiagnosticText(b);
    EXPECT_TRUE(text.startsWith("0,246\r\n1,247\r\n2,248\r\n3,99\r\n4,5\r\n5,23\r\n"));
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("21,250\r\n整理后：246,247,248,99,5,23,20,20,20,20,"
                                                "20,20,20,50,0,0,0,0,0,0,0,250,")));
}

// before is the reading given to applyCorrections; after is what it must become.
struct CorrectionCase {
    Reading before;
    const char* adjust;
    Reading after;
};

TEST(ReadingDecoder, Corrections)
{
    const Reading plain{"23.5", "E1", "20", "-5.5", "", "025.25", "0", "1"};
    // Offsets are a comma list, one per sensor in order. A changed value is printed with two
    // decimals and at least two integer digits: -5.5 + 0 → "-05.50" and "" + 0 → "00.00", so an
    // empty text counts as 0. E1 stays E1 whatever its offset. Entries past the eighth are
    // ignored, and sensors without an entry keep their text ("1" with seven offsets). An entry
    // that is no number still rewrites its sensor as if 0 were added: "abc" turns 23.5 into
    // "23.50". 23.5 + 0.005 prints as "23.51".
    const CorrectionCase cases[] = {
        {plain,
         "0.5,-1,0,0,0,0,0,0",
         {"24.00", "E1", "20.00", "-05.50", "00.00", "25.25", "00.00", "01.00"}},
        {plain, "1.5", plain}, // a single number is no correction list
        {plain, "", plain},
        {plain,
         "0,0,0,0,1.5,100,-3.2",
         {"23.50", "E1", "20.00", "-05.50", "01.50", "125.25", "-03.20", "1"}},
        {plain,
         "1,1,1,1,1,1,1,1,1,1",
         {"24.50", "E1", "21.00", "-04.50", "01.00", "26.25", "01.00", "02.00"}},
        {plain, "abc,x", {"23.50", "E1", "20", "-5.5", "", "025.25", "0", "1"}},
        {plain, "0.005,", {"23.51", "E1", "20", "-5.5", "", "025.25", "0", "1"}},
        // absurd settings still give the exact sum, never a cut or garbled number
        {plain,
         "1e20,0,12345678901.23,-1e20",
         {"100000000000000000000.00", "E1", "12345678921.23", "-100000000000000000000.00", "",
          "025.25", "0", "1"}},
    };
    // Each case starts from its own copy, because applyCorrections changes the reading in place.
    for (const CorrectionCase& c : cases) {
        Reading r = c.before;
        applyCorrections(r, QString::fromLatin1(c.adjust));
        EXPECT_EQ(r, c.after) << "adjust " << c.adjust;
    }
}

// Hands out a fixed sequence of offsets.
class ScriptedOffsets final : public SubstitutionOffsets {
public:
    explicit ScriptedOffsets(std::deque<double> values) : values_(std::move(values)) {}
    // Offsets come out front first. A draw beyond the queue records a failure and returns 0
    // without counting, so the draw count check fails as well.
    double draw() override
    {
        if (values_.empty()) {
            ADD_FAILURE() << "unexpected draw";
            return 0;
        }
        const double v = values_.front();
        values_.pop_front();
        ++draws;
        return v;
    }
    // Compared with the case's expected count, this shows which sensors took an offset; a copied
    // E1 or an unflagged sensor draws nothing.
    int draws = 0;

private:
    std::deque<double> values_;
};

// settings holds three comma lists in this order: source sensor per sensor ("1#"), offset per
// sensor, and flag per sensor.
struct SubstitutionCase {
    const char* name;
    Reading before;
    SubstitutionSettings settings;
    std::deque<double> offsets; // drawn in this order
    Reading after;
    int draws;
};

TEST(ReadingDecoder, Substitutions)
{
    const Reading base{"23.5", "22", "E1", "-5.5", "10", "11", "12", "13"};
    const QString allFirst = "1#,1#,1#,1#,1#,1#,1#,1#";
    // A flagged sensor becomes source + its offset + one drawn offset. In the first case sensor 2#
    // is 23.5 - 2 + 0.1 = 21.6, printed "021.60". Positive sums take three integer digits, while
    // negative ones take two ("-05.40" from -5.5 + 0 + 0.1). Sensors are handled in order, so 3#
    // sourced from 2# sees 2#'s new 24.6 and becomes 24.6 + 1 + 0.2 = "025.80". Sources "9#", "0#"
    // and "x" name no sensor, so those sensors keep their text and draw nothing.
    const SubstitutionCase cases[] = {
        {"sensor 2# from 1# minus 2",
         base,
         {allFirst, "0,-2,0,0,0,0,0,0", "0,1,0,0,0,0,0,0"},
         {0.1},
         {"23.5", "021.60", "E1", "-5.5", "10", "11", "12", "13"},
         1},
        {"fault of the source is copied",
         {"E1", "22", "E1", "-5.5", "10", "11", "12", "13"},
         {allFirst, "0,-2,0,0,0,0,0,0", "0,1,0,0,0,0,0,0"},
         {},
         {"E1", "E1", "E1", "-5.5", "10", "11", "12", "13"},
         0},
        {"negative sum takes the short form",
         base,
         {"4#,4#,4#,4#,4#,4#,4#,4#", "0,0,0,0,0,0,0,0", "0,0,0,0,1,0,0,0"},
         {0.1},
         {"23.5", "22", "E1", "-5.5", "-05.40", "11", "12", "13"},
         1},
        {"an earlier substitute is the source of a later one",
         base,
         {"1#,1#,2#,1#,1#,1#,1#,1#", "0,1,1,0,0,0,0,0", "0,1,1,0,0,0,0,0"},
         {0.1, 0.2},
         {"23.5", "024.60", "025.80", "-5.5", "10", "11", "12", "13"},
         2},
        {"a source naming no sensor leaves the sensor alone",
         base,
         {"9#,0#,x,1#,1#,1#,1#,1#", "0,0,0,5,0,0,0,0", "1,1,1,1,0,0,0,0"},
         {0.1},
         {"23.5", "22", "E1", "028.60", "10", "11", "12", "13"},
         1},
        {"flags other than exactly 1 do nothing",
         base,
         {allFirst, "0,0,0,0,0,0,0,0", "2,0,1.5,,-1,0,0,0"},
         {},
         base,
         0},
        {"flag list without a comma does nothing",
         base,
         {allFirst, "0,0,0,0,0,0,0,0", "1"},
         {},
         base,
         0},
        {"offsets without a comma leave sensors alone",
         base,
         {allFirst, "5", "0,1,0,0,0,0,0,0"},
         {},
         base,
         0},
        {"shorter source list covers only its sensors",
         base,
         {"1#,1#", "0,0,0,0,0,0,0,0", "0,1,1,0,0,0,0,0"},
         {0.3},
         {"23.5", "023.80", "E1", "-5.5", "10", "11", "12", "13"},
         1},
        {"empty source reads as 0",
         {"", "22", "E1", "-5.5", "10", "11", "12", "13"},
         {allFirst, "0,0,0,0,0,0,0,0", "0,1,0,0,0,0,0,0"},
         {0.3},
         {"", "000.30", "E1", "-5.5", "10", "11", "12", "13"},
         1},
    };
    // Each case gets a fresh offset source filled from its own queue, so draws never carry over
    // between cases.
    for (const SubstitutionCase& c : cases) {
        ScriptedOffsets offsets(c.offsets);
        Reading r = c.before;
        applySubstitutions(r, c.settings, offsets);
        EXPECT_EQ(r, c.after) << c.name;
        EXPECT_EQ(offsets.draws, c.draws) << c.name;
    }
}

TEST(ReadingDecoder, SubstitutionOffsetsAreEquallyLikely)
{
    // A fixed seed makes the draw sequence repeat on every run.
    SeededSubstitutionOffsets offsets(20260302);
    int counts[3] = {0, 0, 0};
    // Each of the three values should appear about 10000 times; the tolerance is draws / 50 = 600.
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const double r = offsets.draw();
        // Exact comparison requires the draws to return exactly the literals 0.1, 0.2 and 0.3. Any
        // other value is reported.
        if (r == 0.1)
            ++counts[0];
        else if (r == 0.2)
            ++counts[1];
        else if (r == 0.3)
            ++counts[2];
        else
            ADD_FAILURE() << "offset " << r;
    }
    for (int c : counts)
        EXPECT_NEAR(c, draws / 3, draws / 50);
}

TEST(ReadingDecoder, SensorFlags)
{
    // Sensors switched off are replaced by "------".
    const Reading values{"1", "2", "3", "4", "5", "6", "7", "8"};
    const QString off = "------";
    // Outer spaces are trimmed before the flags are read, so "  11111111 " keeps every sensor.
    // Character i then decides sensor i+1, and only '1' keeps it: in "10x1 1.91" the '0', 'x',
    // space, '.' and '9' switch sensors off, and the ninth character is ignored. A short or empty
    // string switches off the sensors it does not reach.
    const struct {
        const char* flags;
        Reading expected;
    } cases[] = {
        {"11111111", values},
        {"1111111", {"1", "2", "3", "4", "5", "6", "7", off}},
        {"  11111111 ", values},
        {"10x1 1.91", {"1", off, off, "4", off, "6", off, "8"}},
        {"", {off, off, off, off, off, off, off, off}},
        {"00000000", {off, off, off, off, off, off, off, off}},
    };
    for (const auto& c : cases) {
        Reading r = values;
        applySensorFlags(r, QString::fromLatin1(c.flags));
        EXPECT_EQ(r, c.expected) << "flags '" << c.flags << "'";
    }
}

} // namespace
