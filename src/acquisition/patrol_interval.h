#pragma once

#include <QString>

// The automatic patrol interval, read from the caption of the interval label
// at every tick: a caption containing "手动" is manual mode (no automatic
// patrol); one containing "分钟" gives its leading number in minutes; one
// containing "秒" its leading number in seconds (seconds win over minutes);
// any other caption gives 0 seconds.
struct PatrolInterval {
    enum class Unit { Manual, Minutes, Seconds, Other };
    Unit unit = Unit::Other;
    double seconds = 0;

    static PatrolInterval fromCaption(const QString& caption);
    bool manual() const { return unit == Unit::Manual; }
    // Status-bar text of the interval: "巡检间隔:1800秒。", "巡检间隔:手动模式", ...
    QString panelText() const;
    // Countdown label text for a tick counter.
    QString countdownText(long long tickCounter) const;
};
