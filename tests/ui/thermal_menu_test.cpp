/*
 * Drives the main screen's thermal-control entries end to end: the rules dialog saves a pour
 * through PourStore and the thermal watch takes it over, and on the demo site a pour with a low
 * custom maximum produces a breach. Each test replaces window->runDialog so modal dialogs are
 * driven inside the hook instead of waiting for a user, and reads the prompts the fixture collects
 * in messages. idle lets the screen run for the given milliseconds of simulated time so patrols
 * happen. The breach test then follows the pour through the map tag, the log, the assessment
 * export and print, and the curve window's limit line and maturity series.
 */
#include "main_screen_fixture.h"

#include "storage/store_files.h"
#include "thermal/pour.h"
#include "thermal/pour_settings_dialog.h"
#include "reports/curve_chart.h"
#include "reports/curve_window.h"
#include "thermal/thermal_assessment_window.h"
#include "thermal/thermal_monitor.h"

#include <QFileInfo>
#include <QLabel>
#include <QPrinter>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace {

TEST_F(MainScreenTest, ThermalRulesEntrySavesPoursAndRejectsWrongTexts)
{
    // Only station 1 fills the pour-time field and station 2 leaves it empty, so the saved pour's
    // placement time can only come from station 1.
    writeStations({"1;1001;1500;1500;2026-03-01 08:00;11111111;1",
                   "2;1002;4500;1500;;11111111;1"});
    open();
    QAction* entry = window->action(MainCommand::ThermalRules);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString::fromUtf8("温控分区与规则设置"));
    ASSERT_TRUE(entry->isEnabled());

    int opened = 0;
    // The hook handles only PourSettingsDialog and returns 0 for any other dialog; opened proves
    // the entry showed the dialog exactly once.
    window->runDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<PourSettingsDialog*>(&d);
        if (!dialog)
            return 0;
        ++opened;
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("温控分区与规则设置"));
        dialog->addPour();
        auto* stations = dialog->findChild<QLineEdit*>(QStringLiteral("txtStations"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("txtName"));
        auto* rules = dialog->findChild<QComboBox*>(QStringLiteral("cboRuleSet"));
        auto* limit = dialog->findChild<QLineEdit*>(QStringLiteral("txtLimit2"));
        EXPECT_FALSE(limit->isEnabled()); // fixed rule sets show their own limits
        EXPECT_EQ(limit->text(), QStringLiteral("25"));
        name->setText(QString::fromUtf8("底板一区"));
        // "1,x" is not a comma-separated list of station numbers, so saving is refused and the
        // last message names that rule, leaving the dialog open for the second attempt.
        stations->setText(QStringLiteral("1,x"));
        EXPECT_FALSE(dialog->saveClicked());
        EXPECT_TRUE(messages.last().contains(QString::fromUtf8("所含站点须为以逗号分隔的站点编号")))
            << messages.last().toStdString();
        stations->setText(QStringLiteral("1,2"));
        // Picking the custom rule set unlocks the limit field, which the fixed set showed
        // read-only with its own value of 25.
        rules->setCurrentIndex(rules->findText(QString::fromUtf8("自定义限值")));
        EXPECT_TRUE(limit->isEnabled());
        limit->setText(QStringLiteral("18.5"));
        keepScreenshot(dialog, QStringLiteral("thermal_rules.png"));
        EXPECT_TRUE(dialog->saveClicked());
        return 0;
    };
    entry->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(messages.last(), QString::fromUtf8("提示：|温控分区设置已保存。"));
    const std::vector<PourConfig> pours = PourStore(home.context()).load();
    ASSERT_EQ(pours.size(), 1u);
    EXPECT_EQ(pours[0].name, QString::fromUtf8("底板一区"));
    EXPECT_EQ(pours[0].stations, (std::vector<int>{1, 2}));
    EXPECT_EQ(pours[0].ruleSet, RuleSetId::Custom);
    // The value typed into txtLimit2 is stored under ThermalRule::CoreSurface.
    EXPECT_EQ(pours[0].customLimits[ThermalRule::CoreSurface], 18.5);
    // The placement time comes from the stations' pour-time field.
    EXPECT_EQ(pours[0].placedAt, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    // The watch took the saved pours over.
    EXPECT_EQ(window->thermal().evaluator().pours().size(), 1u);
}

