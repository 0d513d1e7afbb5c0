#pragma once

#include "storage/measurement_row.h"

#include <QDateTime>
#include <QString>

#include <deque>

class AppContext;
class Clock;
class MainScreenModel;

// Saves readings into the measurement store without ever dropping one silently.
//
// A reading the store refuses (read-only folder, full disk, a file locked by
// another program or damaged) is kept in memory, and so is every reading after
// it, so that they reach the store in their order. The kept readings are
// written as soon as the store takes them again: with the next reading and on
// a retry timer. While readings are kept, the model carries the red warning of
// the main screen; the first refusal also writes one TrafficLog line (and the
// main window shows its message box). When saving works again the warning is
// cleared and the status box says how many readings were written late.
//
// Memory is bounded: readings older than kKeepDays before the newest one, and
// any beyond kMaxKept, are given up, oldest first, and that is reported.
class ReadingSaver {
public:
    static constexpr int kRetryMs = 30'000;
    static constexpr int kKeepDays = 7;
    static constexpr int kMaxKept = 200'000;

    ReadingSaver(Clock& clock, const AppContext& app, MainScreenModel& model);
    ~ReadingSaver();
    ReadingSaver(const ReadingSaver&) = delete;
    ReadingSaver& operator=(const ReadingSaver&) = delete;

    // Saves one reading taken at `at`; false when it was kept instead.
    bool save(const MeasurementRow& row, const QDateTime& at);
    // Writes the kept readings; true when none is left.
    bool flush();
    // Tries whether the store takes writes now (at start, before the first
    // reading): a refusal shows the warning at once, a success clears it.
    bool checkNow();

    int keptCount() const { return static_cast<int>(kept_.size()); }
    bool failing() const { return failing_; }
    // Readings given up since the start (memory bound reached).
    int droppedCount() const { return dropped_; }

private:
    struct Kept {
        QDateTime at;
        MeasurementRow row;
    };
    void refused(const QString& engineError);
    void recovered(int written);
    void trim();
    void showWarning();
    void scheduleRetry();

    Clock& clock_;
    const AppContext& app_;
    MainScreenModel& model_;
    std::deque<Kept> kept_;
    QString reason_;
    bool failing_ = false;
    int dropped_ = 0;
    std::uint64_t retryTimer_ = 0;
};
