#include "main_screen_fixture.h"

#include "reports/curve_window.h"
#include "reports/curve_chart.h"
#include "storage/curve_readings.h"
#include "storage/measurement_store.h"

#include <QComboBox>
#include <QTextEdit>

namespace {

TEST_F(MainScreenTest, TheCurveEntryOpensTheCurveWindowForTheSelectedStation)
{
    writeStations({"1;1001;1500;1500;;11111111;1", "4;1002;4500;1500;;11111111;1"});
    open();
    std::array<QString, 8> values;
    values.fill(QStringLiteral("31.5"));
    ASSERT_TRUE(MeasurementStore(home.context())
                    .insert(measurementRowAt(QDateTime(QDate(2026, 2, 27), QTime(9, 0)), "1002",
                                             "4", values)));
    window->stationTable().setSelectedSlot(2);
    ASSERT_TRUE(window->action(MainCommand::StationCurve)->isEnabled());
    window->action(MainCommand::StationCurve)->trigger();
    auto* curves = window->findChild<CurveWindow*>();
    ASSERT_NE(curves, nullptr);
    EXPECT_TRUE(curves->isVisible());
    EXPECT_EQ(curves->Combo1()->currentText(), QStringLiteral("4"));
    idle(1000);
    EXPECT_EQ(curves->Text1()->toPlainText(), QStringLiteral("该站点在设定的时间段内有数据存在！"));
    keepScreenshot(curves, QStringLiteral("curve_from_menu.png"));
    // The entry again brings the same window forward.
    window->action(MainCommand::StationCurve)->trigger();
    EXPECT_EQ(window->findChildren<CurveWindow*>().size(), 1);
    // Once closed, the entry opens a new one.
    curves->close();
    window->action(MainCommand::StationCurve)->trigger();
    int shown = 0;
    for (CurveWindow* w : window->findChildren<CurveWindow*>())
        shown += w->isVisible() && w != curves ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

} // namespace

namespace {

// The demo site as a new user meets it: the program runs its patrols for a
// while, then the curve of the selected station shows what was stored.
TEST_F(MainScreenTest, OnTheDemoSiteTheCurvesAreTheStoredReadings)
{
    useDemoSite();
    open();
    idle(45 * 60 * 1000);
    const std::vector<MeasurementRow> rows = MeasurementStore(home.context()).stationRows(1);
    ASSERT_GT(rows.size(), 10u);
    window->stationTable().setSelectedSlot(window->stationTable().slotOfStation(1));
    window->action(MainCommand::StationCurve)->trigger();
    auto* curves = window->findChild<CurveWindow*>();
    ASSERT_NE(curves, nullptr);
    idle(1000);
    ASSERT_NE(curves->chart(), nullptr);
    EXPECT_EQ(curves->Text1()->toPlainText(), QStringLiteral("该站点在设定的时间段内有数据存在！"));
    const CurveCells& cells = curves->chart()->cells();
    const QDate start = curves->chart()->geometry().startDate;
    int compared = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const MeasurementRow& row = rows[i];
        const std::string id = row.myId.toStdString();
        const std::optional<int> cell = CurveCells::cellOf(id, start);
        // The last reading of each half hour is the one drawn.
        if (!cell || *cell < 1 || CurveCells::cellOf(rows[i + 1].myId.toStdString(), start) == cell)
            continue;
        for (int k = 1; k <= 8; ++k) {
            const std::optional<double> value = wholeNumber(row.t[size_t(k - 1)].toStdString());
            if (value) {
                EXPECT_EQ(cells.value(k, *cell), roundHalfEven(*value)) << id << " " << k;
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 8); // every sensor of at least one whole half hour
    keepScreenshot(curves, QStringLiteral("curve_demo_site.png"));
}

} // namespace
