#pragma once

#include "common/virtual_clock.h"
#include "config/setting_keys.h"
#include "support/temp_home.h"
#include "web_test_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

// A test web server on 127.0.0.1, a fresh ProgramFolder and a virtual clock.
// The server runs in the test's own thread: its work is done while the test
// waits for events.
class WebFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Runs Qt events until `done` holds; false when it still does not after
    // 20 s of real time (a broken exchange, not a slow one: local answers take
    // milliseconds).
    static bool runUntil(const std::function<bool()>& done)
    {
        QEventLoop loop;
        QTimer heartbeat; // wakes the loop up while nothing else happens
        heartbeat.start(50);
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < 20000)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        return done();
    }

    // Publishing settings of the ProgramFolder.
    void configure(const QString& host, const QString& user, const QString& password,
                   bool publish = true)
    {
        const AppContext& ctx = home.context();
        writeSetting(ctx, keys::WebSite, host);
        writeSetting(ctx, keys::WebUserName, user);
        writeSetting(ctx, keys::WebPassWord, password);
        writeSetting(ctx, keys::Send2WebYN, publish ? QStringLiteral("1") : QStringLiteral("0"));
    }

    TempHome home;
    VirtualClock clock;
    WebTestServer server;
};
