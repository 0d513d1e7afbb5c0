/*
 * Tests `exportReportWorkbook`. The fixture stores readings for stations 5, 12 and 3 inside
 * `kFrom`..`kTo`. `run` exports one station, or 999 for all of them, to a file in the temporary
 * home, with an optional progress callback. The tests check row counts, progress steps and the
 * layout as read back by LibreOffice. They also check the order for all stations, that no data,
 * cancelling or failure leave an existing file untouched, and that readings can be stored while an
 * export runs.
 */
#include "reports/calc_reader.h"
#include "reports/report_export.h"
#include "reports/report_store.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QDate kFrom(2026, 3, 1);
const QDate kTo(2026, 3, 4);

// Hidden files are listed too, so a leftover hidden part file would also be seen.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

class ReportExport : public ::testing::Test {
protected:
    // Station 5 gets one reading with all eight sensor texts at 08:00, then three more at 09–11
    // whose sensor 1 is 20+h (29, 30, 31). That gives station 5 four rows.
    void SetUp() override
    {
        db.add(5, QStringLiteral("2026-03-02 08:00:00"),
               {QStringLiteral("25.3"), QStringLiteral("201"), QStringLiteral("202"),
                QStringLiteral("200"), QStringLiteral("5"), QStringLiteral("-3.5"),
                QStringLiteral("100.5"), QStringLiteral("")});
        for (int h = 9; h <= 11; ++h)
            db.add(5, QStringLiteral("2026-03-02 %1:00:00").arg(h, 2, 10, QLatin1Char('0')),
                   {QString::number(20 + h)});
        db.add(12, QStringLiteral("2026-03-01 08:00:00"), {QStringLiteral("40")});
        db.add(3, QStringLiteral("2026-03-03 08:00:00"), {QStringLiteral("30")});
        db.store();
    }

    // The callback receives the rows done and the total. Returning false cancels the export, as
    // the cancel test relies on.
    ReportExportOutcome run(int station, const QString& name,
                            std::function<bool(qint64, qint64)> progress = {})
    {
        const ReportExportRequest request{station, kFrom, kTo, db.home.path(name)};
        return exportReportWorkbook(db.home.context(), request, progress);
    }

    ReportStore db;
};

// Four rows give progress steps of 1/4, 2/4, 3/4 and 4/4, that is 250 to 1000 per mille. The sheet
// has its title in row 2, the date range in G3:H3, headings in row 4 and data in rows 5–8. A table
// size of 8 shows nothing follows the data.
TEST_F(ReportExport, FourRowsFillRowsFiveToEightWithProgressInQuarters)
{
    QList<int> shown;
    const auto outcome = run(5, QStringLiteral("报表.xlsx"), [&](qint64 r, qint64 n) {
        shown << progressPerMille(r, n);
        return true;
    });
    ASSERT_EQ(outcome.result, ReportExportOutcome::Result::Written) << outcome.error.toStdString();
    EXPECT_EQ(outcome.rows, 4);
    EXPECT_EQ(shown, (QList<int>{250, 500, 750, 1000}));
    if (!CalcReader::available())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook is not read back";
    const auto t = CalcReader::read(db.home.path(QStringLiteral("报表.xlsx")));
    ASSERT_TRUE(t);
    EXPECT_EQ(cellAt(*t, 2, 1), "005号站点混凝土测温数据报表");
    EXPECT_EQ(cellAt(*t, 3, 7), "日期范围：");
    // The date range is written as year/month/day without leading zeros.
    EXPECT_EQ(cellAt(*t, 3, 8), "2026/3/1～2026/3/4");
    const QStringList headings{"数据接收时间", "站点号",   "1#传感器", "2#传感器", "3#传感器",
                               "4#传感器",     "5#传感器", "6#传感器", "7#传感器", "8#传感器"};
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(cellAt(*t, 4, c), headings[c - 1]) << c;
    const QStringList first{"2026-03-02 08:00:00",
                            "5",
                            "25.3℃",
                            "故障 ",
                            "---- ",
                            "(?\?) ",
                            "05.0℃",
                            "-03.5℃",
                            "100.5℃",
                            "00.0℃"};
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(cellAt(*t, 5, c), first[c - 1]) << c;
    EXPECT_EQ(cellAt(*t, 6, 1), "2026-03-02 09:00:00");
    EXPECT_EQ(cellAt(*t, 6, 3), "29.0℃");
    EXPECT_EQ(cellAt(*t, 8, 1), "2026-03-02 11:00:00");
    EXPECT_EQ(cellAt(*t, 8, 3), "31.0℃");
    EXPECT_EQ(t->size(), 8u);
}

