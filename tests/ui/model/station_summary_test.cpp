/*
 * Checks that stationSummary turns semicolon-separated station records into text. A seven-field
 * record gives a four-line block followed by a blank line. Any other field count gives one error
 * line named by the record's first field. An empty list gives an empty string.
 */
#include "ui/main/model/station_summary.h"

#include <gtest/gtest.h>

TEST(StationSummary, OneBlockPerStationAndALineForAMalformedRecord)
{
    const QStringList records = {
        "1;0101;1500;900;2026-03-01 08:00;11111111;1",
        "2;0102;3000;900;;11110000;0",
        "9;0109;10;10;x;1111",            // six fields
        "12;0112;1;2;3;11111111;1;extra", // eight fields
        "007;7;1;2;;1;abc",
    };
    // Fields are copied as written, so "007" and "7" stay unpadded. Only a last field of "1" reads
    // as enabled, so "0" and "abc" both give 否. Every line ends in CRLF.
    const QString expected = QStringLiteral("站点号：1\r\n"
                                            "现场采集卡硬件ID=0101\r\n"
                                            "传感器使用情况：11111111(0表示未用，1表示使用)\r\n"
                                            "本站是否启用：是\r\n"
                                            "\r\n"
                                            "站点号：2\r\n"
                                            "现场采集卡硬件ID=0102\r\n"
                                            "传感器使用情况：11110000(0表示未用，1表示使用)\r\n"
                                            "本站是否启用：否\r\n"
                                            "\r\n"
                                            "9#站配置有误；\r\n"
                                            "12#站配置有误；\r\n"
                                            "站点号：007\r\n"
                                            "现场采集卡硬件ID=7\r\n"
                                            "传感器使用情况：1(0表示未用，1表示使用)\r\n"
                                            "本站是否启用：否\r\n"
                                            "\r\n");
    EXPECT_EQ(stationSummary(records), expected);
    EXPECT_EQ(stationSummary({}), QString());
}
