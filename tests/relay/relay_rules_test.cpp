#include "relay/relay_command_rules.h"
#include "relay/wendu_all.h"

#include <gtest/gtest.h>

TEST(RelayCommandRules, AddressesMasksAndRefusals)
{
    struct Case {
        const char* id;
        const char* word;
        bool accepted;
        int hi, lo, mask;
    };
    const Case cases[] = {
        {"1234", "10100000", true, 12, 34, 5},    // relays 1# and 3#
        {"0005", "00000000", true, 0, 5, 0},      // leading zeros: hi 0, lo 5
        {" 0222 ", "10000001", true, 2, 22, 129}, // blanks around the ID are ignored
        {"9999", "11111111", true, 99, 99, 255},
        {"222", "10000000", false, 0, 0, 0},   // three digits: not an ID
        {"02220", "10000000", false, 0, 0, 0}, // five digits
        {"02a2", "10000000", false, 0, 0, 0},  // a letter
        {"-222", "10000000", false, 0, 0, 0},  // a sign
        {"0222", "1000000", false, 0, 0, 0},   // seven characters
        {"0222", "100000001", false, 0, 0, 0}, // nine characters
        {"0222", "1000000 ", false, 0, 0, 0},  // a blank
        {"0222", "10000002", false, 0, 0, 0},  // not 0 or 1
        {"0222", "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QString id = QString::fromUtf8(c.id);
        const QString word = QString::fromUtf8(c.word);
        SCOPED_TRACE(std::string(c.id) + " / " + c.word);
        const QString problem = relayCommandProblem(id, word);
        EXPECT_EQ(problem.isEmpty(), c.accepted) << problem.toStdString();
        if (!c.accepted)
            continue;
        const auto address = relayControllerAddress(id);
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->hi, c.hi);
        EXPECT_EQ(address->lo, c.lo);
        EXPECT_EQ(relayMask(relayStates(word)), c.mask);
        EXPECT_EQ(
            frames::setRelays(*address, relayMask(relayStates(word))),
            (Frame{240, 241, 242, std::uint8_t(c.hi), std::uint8_t(c.lo), std::uint8_t(c.mask)}));
    }
}

TEST(WenduAll, StationsBySensorWithGapsAndFaultMarks)
{
    // Three labels numbered 1, 2 and 5: CjqNum 3, stations 1..3, station 3 empty,
    // station 5 missing; a fault shown as e1 is given as 220.
    const WenduAllText w = buildWenduAll({
        {QStringLiteral("1"), QStringLiteral("20.5\r\n21\r\ne1\r\n22\r\n23\r\n24\r\n25\r\n26")},
        {QStringLiteral("5"), QStringLiteral("50\r\n50\r\n50\r\n50\r\n50\r\n50\r\n50\r\n50")},
        {QStringLiteral("2"), QStringLiteral("30\r\nE1\r\n------\r\n\r\n31\r\n32")},
    });
    EXPECT_EQ(w.CjqNum, 3);
    const QStringList items = w.WenduAll.split(u';');
    ASSERT_EQ(items.size(), 25); // 24 values and what follows the last ";"
    EXPECT_EQ(items.last(), QString());
    const QStringList expected = {
        "20.5", "21",  "220",    "22", "23", "24", "25", "26", // station 1
        "30",   "220", "------", "",   "31", "32", "",   "",   // station 2, short pop-up
        "",     "",    "",       "",   "",   "",   "",   "",   // station 3: no label
    };
    EXPECT_EQ(items.mid(0, 24), expected);
}

TEST(WenduAll, NoStationsGiveNothing)
{
    const WenduAllText w = buildWenduAll({});
    EXPECT_EQ(w.CjqNum, 0);
    EXPECT_TRUE(w.WenduAll.isEmpty());
}