// Station 999 exports every station, ordered by station number (3, the four rows of 5, then 12),
// with 999 in the title.
TEST_F(ReportExport, AllStationsAreOrderedByStationAndTitled999)
{
    if (!CalcReader::available())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook is not read back";
    ASSERT_EQ(run(999, QStringLiteral("all.xlsx")).result, ReportExportOutcome::Result::Written);
    keepWorkbook(db.home.path(QStringLiteral("all.xlsx")), QStringLiteral("report_all.xlsx"));
    const auto t = CalcReader::read(db.home.path(QStringLiteral("all.xlsx")));
    ASSERT_TRUE(t);
    EXPECT_EQ(cellAt(*t, 2, 1), "999号站点混凝土测温数据报表");
    QStringList stations;
    for (int r = 5; r <= static_cast<int>(t->size()); ++r)
        stations << cellAt(*t, r, 2);
    EXPECT_EQ(stations, (QStringList{"3", "5", "5", "5", "5", "12"}));
}

// Station 77 has no readings, so the result is NoData. The cancel callback returns true on its
// first call and false on its second, so the export stops after two rows. None of the runs may
// change `keep.xlsx` or leave a ".part" file beside it.
TEST_F(ReportExport, NoDataCancelAndFailureLeaveTheChosenFileAsItWas)
{
    db.home.writeFile(QStringLiteral("keep.xlsx"), "previous export");
    const QString keep = QStringLiteral("keep.xlsx");

    EXPECT_EQ(run(77, keep).result, ReportExportOutcome::Result::NoData);

    int calls = 0;
    const auto cancelled = run(5, keep, [&](qint64, qint64) { return ++calls < 2; });
    EXPECT_EQ(cancelled.result, ReportExportOutcome::Result::Cancelled);
    EXPECT_EQ(cancelled.rows, 2);

    EXPECT_EQ(db.home.readFile(keep), "previous export");
    EXPECT_EQ(folderEntries(db.home.path(QString())).filter(QStringLiteral(".part")),
              QStringList{});

    const auto failed = run(5, QStringLiteral("no/such/folder/x.xlsx"));
    EXPECT_EQ(failed.result, ReportExportOutcome::Result::Failed);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("文件夹不存在")))
        << failed.error.toStdString();
}

// A second `MeasurementStore` inserts a reading after rows 1 and 3 while the export is still
// reading. Both inserts must succeed and both rows must remain in the store.
TEST_F(ReportExport, APatrolThatStoresReadingsDuringTheExportLosesNothing)
{
    MeasurementStore store(db.home.context());
    const qint64 before = store.rowCount();
    QList<bool> stored;
    const auto outcome = run(999, QStringLiteral("during.xlsx"), [&](qint64 r, qint64) {
        // A patrol runs inside the window's event processing.
        if (r == 1 || r == 3) {
            std::array<QString, 8> t;
            t.fill(QStringLiteral("20"));
            stored << store.insert(measurementRowAt(QDateTime(QDate(2026, 3, 2), QTime(12, 0)),
                                                    QStringLiteral("0005"), QStringLiteral("5"),
                                                    t));
        }
        return true;
    });
    EXPECT_EQ(outcome.result, ReportExportOutcome::Result::Written);
    EXPECT_EQ(stored, (QList<bool>{true, true}));
    EXPECT_EQ(store.rowCount(), before + 2);
}

// A bare `TempHome` has no store files, so reading fails. The reason is reported, and no file is
// created at the target path.
TEST(ReportExportStore, AStoreThatCannotBeReadIsAFailureWithItsReason)
{
    TempHome home;
    const ReportExportRequest request{5, kFrom, kTo, home.path(QStringLiteral("x.xlsx"))};
    const auto outcome = exportReportWorkbook(home.context(), request, {});
    EXPECT_EQ(outcome.result, ReportExportOutcome::Result::Failed);
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("无法读取测量数据库")));
    EXPECT_FALSE(QFileInfo::exists(request.path));
}

} // namespace
