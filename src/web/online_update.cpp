/*
 * Runs the online update check: locate the update server, compare versions, then download the
 * updater and check it before handing over. CheckForUpdate drives the steps in order and reports
 * each one through UpdateView. fetch turns HttpGetter's callback into a wait that keeps the
 * clock's events running, and DownLoad stores a fetch on disk. fetchUpdater keeps the downloaded
 * updater only when it is an executable for this platform with a valid signature under the
 * configured key. The free helpers pad version numbers to four digits, so plain text comparison
 * orders them, and build the server base address from the locator.
 */
#include "web/online_update.h"

#include "common/text_codec.h"
#include "web/update_signature.h"
#include "web/web_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The largest file the update downloads.
constexpr qint64 kMaxDownloadBytes = 256LL * 1024 * 1024;
// Byte limit passed to the getter for the locator and signature downloads.
constexpr qint64 kMaxSmallFileBytes = 64 * 1024;

QString fourDigits(const QString& number)
{
    // Pads only: "7" gives "0007", while "12345" stays five digits.
    return number.rightJustified(4, QLatin1Char('0'));
}

} // namespace

UpdateSource UpdateSource::standard()
{
    UpdateSource s;
    // An unset and an empty variable both fall back to the built-in locator.
    const QString configured = qEnvironmentVariable("CORVEXA_UPDATE_LOCATOR");
    // The vendor's address; a reserved name that never resolves until the
    // vendor's server is named here.
    s.locatorUrl = configured.isEmpty() ? QStringLiteral("http://update.corvexa.example/svr2ip.txt")
                                        : configured;
    s.publicKeyPem = builtInUpdateKey();
    return s;
}

QStringList versionTexts(const std::array<int, 3>& version)
{
    QStringList texts;
    // For example {1, 2, 30} gives ["0001", "0002", "0030"].
    for (const int n : version)
        texts << fourDigits(QString::number(n));
    return texts;
}

std::optional<QStringList> offeredVersion(const QString& firstLine)
{
    QString line = firstLine.trimmed();
    // "1,2,30" becomes "1.2.30" and then ["0001", "0002", "0030"]. "1.2.30.beta" keeps "beta" as a
    // fourth part, but "1.2.x" gives nullopt.
    line.replace(QLatin1Char(','), QLatin1Char('.'));
    QStringList parts = line.split(QLatin1Char('.'));
    if (parts.size() < 3)
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    for (int i = 0; i < 3; ++i) {
        const QString part = parts.at(i).trimmed();
        if (!number.match(part).hasMatch())
            return std::nullopt;
        parts[i] = fourDigits(part);
    }
    return parts;
}

bool isNewer(const QStringList& own, const QStringList& offered)
{
    // With padding, "0001.0002.0030" sorts before "0001.0002.0100", so the latter is newer. Equal
    // texts are not newer, and an offered list with an extra part such as ".beta" sorts after the
    // same three numbers alone.
    return QString::compare(own.join(QLatin1Char('.')), offered.join(QLatin1Char('.')),
                            Qt::CaseSensitive) < 0;
}

QString updateServerAddress(const QByteArray& locator)
{
    QString text = decodeAuto(locator);
    // "\r\n" pairs and the locator key text are removed before trimming; for example, a body of
    // only a host name and CRLF leaves the bare host name.
    text.remove(QStringLiteral("\r\n"));
    text.remove(web_texts::locatorKey());
    // A file written with bare line feeds or blanks around the name.
    return text.trimmed();
}

QString updateBase(const QString& address, int defaultPort)
{
    const bool hasPort = QRegularExpression(QStringLiteral(":[0-9]+$")).match(address).hasMatch();
    return QStringLiteral("http://") + address +
           (hasPort ? QString() : QStringLiteral(":%1").arg(defaultPort)) + web_texts::updatePath();
}

OnlineUpdate::OnlineUpdate(Clock& clock, const AppContext& ctx, NetworkProbe& network,
                           UpdateView& view, UpdateSource source, std::array<int, 3> ownVersion)
    : clock_(clock), ctx_(ctx), network_(network), view_(view), source_(std::move(source)),
      own_(ownVersion), getter_(clock)
{
}

