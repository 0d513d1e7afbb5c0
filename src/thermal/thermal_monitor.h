#pragma once

#include "thermal/thermal_evaluator.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppContext;
class MainScreenModel;
struct MeasurementRow;

// Replays the whole measurement store through an evaluator, in time order.
// `progress` (may be empty) sees every event; false when the store cannot be
// read (`error` says why). A store without readings is not an error.
bool replayStore(const AppContext& context, ThermalEvaluator& evaluator,
                 const std::function<void(const ThermalEvent&)>& onEvent = {},
                 QString* error = nullptr);

// The thermal watch of the running program: the pours of the settings store,
// evaluated over the stored history when loaded and then on every new reading.
// Each breach and suspect sensor is written to the TrafficLog once when it
// starts and once when it ends; what is active now is shown in the station's
// thermal alarm text on the main screen (beside the temperature-difference
// alarm, which it leaves alone).
class ThermalMonitor {
public:
    // `slotOf` gives the StationSlot of a station number (0 = not on the map).
    ThermalMonitor(const AppContext& context, MainScreenModel& model,
                   std::function<int(int)> slotOf,
                   std::function<void(const QStringList&)> log);
    ~ThermalMonitor();

    // Loads the pours and recomputes the history; the episodes found in the
    // history are not logged again. False when the store could not be read.
    bool reload();
    // One reading just stored.
    void onStored(const MeasurementRow& row);
    // Shows the active breaches of every station again (after the stations
    // were loaded anew and their slots may have moved).
    void showAll();

    const ThermalEvaluator& evaluator() const { return *evaluator_; }

private:
    void showStation(int station);

    const AppContext& context_;
    MainScreenModel& model_;
    std::function<int(int)> slotOf_;
    std::function<void(const QStringList&)> log_;
    std::unique_ptr<ThermalEvaluator> evaluator_;
};