// The demo site with a pour whose limits the hydration curves exceed: the
// patrols store readings, the breach shows on the map beside the station and
// is written to the TrafficLog once.
TEST_F(MainScreenTest, OnTheDemoSiteABreachShowsOnTheMapAndInTheLog)
{
    useDemoSite();
    ensureStoreFiles(home.context());
    PourConfig pour;
    pour.name = QString::fromUtf8("演示分区");
    // Placed one day before the simulated clock, so the pour is already under watch when the first
    // patrol runs.
    pour.placedAt = clock.now().addDays(-1);
    pour.stations = {1};
    pour.coreSensor = 1;
    pour.surfaceSensor = 8;
    pour.ruleSet = RuleSetId::Custom;
    // A custom maximum of 5.0 is below what the demo curves reach, so the first patrols already
    // breach it.
    pour.customLimits[ThermalRule::Maximum] = 5.0;
    ASSERT_TRUE(PourStore(home.context()).save({pour}));
    open();
    // After 45 simulated minutes of patrols the log must still hold the breach only once, so a
    // breach that lasts is not written again on every reading.
    idle(45 * 60 * 1000);
    const int slot = window->stationTable().slotOfStation(1);
    ASSERT_GT(slot, 0);
    EXPECT_TRUE(window->model().station(slot).thermalTag.startsWith(QString::fromUtf8("最高温度")))
        << window->model().station(slot).thermalTag.toStdString();
    EXPECT_TRUE(window->model().station(slot).alarmMarkVisible);
    const QString log = QString::fromUtf8(home.readFile("log/HID_.log"));
    EXPECT_EQ(log.count(QString::fromUtf8("温控超限，演示分区，1#站点，最高温度")), 1) << log.toStdString();
    window->alarmMarkHovered(slot);
    keepScreenshot(window.get(), QStringLiteral("thermal_breach_map.png"));

    // The assessment of the pour: shown, exported and printed to PDF.
    const QString pdf = home.path(QStringLiteral("assessment.pdf"));
    QString exported;
    bool printed = false;
    window->runDialog = [&](QDialog& d) {
        auto* assessment = qobject_cast<ThermalAssessmentWindow*>(&d);
        if (!assessment)
            return 0;
        EXPECT_EQ(assessment->windowTitle(), QString::fromUtf8("温控评估"));
        EXPECT_EQ(assessment->pourBox()->currentText(), QString::fromUtf8("演示分区"));
        // Both hooks are replaced so the export does not open the file and the print goes to the
        // PDF file without a printer dialog.
        assessment->openFile = [](const QString&) { return true; };
        assessment->choosePrinter = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        auto* maturity = assessment->findChild<QLabel*>(QStringLiteral("picMaturity"));
        EXPECT_TRUE(maturity && !maturity->pixmap().isNull());
        keepScreenshot(assessment, QStringLiteral("thermal_assessment.png"));
        exported = assessment->exportClicked();
        printed = assessment->printClicked();
        return 0;
    };
    QAction* entry = window->action(MainCommand::ThermalAssessment);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString::fromUtf8("温控评估"));
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(exported, home.path(QString::fromUtf8("报表/温控评估.xlsx")));
    EXPECT_GT(QFileInfo(exported).size(), 0);
    EXPECT_TRUE(printed);
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // The station's curve carries the pour's maximum as a red line.
    window->runDialog = nullptr;
    window->stationTable().setSelectedSlot(slot);
    window->action(MainCommand::StationCurve)->trigger();
    auto* curves = window->findChild<CurveWindow*>();
    ASSERT_NE(curves, nullptr);
    idle(1000);
    ASSERT_NE(curves->chart(), nullptr);
    ASSERT_EQ(curves->chart()->limitLines().size(), 1u);
    EXPECT_EQ(curves->chart()->limitLines()[0],
              (CurveLimitLine{5.0, QString::fromUtf8("演示分区 最高温度限值 5.0℃")}));
    const QImage picture = curves->chart()->image();
    const int y = static_cast<int>(curves->chart()->geometry().yOf(5.0) / 15);
    // Counts pure red pixels on the image row where 5.0 lies; more than 20 shows the limit line is
    // actually drawn, not only listed in limitLines.
    int red = 0;
    for (int x = 0; x < picture.width(); ++x)
        red += picture.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, 20);
    keepScreenshot(curves, QStringLiteral("thermal_curve_limits.png"));

    // ... and shows the maturity of the station's sensors from the pour's placement on.
    QComboBox* shown = curves->Combo3();
    ASSERT_EQ(shown->count(), 3);
    EXPECT_EQ(shown->itemText(1), QString::fromUtf8("成熟度(℃·h)"));
    shown->setCurrentIndex(1);
    // QComboBox emits activated only for user choices, not for setCurrentIndex, so the test emits
    // it itself to make the window switch to the maturity scale.
    emit shown->activated(1);
    ASSERT_TRUE(curves->chart()->series().has_value());
    EXPECT_TRUE(curves->chart()->series()->hasPoints());
    EXPECT_TRUE(curves->chart()->limitLines().size() == 1u); // kept, but not drawn on this scale
    // The image must change once the maturity series replaces the temperature curve.
    EXPECT_NE(curves->chart()->image(), picture);
    keepScreenshot(curves, QStringLiteral("thermal_curve_maturity.png"));
}

} // namespace
