/*
 * Builds the publishing server's GET address, draws and formats its nonce, builds the fixed-width
 * operation payloads, reads the reply and gives the web application's page addresses.
 * requestAddress() puts requestBase() in front of the "@"-joined account, password, payload and
 * nonce. requestUrl() turns that text into the QUrl handed to the client, and interpretReply()
 * turns the decoded body into a WebResult.
 */
#include "web/web_protocol.h"

#include "common/text_codec.h"
#include "web/web_texts.h"

#include <QStringList>

#include <algorithm>

#include <chrono>
#include <random>

QString requestBase(const QString& host)
{
    if (host.isEmpty())
        return QString();
    const QString lower = host.toLower();
    QString base = lower.contains(QStringLiteral("http://")) || lower.startsWith(QStringLiteral("https://"))
                       ? host
                       : QStringLiteral("http://") + host;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + web_texts::requestPath();
}

QString requestAddress(const QString& host, const QString& user, const QString& password,
                       const QString& payload, int nonce)
{
    return requestBase(host) + web_texts::argName() + user + QLatin1Char('@') + password +
           QLatin1Char('@') + payload + QLatin1Char('@') + nonceText(nonce);
}

QUrl requestUrl(const QString& address)
{
    // "%" and "#" would change the meaning of what follows them; every other
    // character a URL cannot carry is encoded by the URL parser itself.
    QString text = address;
    // "%" is escaped first; done after "#", it would turn the "%23" just written into "%2523".
    text.replace(QLatin1Char('%'), QStringLiteral("%25"));
    text.replace(QLatin1Char('#'), QStringLiteral("%23"));
    return QUrl(text, QUrl::TolerantMode);
}

int drawNonce()
{
    // One generator per thread, seeded from the clock and the system's
    // entropy, so that two requests within the same clock tick still differ.
    thread_local std::mt19937 generator([] {
        std::random_device entropy;
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        std::seed_seq seed{entropy(), entropy(), static_cast<unsigned>(ticks),
                           static_cast<unsigned>(ticks >> 32)};
        return std::mt19937(seed);
    }());
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int nonce = static_cast<int>(1e6f * unit(generator));
    // Float rounding can bring the product to 1000000; the clamp brings it back to six digits.
    return std::clamp(nonce, 0, 999999);
}

QString nonceText(int nonce)
{
    return QStringLiteral("%1").arg(nonce, 6, 10, QLatin1Char('0'));
}

QString operationPayload(WebOperation operation, const QString& adminPassword)
{
    // The operation code is the first field. Test gives "0" and thirteen "0" fields, 14 in all,
    // while SetAdminPassword gives "3", the password and fourteen "0" fields, 16 in all.
    QStringList fields{QString::number(static_cast<int>(operation))};
    if (operation == WebOperation::SetAdminPassword) {
        fields << adminPassword;
        for (int i = 0; i < 14; ++i)
            fields << QStringLiteral("0");
    } else {
        for (int i = 0; i < 13; ++i)
            fields << QStringLiteral("0");
    }
    return fields.join(QLatin1Char('|'));
}

WebResult interpretReply(const QString& body, const QString& user)
{
    const QStringList fields = body.split(QLatin1Char('|'));
    // A body with fewer than two "|" is a failure with an empty reply text.
    if (fields.size() < 3)
        return {false, QString(), web_texts::badReply()};
    WebResult result;
    result.replyText = fields.at(1);
    // The test is a substring match on the first field: user "12345" and body "ok12345|done|x"
    // give ok, with reply text "done".
    result.ok = fields.at(0).contains(user, Qt::CaseSensitive);
    result.message = result.ok ? web_texts::replyOk() : web_texts::accountRejected();
    return result;
}

QString replyBodyText(const QByteArray& body)
{
    return decodeAuto(body);
}

QString browseAddress(const QString& host)
{
    return QStringLiteral("http://") + host + QStringLiteral("/ZelkWebData/");
}

QString adminAddress(const QString& host)
{
    return QStringLiteral("http://") + host + QStringLiteral("/ZelkWebData/Admin.asp");
}

QString adminSetupAddress(const QString& host, const QString& account, const QString& adminPassword)
{
    return adminAddress(host) + QStringLiteral("?UserId=") + account + QStringLiteral("&AdminPW=") +
           adminPassword;
}
