#pragma once

#include "common/virtual_clock.h"
#include "device/simulator/simulator_backend.h"
#include "shell/user_rights.h"
#include "support/temp_home.h"
#include "ui/main/main_window.h"
#include "ui/main/model/device_session.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Keeps a picture of a window for looking at it, when CORVEXA_SCREENSHOTS
// names a folder; does nothing otherwise.
inline void keepScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("CORVEXA_SCREENSHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name);
}

// Answers the rights prompt from the test and counts the questions.
class TestPrompt : public RightsPrompt {
public:
    std::optional<QString> answer;
    QStringList titles;
    std::optional<QString> askPassword(const QString&, const QString& title) override
    {
        titles << title;
        return answer;
    }
};

// The main screen on the device simulator's default bus and a virtual clock,
// in a fresh ProgramFolder. Message boxes and rights prompts are answered by the
// test; the end of the program is counted.
class MainScreenTest : public ::testing::Test {
protected:
    // Writes AppSetting.ini and the station table (record texts, slot order)
    // before the window opens.
    void writeSettings(const QByteArray& ini) { home.writeFile("AppSetting.ini", ini); }
    void writeStations(const QStringList& records);
    // The demonstration site: one station per simulated collector.
    void useDemoSite();
    // Builds, loads and shows the window (1200 x 900).
    void open(const QString& loginPassword = QString());

    SimulatorBackend& simulator() { return *devices->simulator(); }
    UsbLink& link() { return devices->link(); }
    // Lets virtual time pass with the program idle (timers and events run).
    void idle(std::int64_t ms) { clock.advance(ms); }

    TempHome home;
    VirtualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0))};
    std::unique_ptr<DeviceSession> devices;
    std::unique_ptr<FrmMain> window;
    TestPrompt* prompt = nullptr;
    QStringList messages; // "title|text"
    int ended = 0;
    bool endedInsideCommand = false;
};
