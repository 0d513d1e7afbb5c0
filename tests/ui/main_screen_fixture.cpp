/*
 * Prepares the program folder and opens the main window for the main screen tests. Store files are
 * created before anything is written or loaded. The device session is built on first need, so
 * useDemoSite and open share one session whichever of them runs first. open sends the window's
 * message boxes, rights prompt and program end into fixture fields, so tests read them instead of
 * meeting real dialogs.
 */
#include "main_screen_fixture.h"

#include "config/station_table.h"
#include "storage/store_files.h"
#include "ui/main/model/demo_home.h"

void MainScreenTest::writeStations(const QStringList& records)
{
    // The store files must exist before the table is saved into the folder.
    ensureStoreFiles(home.context());
    StationTable table;
    // Records are appended in list order, so the first text becomes slot 1. parse's result is
    // dereferenced directly, so every text must be a valid record.
    for (const QString& text : records)
        table.append(*StationRecord::parse(text));
    // A failed save stops the test here, before any window opens on a half-written folder.
    ASSERT_TRUE(table.save(home.context()));
}

void MainScreenTest::useDemoSite()
{
    // The session is built once and later calls reuse it, so the demo site's collector IDs match
    // the bus the window later talks to.
    if (!devices)
        devices = std::make_unique<DeviceSession>(clock, home.context(),
                                                  DeviceSession::Choice{true, QString()});
    // The demo site gets one station for each collector ID that the simulator reports.
    prepareDemoHome(home.context(), devices->simulatedCollectorIds());
}

void MainScreenTest::open(const QString& loginPassword)
{
    ensureStoreFiles(home.context());
    if (!devices)
        devices = std::make_unique<DeviceSession>(clock, home.context(),
                                                  DeviceSession::Choice{true, QString()});
    // The window shares the fixture's virtual clock and the session's link, so idle() drives its
    // timers and the simulator answers its commands.
    window = std::make_unique<FrmMain>(clock, home.context(), devices->link(), loginPassword);
    window->messageBox = [this](const QString& text, const QString& title) {
        messages << title + QLatin1Char('|') + text;
    };
    // The window owns the prompt, while the fixture keeps a raw pointer so tests can set the
    // answer and read the titles. That pointer is valid only while window lives.
    auto answering = std::make_unique<TestPrompt>();
    prompt = answering.get();
    window->rightsPrompt = std::move(answering);
    // Counting the calls, rather than quitting, lets a test check that the program would end, and
    // whether a device command was running at the time.
    window->endProgram = [this](bool insideDeviceCommand) {
        ++ended;
        endedInsideCommand = insideDeviceCommand;
    };
    // The window is loaded before it is sized and shown. A final event pass lets the work queued
    // by show run before the test inspects the window.
    window->load();
    window->resize(1200, 900);
    window->show();
    clock.processEvents();
}
