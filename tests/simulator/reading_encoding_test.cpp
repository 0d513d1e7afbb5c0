/*
 * Checks how encodeSensor turns a temperature and sensor state into the integer and fraction bytes
 * of layouts 250, 55 and 0. It also checks how decodeReadingTexts, the PC's decoder, turns those
 * bytes back into text. replyWith wraps a sensor's bytes in a 22-byte reply whose other sensors
 * read 20 °C; the backup encoder and decoder are checked separately.
 */
#include "device/simulator/reading_encoding.h"

#include <gtest/gtest.h>

namespace {

struct EncodeCase {
    int layout;
    double celsius;
    SensorState state;
    int integer;
    int fraction;
    const char* text; // what the PC makes of the bytes
};

// Index 5 holds the first sensor's whole-part byte and index 13 its fraction byte. Sensors 1 to 7
// follow at 5+k and 13+k, and index 21 carries the layout.
std::array<std::uint8_t, 22> replyWith(int layout, SensorBytes first)
{
    std::array<std::uint8_t, 22> r{246, 247, 248, 12, 34};
    r[5] = first.integer;
    r[13] = first.fraction;
    // The other sensors read 20 °C in the same layout.
    for (int k = 1; k < 8; ++k) {
        const SensorBytes b = encodeSensor(layout, 20.0, SensorState::Ok);
        r[std::size_t(5 + k)] = b.integer;
        r[std::size_t(13 + k)] = b.fraction;
    }
    r[21] = std::uint8_t(layout);
    return r;
}

} // namespace

TEST(ReadingEncoding, TemperaturesBecomeTheBytesAndTextsOfEachLayout)
{
    // Layout 250 stores a negative whole part w as 200 minus |w|, with hundredths in the fraction
    // byte, so -5.5 gives 195 and 50; 200 and 201 mark an off or faulty sensor. Layout 55 adds 55
    // to the whole degrees and keeps tenths, so 25.3 gives 80 and 3. Layout 0 rounds to whole
    // degrees, with 250 in the fraction byte.
    const EncodeCase cases[] = {
        {250, 23.5, SensorState::Ok, 23, 50, "23.5"},
        {250, 23.07, SensorState::Ok, 23, 7, "23.07"},
        {250, 23.0, SensorState::Ok, 23, 0, "23"},
        {250, 0.0, SensorState::Ok, 0, 0, "0"},
        {250, -5.5, SensorState::Ok, 195, 50, "-5.5"},
        {250, -19.99, SensorState::Ok, 181, 99, "-19.99"},
        {250, -1.0, SensorState::Ok, 199, 0, "-1"},
        {250, -0.4, SensorState::Ok, 0, 0, "0"},          // no code between -1 and 0
        {250, -30.0, SensorState::Ok, 181, 99, "-19.99"}, // clamped
        {250, 129.99, SensorState::Ok, 129, 99, "129.99"},
        {250, 150.0, SensorState::Ok, 129, 99, "129.99"}, // clamped
        {250, 23.456, SensorState::Ok, 23, 46, "23.46"},
        {250, 23.5, SensorState::Faulty, 201, 0, "E1"},
        {250, 23.5, SensorState::SwitchedOff, 200, 0, "E1"},
        {55, 25.3, SensorState::Ok, 80, 3, "025.30"},
        {55, -24.5, SensorState::Ok, 30, 5, "-024.50"},
        {55, 0.0, SensorState::Ok, 55, 0, "000.00"},
        {55, 153.9, SensorState::Ok, 208, 9, "153.90"},
        {55, 200.0, SensorState::Ok, 208, 9, "153.90"}, // clamped below the fault range
        {55, -60.0, SensorState::Ok, 0, 0, "-055.00"},
        {55, 25.3, SensorState::Faulty, 255, 0, "E1"},
        {55, 25.3, SensorState::SwitchedOff, 254, 0, "E1"},
        {0, 23.4, SensorState::Ok, 23, 250, "23"},
        {0, 23.6, SensorState::Ok, 24, 250, "24"},
        {0, -5.6, SensorState::Ok, 194, 250, "-6"},
        {0, 23.4, SensorState::Faulty, 201, 250, "E1"},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << ", " << c.celsius << " C");
        const SensorBytes b = encodeSensor(c.layout, c.celsius, c.state);
        EXPECT_EQ(b.integer, c.integer);
        EXPECT_EQ(b.fraction, c.fraction);
        EXPECT_EQ(decodeReadingTexts(replyWith(c.layout, b))[0], QString::fromLatin1(c.text));
    }
}

