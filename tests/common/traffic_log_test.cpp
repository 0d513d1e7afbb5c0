/*
 * Checks WriteTrafficLog, which appends each call's items as one line to log/HID_.log under the
 * program folder, joined by a full-width comma and ended with CR LF, and which returns quietly
 * when the log cannot be written.
 */
#include "common/traffic_log.h"
#include "support/temp_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(TrafficLog, AppendsItemsJoinedByFullWidthCommaWithCrLf)
{
    TempHome home;
    WriteTrafficLog(home.context(), {"2024-03-15 08:30:05", QString::fromUtf8("3#站点"),
                                     QString::fromUtf8("HID方式查询失败。")});
    WriteTrafficLog(home.context(), {QString::fromUtf8("▼2024-03-15 08:31:00")});
    EXPECT_EQ(QString::fromUtf8(home.readFile("log/HID_.log")),
              QString::fromUtf8("2024-03-15 08:30:05，3#站点，HID方式查询失败。\r\n"
                                "▼2024-03-15 08:31:00\r\n"));
}

TEST(TrafficLog, AFailureToWriteIsIgnored)
{
    TempHome home;
    // "log" exists as a file, so neither the folder nor the log can be made.
    home.writeFile("log", "not a folder");
    WriteTrafficLog(home.context(), {"x"});
    // The call returns without failing the test, and the file in the way keeps its bytes.
    EXPECT_EQ(home.readFile("log"), QByteArray("not a folder"));
}

} // namespace
