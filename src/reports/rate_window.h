#pragma once

#include "reports/report_base_window.h"

// frm温变日速率: for one station and a range of days, how much the daily mean
// of each sensor rose or fell from one day to the next (°C per day).
class FrmDailyRate : public ReportBaseWindow {
    Q_OBJECT
public:
    FrmDailyRate(Clock& clock, const AppContext& ctx, const StationTable& table,
                 QWidget* parent = nullptr);

    void refresh() override;
};

// Opens the window modeless from the main screen ("每日温变速率").
FrmDailyRate* showDailyRate(QWidget* parent, Clock& clock, const AppContext& ctx,
                            const StationTable& table);