TEST(ReadingEncoding, PcDecodingOfRawBytesFollowsTheLayoutRules)
{
    // A fraction byte of 100 reads as .99, while 101 drops the fraction. Whole-part bytes 140 and
    // 180 read E1, and the unknown layout 77 gives empty text.
    struct RawCase {
        int layout;
        int integer;
        int fraction;
        const char* text;
    } cases[] = {
        {250, 195, 50, "-5.5"}, {250, 23, 100, "23.99"}, {250, 23, 101, "23"},
        {250, 140, 0, "E1"},    {250, 180, 0, "E1"},     {250, 181, 0, "-19"},
        {250, 202, 0, "E1"},    {55, 209, 0, "E1"},      {55, 208, 0, "153.00"},
        {55, 80, 25, "025.25"}, {55, 30, 5, "-024.50"},  {77, 23, 50, ""},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "layout " << c.layout << " bytes " << c.integer << "/" << c.fraction);
        std::array<std::uint8_t, 22> r{246, 247, 248, 12, 34};
        r[5] = std::uint8_t(c.integer);
        r[13] = std::uint8_t(c.fraction);
        r[21] = std::uint8_t(c.layout);
        EXPECT_EQ(decodeReadingTexts(r)[0], QString::fromLatin1(c.text));
    }
}

TEST(ReadingEncoding, IntegerLayoutNeedsTheMarkInTheFirstThreeFractionBytes)
{
    std::array<std::uint8_t, 22> r{246, 247, 248, 12, 34};
    for (int k = 0; k < 8; ++k) {
        r[std::size_t(5 + k)] = 23;
        r[std::size_t(13 + k)] = 250;
    }
    r[21] = 0;
    EXPECT_EQ(decodeReadingTexts(r)[7], QStringLiteral("23"));
    // Clearing only the first fraction byte makes every sensor's text empty, although the other
    // seven fraction bytes still hold 250.
    r[13] = 0;
    for (const QString& t : decodeReadingTexts(r))
        EXPECT_TRUE(t.isEmpty()) << t.toStdString();
}

TEST(ReadingEncoding, BackupValuesShiftTheWholePartBeforeTheFraction)
{
    struct {
        double celsius;
        SensorState state;
        int integer;
        int fraction;
        const char* text;
    } cases[] = {
        {25.3, SensorState::Ok, 80, 3, "025.30"},
        // The PC appends the fraction digits after shifting the whole part,
        // so -24.5 °C (30, 5) reads back as -25.5.
        {-24.5, SensorState::Ok, 30, 5, "-025.50"},
        {25.3, SensorState::Faulty, 255, 0, "E1"},
    };
    for (const auto& c : cases) {
        const SensorBytes b = encodeBackupSensor(c.celsius, c.state);
        EXPECT_EQ(b.integer, c.integer);
        EXPECT_EQ(b.fraction, c.fraction);
        EXPECT_EQ(decodeBackupText(b.integer, b.fraction), QString::fromLatin1(c.text));
    }
    // A two-digit fraction byte reads as hundredths, so 25 gives .25, while the single-digit 3
    // above gives .30.
    EXPECT_EQ(decodeBackupText(80, 25), QStringLiteral("025.25"));
}
