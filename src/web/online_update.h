#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "web/http_getter.h"
#include "web/network_state.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Where the update comes from and what the downloads may take.
struct UpdateSource {
    // The locator file "svr2ip.txt" on the vendor's web server.
    QString locatorUrl;
    // Port of the update server when the locator names none.
    int serverPort = 81;
    // The key that must have signed the updater (PEM).
    QByteArray publicKeyPem;
    int timeoutMs = 60000;
    // Pause after each finished download.
    int pauseMs = 5000;

    // The vendor's locator (the environment variable CORVEXA_UPDATE_LOCATOR
    // names another one) and the built-in key.
    static UpdateSource standard();
};

// What the update needs from its window.
class UpdateView {
public:
    virtual ~UpdateView() = default;
    virtual void addLine(const QString& line) = 0;
    virtual bool askYesNo(const QString& question, const QString& caption) = 0;
    // Starts the updater as a separate program; false when it cannot start.
    virtual bool startUpdater(const QString& program, const QStringList& arguments) = 0;
    // Ends this program at once, without the exit procedure.
    virtual void endProgram() = 0;
};

// Version texts: each number with at least four digits.
QStringList versionTexts(const std::array<int, 3>& version);
// The offered version from the first line of the version file: "," read as
// ".", the first three numbers with four digits, later parts unchanged;
// nothing when the line has fewer than three numbers.
std::optional<QStringList> offeredVersion(const QString& firstLine);
// True when the offered version text sorts after the own one (both joined
// with ".", compared character by character).
bool isNewer(const QStringList& own, const QStringList& offered);
// The update server named by the locator file's content.
QString updateServerAddress(const QByteArray& locator);
// "http://" + address + ":81" (unless the address carries its own port) +
// "/updateOnline/KVR_HID".
QString updateBase(const QString& address, int defaultPort);

// CheckForUpdate of the window FrmUpdate.
class OnlineUpdate {
public:
    OnlineUpdate(Clock& clock, const AppContext& ctx, NetworkProbe& network, UpdateView& view,
                 UpdateSource source, std::array<int, 3> ownVersion);

    void CheckForUpdate();
    // Downloads `url` into `path` (deleted first); false on any failure, and
    // then the file is absent.
    bool DownLoad(const QString& url, const QString& path, int pauseMs);

private:
    struct Fetched {
        bool ok = false;
        QByteArray body;
    };
    Fetched fetch(const QString& url, qint64 maxBytes);
    bool fetchUpdater(const QString& base, const QString& path);

    Clock& clock_;
    const AppContext& ctx_;
    NetworkProbe& network_;
    UpdateView& view_;
    UpdateSource source_;
    std::array<int, 3> own_;
    HttpGetter getter_;
};
