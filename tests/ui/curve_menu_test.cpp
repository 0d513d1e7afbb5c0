#include "main_screen_fixture.h"

#include "reports/curve_window.h"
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
    curves->close();
}

} // namespace