OnlineUpdate::Fetched OnlineUpdate::fetch(const QString& url, qint64 maxBytes)
{
    Fetched fetched;
    bool finished = false;
    // The callback writes into locals captured by reference, so fetch must not return before it
    // has run; waitUntil guarantees that while keeping events flowing.
    getter_.get(QUrl(url, QUrl::TolerantMode), source_.timeoutMs, maxBytes,
                [&](const HttpOutcome& outcome) {
                    fetched.ok = outcome.success();
                    fetched.body = outcome.body;
                    finished = true;
                });
    waitUntil(clock_, [&] { return finished; });
    return fetched;
}

bool OnlineUpdate::DownLoad(const QString& url, const QString& path, int pauseMs)
{
    // Removing the old file first means a failed download never leaves an earlier file to be read
    // as the new one.
    QFile::remove(path);
    const Fetched fetched = fetch(url, kMaxDownloadBytes);
    if (!fetched.ok)
        return false;
    QFile file(path);
    // A failed open, short write or failed flush all count as failure, and the partial file is
    // deleted.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(fetched.body) != fetched.body.size() || !file.flush()) {
        file.close();
        QFile::remove(path);
        return false;
    }
    file.close();
    // The pause only follows a successful download.
    pauseWithEvents(clock_, pauseMs);
    return true;
}

void OnlineUpdate::CheckForUpdate()
{
    // The route check comes before any request, so an offline PC gets the message without waiting
    // for a timeout.
    if (!IsInternetConnected(network_)) {
        view_.addLine(web_texts::needInternet());
        return;
    }
    // A failed locator fetch leaves an address without a host, which the
    // version download then fails on.
    const Fetched locator = fetch(source_.locatorUrl, kMaxSmallFileBytes);
    const QString base =
        updateBase(updateServerAddress(locator.ok ? locator.body : QByteArray()), source_.serverPort);
    view_.addLine(web_texts::serverAddressFound());

    const QStringList own = versionTexts(own_);
    view_.addLine(web_texts::ownVersionPrefix() + own.join(QLatin1Char('-')));

    const QString versionPath = ctx_.filePath(web_texts::versionFile());
    std::optional<QStringList> offered;
    if (DownLoad(base + QLatin1Char('/') + web_texts::versionFile(), versionPath, source_.pauseMs)) {
        QFile file(versionPath);
        // A version file that cannot be reopened leaves offered empty and gets the same message as
        // a failed download.
        if (file.open(QIODevice::ReadOnly))
            offered = offeredVersion(decodeAuto(file.readLine()));
    }
    if (!offered) {
        view_.addLine(web_texts::noVersionInfo());
        return;
    }
    view_.addLine(web_texts::offeredVersionPrefix() + offered->join(QLatin1Char('-')));
    if (!isNewer(own, *offered)) {
        view_.addLine(web_texts::alreadyNewest());
        return;
    }
    view_.addLine(web_texts::needsUpdate());
    view_.addLine(web_texts::fetchingUpdater());

    const QString updaterPath = ctx_.filePath(web_texts::updaterFile());
    if (!fetchUpdater(base, updaterPath)) {
        view_.addLine(web_texts::noUsableUpdater());
        return;
    }
    view_.addLine(web_texts::updaterFound());
    // The user is asked only after the updater has passed its checks.
    if (!view_.askYesNo(web_texts::closeProgramQuestion(), web_texts::promptTitle())) {
        view_.addLine(web_texts::updateCancelled());
        return;
    }
    if (!view_.startUpdater(updaterPath, QStringList{base})) {
        // Ending the program without a running updater would leave the site
        // without its program.
        view_.addLine(web_texts::updateCancelled());
        return;
    }
    view_.endProgram();
}

bool OnlineUpdate::fetchUpdater(const QString& base, const QString& path)
{
    if (!DownLoad(base + QLatin1Char('/') + web_texts::updaterFile(), path, source_.pauseMs))
        return false;
    QFile file(path);
    // An unreadable file yields an empty program, which the executable check rejects.
    const QByteArray program = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    const Fetched signature =
        fetch(base + QLatin1Char('/') + web_texts::updaterSignatureFile(), kMaxSmallFileBytes);
    // The checks short-circuit, so the signature is verified only for an ELF file of this platform
    // whose signature download succeeded.
    const bool usable = isPlatformExecutable(program) && signature.ok &&
                        verifyDetachedSignature(program, signature.body, source_.publicKeyPem);
    // Only a checked program may be run: anything else does not stay behind.
    if (!usable) {
        QFile::remove(path);
        return false;
    }
    // Execute bits are added only to a verified file; if that fails, CheckForUpdate treats the
    // updater as unusable.
    return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                           QFileDevice::ExeUser);
}
