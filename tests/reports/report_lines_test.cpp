/*
 * Tests the text forms of readings. `listSensorText` and `sheetSensorText` cover one sensor value,
 * `reportLine` covers one listed reading, and `titleIndent`, `textExportTitle` and
 * `textExportBytes` cover the GBK text export. `reportListing` reads from the store, and
 * `stationListEntries` builds the station choices.
 */
#include "reports/report_lines.h"
#include "reports/report_list.h"
#include "reports/report_store.h"
#include "reports/report_texts.h"

#include "common/text_codec.h"

#include <gtest/gtest.h>

namespace {

// 201, 202 and 200 become fixed texts, and "202.0" does too, so codes are compared as numbers.
// Other values are rounded to tenths with at least two integer digits ("5" → "05.0", "-3.5" →
// "-03.5"). An empty or non-numeric field gives 00.0. 199.96 rounds to 200.0 and is not taken as a
// code, and −0.04 rounds to an unsigned 00.0. The sheet form appends ℃ to numbers.
TEST(ReportForms, SensorTextsInTheListAndInTheWorkbook)
{
    struct Case {
        const char* field;
        const char* list;
        const char* sheet;
    };
    const Case cases[] = {
        {"25.3", "25.3", "25.3℃"},     {"201", "故障", "故障 "},     {"202", " -- ", "---- "},
        {"200", "(?\?)", "(?\?) "},    {"5", "05.0", "05.0℃"},       {"5.2", "05.2", "05.2℃"},
        {"-3.5", "-03.5", "-03.5℃"},   {"100.5", "100.5", "100.5℃"}, {"", "00.0", "00.0℃"},
        {"25.25", "25.3", "25.3℃"},    {"202.0", " -- ", "---- "},   {"E1", "00.0", "00.0℃"},
        {"199.96", "200.0", "200.0℃"}, {"-0.04", "00.0", "00.0℃"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listSensorText(QString::fromUtf8(c.field)).toStdString(), c.list) << c.field;
        EXPECT_EQ(sheetSensorText(QString::fromUtf8(c.field)).toStdString(), c.sheet) << c.field;
    }
}

// `myId` "20260302083005" is shown as a date and time, and the station as two digits ("07"). The
// header must stay 66 characters wide for `titleIndent` below.
TEST(ReportForms, AListLineHasTheTimeTheStationAndTheSensorsFiveBlanksApart)
{
    MeasurementRow row;
    row.myId = QStringLiteral("20260302083005");
    row.stationNumber = QStringLiteral("7");
    row.t = {QStringLiteral("25.3"), QStringLiteral("201"),  QStringLiteral("202"),
             QStringLiteral("200"),  QStringLiteral("5"),    QStringLiteral("202"),
             QStringLiteral("-3.5"), QStringLiteral("100.5")};
    EXPECT_EQ(reportLine(row).toStdString(),
              "2026-03-02 08:30:05         07     25.3     故障      --      (?\?)     05.0"
              "      --      -03.5     100.5");
    EXPECT_EQ(report_texts::reportHeader().size(), 66);
}

TEST(ReportForms, TitleIndentRoundsHalvesToEven)
{
    struct Case {
        int header, title, indent;
    };
    for (const Case& c : {Case{66, 16, 25}, Case{66, 17, 24}, Case{66, 15, 26}, Case{67, 16, 26},
                          Case{65, 16, 24}, Case{10, 10, 0}})
        EXPECT_EQ(titleIndent(c.header, c.title), c.indent) << c.header << " " << c.title;
    EXPECT_EQ(textExportTitle(5), "05#站点 大体积砼电脑测温数据");
    EXPECT_EQ(textExportTitle(5).size(), 16);
}

// The expected layout is the indent, the GBK title, a blank line, then each line in GBK ending in
// CRLF. `lines[1]` is plain ASCII, so its Latin-1 bytes equal its GBK bytes. The four CRLFs come
// from the title, the blank line and the two lines.
TEST(ReportForms, TextExportIsGbkWithCrLfAndTheIndentedTitle)
{
    const QStringList lines{report_texts::reportHeader(),
                            QStringLiteral("2026-03-02 08:30:05         05     25.3")};
    const QByteArray bytes = textExportBytes(5, lines);
    const QByteArray expected =
        QByteArray(25, ' ') +
        encodeText(QStringLiteral("05#站点 大体积砼电脑测温数据"), TextEncoding::Gbk) + "\r\n\r\n" +
        encodeText(lines[0], TextEncoding::Gbk) + "\r\n" + lines[1].toLatin1() + "\r\n";
    EXPECT_EQ(bytes, expected);
    // GBK: two bytes for each Chinese character, no UTF-8 sequences.
    EXPECT_EQ(bytes.indexOf(QString::fromUtf8("站").toUtf8()), -1);
    EXPECT_EQ(decodeText(bytes, TextEncoding::Gbk).count(QStringLiteral("\r\n")), 4);
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // Station 999: 17 characters, (66 - 17) / 2 = 24.5 gives 24.
    EXPECT_TRUE(textExportBytes(999, lines).startsWith(QByteArray(24, ' ') + "999#"));
}

// Station 5's two readings inside the range come in time order (09:00 before 10:00, though added
// later). Station 6 and the 03-05 reading are left out. Sensors 6–8 of the 10:00 row were filled
// with "202" by `ReportStore::add` and show as " -- ".
TEST(ReportList, OneStationInTimeOrderAndTheNoDataText)
{
    ReportStore db;
    db.add(5, QStringLiteral("2026-03-02 10:00:00"),
           {QStringLiteral("25.3"), QStringLiteral("201"), QStringLiteral("202"),
            QStringLiteral("200"), QStringLiteral("5")});
    db.add(5, QStringLiteral("2026-03-02 09:00:00"), {QStringLiteral("24")});
    db.add(6, QStringLiteral("2026-03-02 09:30:00"), {QStringLiteral("30")});
    db.add(5, QStringLiteral("2026-03-05 09:00:00"), {QStringLiteral("26")}); // after the range
    db.store();
    const ReportListing listing =
        reportListing(db.home.context(), 5, QDate(2026, 3, 1), QDate(2026, 3, 4));
    ASSERT_EQ(listing.lines.size(), 3);
    EXPECT_EQ(listing.lines[0], report_texts::reportHeader());
    EXPECT_TRUE(
        listing.lines[1].startsWith(QStringLiteral("2026-03-02 09:00:00         05     24.0")));
    EXPECT_EQ(listing.lines[2].toStdString(),
              "2026-03-02 10:00:00         05     25.3     故障      --      (?\?)     05.0"
              "      --       --       -- ");
    EXPECT_EQ(listing.resultText, "该站点在设定的时间段内有数据存在！");

    const ReportListing empty =
        reportListing(db.home.context(), 5, QDate(2026, 2, 1), QDate(2026, 2, 28));
    EXPECT_EQ(empty.lines, QStringList{report_texts::reportHeader()});
    EXPECT_EQ(empty.resultText, "该站点在设定的时间段内尚无数据！");
}

// Characters 28–29 of a line hold the two-digit station and characters 8–9 the day.
TEST(ReportList, AllStationsComeByStationNumberThenTime)
{
    ReportStore db;
    db.add(10, QStringLiteral("2026-03-02 08:00:00"), {QStringLiteral("10")});
    db.add(2, QStringLiteral("2026-03-03 08:00:00"), {QStringLiteral("2")});
    db.add(9, QStringLiteral("2026-03-02 08:00:00"), {QStringLiteral("9")});
    db.add(2, QStringLiteral("2026-03-02 08:00:00"), {QStringLiteral("1")});
    db.store();
    const ReportListing listing =
        reportListing(db.home.context(), 999, QDate(2026, 3, 1), QDate(2026, 3, 3));
    QStringList order;
    for (const QString& line : listing.lines.mid(1))
        order << line.mid(28, 2) + QLatin1Char('@') + line.mid(8, 2);
    // Numerically: 2 before 9 before 10 (not as texts), each in time order.
    EXPECT_EQ(order, (QStringList{"02@02", "02@03", "09@02", "10@02"}));
}

// `stationListEntries` appends the all-stations entry only when its flag is true.
TEST(ReportList, AMissingStoreIsSaidInTheResultText)
{
    TempHome home;
    const ReportListing listing =
        reportListing(home.context(), 5, QDate(2026, 3, 1), QDate(2026, 3, 3));
    EXPECT_EQ(listing.lines, QStringList{report_texts::reportHeader()});
    EXPECT_TRUE(listing.resultText.startsWith(QStringLiteral("无法读取测量数据库")));
    EXPECT_EQ(stationListEntries({5, 3}, true), (QStringList{"5#", "3#", "999所有站点"}));
    EXPECT_EQ(stationListEntries({5}, false), QStringList{"5#"});
}

} // namespace
