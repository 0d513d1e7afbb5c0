/*
 * Tests the quick report. `buildQuickReport` turns a `QuickReportInput` into a sheet, and the
 * tests check the sheet's shown texts, formulas, merges, styles and print range.
 * `readQuickReportSettings` and `readProjectInfo` fill that input from the settings files. Each
 * test copies the shared `siteInput` and changes only what it checks. The last test writes the
 * workbook and reads it back through LibreOffice, so the difference formulas are checked as
 * recalculated values rather than as stored text.
 */
#include "reports/calc_reader.h"
#include "reports/quick_report.h"
#include "reports/sheet_formula.h"
#include "reports/sheet_xlsx_file.h"

#include "config/ini_file.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

// Builds a filled slot. `shown` is split on CRLF, giving one shown text per sensor (eight here).
// `c` and `d` go to `surfaceSlot` and `surfaceSensor`, and the second test shows that
// `surfaceSensor` 0 gives a block with no surface value ("/").
QuickReportSlot slotOf(int number, const QString& flags, bool enabled, const QString& shown,
                       int c = 0, int d = 0)
{
    QuickReportSlot s;
    s.filled = true;
    s.stationNumber = number;
    s.sensorFlags = flags;
    s.enabled = enabled;
    s.shownValues = shown.split(QStringLiteral("\r\n"));
    s.surfaceSlot = c;
    s.surfaceSensor = d;
    return s;
}

