// The main screen's part of the thermal control: the watch over every stored
// reading and the pour settings window.
#include "main_window.h"

#include "common/traffic_log.h"
#include "thermal/curve_limits.h"
#include "thermal/maturity_curve.h"
#include "thermal/pour_settings_dialog.h"
#include "thermal/thermal_assessment_window.h"
#include "thermal/thermal_monitor.h"

std::unique_ptr<ThermalMonitor> FrmMain::makeThermalMonitor()
{
    // The curve window draws the limits of the station's pours.
    curveLimitSource() = thermalLimitLines;
    // ... and can show the maturity of its sensors instead of their temperatures.
    curveQuantities() = maturityCurveQuantities();
    return std::make_unique<ThermalMonitor>(
        ctx_, model_, [this](int station) { return table_.slotOfStation(station); },
        [this](const QStringList& items) { WriteTrafficLog(ctx_, items); });
}

void FrmMain::readingStored(const MeasurementRow& row)
{
    thermal_->onStored(row);
}

void FrmMain::openThermalRules()
{
    PourSettingsDialog dialog(ctx_, this);
    dialog.messageBox = messageBox;
    dialog.saved = [this] { thermal_->reload(); };
    if (runDialog)
        runDialog(dialog);
    else
        dialog.exec();
}

void FrmMain::openThermalAssessment()
{
    ThermalAssessmentWindow window(clock_, ctx_, this);
    window.messageBox = messageBox;
    if (runDialog)
        runDialog(window);
    else
        window.exec();
}