// Slot 1 uses its own sensor 1 as the surface; slot 2 is disabled; slot 3 has
// no surface sensor and holds the air sensor (3).
QuickReportInput siteInput()
{
    QuickReportInput in;
    in.organisation = QStringLiteral("某某检测公司");
    in.projectName = QStringLiteral("一号桥承台");
    in.staff = QStringLiteral("张三");
    in.today = QDate(2026, 3, 2);
    in.now = QTime(14, 5, 30);
    // Slot 3, sensor 3 holds the value 15. It is shown in E4 as "15.0 " and does not appear among
    // slot 3's points, which is why B13 is empty below.
    in.airSlot = 3;
    in.airSensor = 3;
    in.slotEntries = {
        slotOf(1, QStringLiteral("11110000"), true,
               QStringLiteral("30.5\r\n29.0\r\n27\r\n26.5\r\n------\r\n------\r\n------\r\n------"),
               1, 1),
        slotOf(2, QStringLiteral("11000000"), false,
               QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8")),
        slotOf(
            3, QStringLiteral("11100000"), true,
            QStringLiteral("20\r\n21.5\r\n15\r\n------\r\n------\r\n------\r\n------\r\n------")),
    };
    return in;
}

// Layout traced from `siteInput`: head rows 1–5, slot 1 in rows 6–9, slot 3 in rows 10–12, remarks
// in row 13 and staff in row 14. Slot 1's surface is 30.5 (C6), with points 29, 27 and 26.5 below
// it. Column G holds next minus this: 29−30.5=−1.5, 27−29=−2, 26.5−27=−0.5. D6 is their maximum,
// −0.5. In slot 3, G11 = 21.5−20 = 1.5 and D10 = 1.5.
TEST(QuickReport, BlocksForEnabledStationsWithSurfacePointsAndDifferences)
{
    const QuickReport report = buildQuickReport(siteInput());
    const Sheet& s = report.sheet;
    struct Expect {
        const char* cell;
        const char* shown;
    };
    const Expect cells[] = {
        {"A1", "某某检测公司"},
        {"A2", "大体积混凝土温度监测速报"},
        {"A3", "工程名称"},
        {"B3", "一号桥承台"},
        {"A4", "测量时间"},
        {"B4", "2026-03-02"},
        {"C4", "14:05"},
        {"D4", "大气温度（℃）"},
        {"E4", "15.0 "},
        {"A5", "监测断面"},
        {"B5", "测点编号"},
        {"C5", "温度（℃）"},
        {"D5", "最大温差（℃）"},
        {"E5", "备            注"},
        {"G1", "▼本列用于数据交换"},
        // slot 1: surface = its sensor 1, points = sensors 2, 3, 4
        {"A6", "1"},
        {"B6", "砼表面温度"},
        {"C6", "30.5"},
        {"B7", "1"},
        {"C7", "29"},
        {"B8", "2"},
        {"C8", "27"},
        {"B9", "3"},
        {"C9", "26.5"},
        {"G6", "-1.5"},
        {"G7", "-2"},
        {"G8", "-0.5"},
        {"G9", ""},
        {"D6", "-0.5"},
        // slot 2 is disabled; slot 3: no surface, air sensor 3 left out
        {"A10", "3"},
        {"C10", "/"},
        {"B11", "1"},
        {"C11", "20"},
        {"B12", "2"},
        {"C12", "21.5"},
        {"B13", ""},
        {"G10", ""},
        {"G11", "1.5"},
        {"D10", "1.5"},
        {"D14", "测量人员:"},
        {"E14", "张三"},
    };
    // Each A1 address is parsed. `ASSERT_TRUE` stops the test at the first address that does not
    // parse, because dereferencing `at` would otherwise be invalid.
    for (const Expect& e : cells) {
        const auto at = parseA1Range(QString::fromUtf8(e.cell));
        ASSERT_TRUE(at) << e.cell;
        EXPECT_EQ(displayText(s, at->first.row, at->first.column).toStdString(), e.shown) << e.cell;
    }
    // The formula text is checked too. D6 takes the maximum over the block's three differences,
    // and G6 subtracts this row from the next.
    EXPECT_EQ(s.content(6, 4).text, "=MAX(G6:G8)");
    EXPECT_EQ(s.content(6, 7).text, "=C7-C6");
    EXPECT_TRUE(
        displayText(s, 13, 1).startsWith(QStringLiteral("备注：1、测点编号是检测时为了方便记忆")));
    // Rows 1–14 and columns A–E. The helper column G, with its heading in G1, lies outside the
    // print area, and the sheet's own print area must match the range the report returns.
    EXPECT_EQ(report.printRange, (CellRange{{1, 1}, {14, 5}}));
    EXPECT_EQ(s.printArea(), report.printRange);

    // Merges: head rows, project name, each block's section and maximum, the remarks.
    const std::vector<CellRange> merges = s.merges();
    // Each block merges its section number (A) and its maximum (D) over its own rows. E6:E12 spans
    // both blocks.
    for (const char* m :
         {"A1:E1", "A2:E2", "B3:E3", "A6:A9", "D6:D9", "A10:A12", "D10:D12", "E6:E12", "A13:E13"}) {
        const auto range = parseA1Range(QString::fromUtf8(m));
        EXPECT_NE(std::find(merges.begin(), merges.end(), *range), merges.end()) << m;
    }
    EXPECT_DOUBLE_EQ(s.rowHeight(1), 26.25);
    EXPECT_DOUBLE_EQ(s.rowHeight(13), 56.25);
    EXPECT_DOUBLE_EQ(s.columnWidth(4), 15.38);
    EXPECT_EQ(s.style(1, 1).fontSize, 18);
    EXPECT_EQ(s.style(2, 1).fontSize, 14);
    EXPECT_EQ(s.style(3, 2).horizontal, CellStyle::HAlign::Left);
    EXPECT_EQ(s.style(13, 3).horizontal, CellStyle::HAlign::Left);
    EXPECT_EQ(s.style(7, 3).horizontal, CellStyle::HAlign::Centre);
    EXPECT_TRUE(s.style(14, 5).bold);
    EXPECT_EQ(s.style(4, 5).numberFormat, "0.0_ ");
    // The grid covers A3:E13 and nothing outside it.
    EXPECT_TRUE(s.style(3, 1).borderTop && s.style(13, 5).borderRight &&
                s.style(13, 5).borderBottom);
    // Staff row 14, head row 2 and helper column G carry no grid borders.
    EXPECT_FALSE(s.style(14, 5).borderBottom || s.style(2, 1).borderBottom ||
                 s.style(6, 7).borderLeft);
}

// With `surfaceSensor` 0, C6 shows "/" and all four of slot 1's values become points in rows 7–10.
// G7 = 29−30.5 = −1.5, and D6 = max(−1.5, −2, −0.5) = −0.5. `airSlot` 0 leaves E4 empty.
TEST(QuickReport, NoSurfaceSettingOrNoEnabledStation)
{
    QuickReportInput in = siteInput();
    in.slotEntries[0].surfaceSensor = 0; // C set, D missing: "/" and sensor 1 is a point again
    in.airSlot = 0;
    QuickReport report = buildQuickReport(in);
    EXPECT_EQ(displayText(report.sheet, 6, 3), "/");
    EXPECT_EQ(displayText(report.sheet, 7, 3), "30.5");
    EXPECT_EQ(displayText(report.sheet, 10, 3), "26.5");
    EXPECT_EQ(displayText(report.sheet, 4, 5), "");
    // Without a surface value the first point has no difference above it.
    EXPECT_EQ(displayText(report.sheet, 6, 7), "");
    EXPECT_EQ(displayText(report.sheet, 7, 7), "-1.5");
    EXPECT_EQ(displayText(report.sheet, 6, 4), "-0.5");
    // With no station enabled, only the head rows remain. The remarks move to row 6 and the staff
    // line to row 7, so the print range becomes A1:E7.
    for (QuickReportSlot& s : in.slotEntries)
        s.enabled = false;
    report = buildQuickReport(in);
    EXPECT_EQ(report.printRange, (CellRange{{1, 1}, {7, 5}}));
    EXPECT_TRUE(displayText(report.sheet, 6, 1).startsWith(QStringLiteral("备注：")));
}

// A staff text of only blanks counts as missing.
TEST(QuickReport, MissingProjectTextsAreFound)
{
    QuickReportInput in = siteInput();
    EXPECT_FALSE(quickReportInfoMissing(in));
    in.staff = QStringLiteral("  ");
    EXPECT_TRUE(quickReportInfoMissing(in));
}

// Section GAS keys A and B give the air slot and sensor. The section named after the slot's
// station number ("7") gives C and D. Section "1" is not read for station 7, so `surfaceSlot` is 1
// and not 9. The default, unfilled slot keeps `surfaceSlot` 0.
TEST(QuickReport, SettingsComeFromTheSectionOfTheStationNumber)
{
    TempHome home;
    const QString ini = home.context().extraSettingsFile();
    WriteIniValue(ini, QStringLiteral("GAS"), QStringLiteral("A"), QStringLiteral("2"));
    WriteIniValue(ini, QStringLiteral("GAS"), QStringLiteral("B"), QStringLiteral("8"));
    WriteIniValue(ini, QStringLiteral("7"), QStringLiteral("C"), QStringLiteral("1"));
    WriteIniValue(ini, QStringLiteral("7"), QStringLiteral("D"), QStringLiteral("5"));
    WriteIniValue(ini, QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("9"));
    QuickReportInput in;
    in.slotEntries = {slotOf(7, QStringLiteral("1"), true, QString()), QuickReportSlot{}};
    readQuickReportSettings(home.context(), in);
    EXPECT_EQ(in.airSlot, 2);
    EXPECT_EQ(in.airSensor, 8);
    EXPECT_EQ(in.slotEntries[0].surfaceSlot, 1);
    EXPECT_EQ(in.slotEntries[0].surfaceSensor, 5);
    EXPECT_EQ(in.slotEntries[1].surfaceSlot, 0);

    // Round trip: what `saveProjectInfo` writes, `readProjectInfo` returns field by field.
    saveProjectInfo(home.context(), ProjectInfo{QStringLiteral("工程"), QStringLiteral("单位"),
                                                QStringLiteral("人员")});
    const ProjectInfo info = readProjectInfo(home.context());
    EXPECT_EQ(info.projectName, "工程");
    EXPECT_EQ(info.organisation, "单位");
    EXPECT_EQ(info.staff, "人员");
}

// Confirms the values computed above in a real spreadsheet program: the G differences, the D
// maxima −0.5 and 1.5, and E4 with its "0.0_ " format's trailing space.
TEST(QuickReport, WorkbookDifferencesAreLiveInASpreadsheetProgram)
{
    if (!CalcReader::available())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook is not read back";
    TempHome home;
    QuickReport report = buildQuickReport(siteInput());
    const QString path = home.path(QStringLiteral("quick.xlsx"));
    // `writeSheetFile` returns an empty string on success and an error text otherwise.
    ASSERT_EQ(writeSheetFile(report.sheet, path), QString());
    keepWorkbook(path, QStringLiteral("quick_report.xlsx"));
    const auto t = CalcReader::read(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(cellAt(*t, 6, 7), "-1.5");
    EXPECT_EQ(cellAt(*t, 7, 7), "-2");
    EXPECT_EQ(cellAt(*t, 8, 7), "-0.5");
    EXPECT_EQ(cellAt(*t, 6, 4), "-0.5");
    EXPECT_EQ(cellAt(*t, 10, 4), "1.5");
    EXPECT_EQ(cellAt(*t, 4, 5), "15.0 ");
    EXPECT_EQ(cellAt(*t, 14, 5), "张三");
}

} // namespace
