#include "webserver/publish_arg.h"

#include <QDate>
#include <QTime>

namespace {

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Visible ASCII (no blank, no control characters, nothing beyond 0x7e).
bool printableAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
    }
    return true;
}

// A field value: printable text of any script, no control characters.
bool printableText(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

int expectedFieldCount(WebOperation operation)
{
    return operation == WebOperation::SetAdminPassword ? 16 : 14;
}

} // namespace

std::optional<PublishArg> parsePublishArg(const QString& myArg)
{
    if (myArg.size() > kMaxArgChars)
        return std::nullopt;
    const QStringList parts = myArg.split(QLatin1Char('@'));
    if (parts.size() != 4)
        return std::nullopt;
    const QString& account = parts.at(0);
    const QString& password = parts.at(1);
    const QString& nonce = parts.at(3);
    if (account.size() > 32 || !allDigits(account))
        return std::nullopt;
    if (password.isEmpty() || password.size() > 64 || !printableAscii(password))
        return std::nullopt;
    if (nonce.size() != 6 || !allDigits(nonce))
        return std::nullopt;
    const QStringList fields = parts.at(2).split(QLatin1Char('|'));
    const QString& code = fields.first();
    if (code.size() != 1 || code.at(0) < QLatin1Char('0') || code.at(0) > QLatin1Char('4'))
        return std::nullopt;
    PublishArg arg;
    arg.operation = static_cast<WebOperation>(code.at(0).unicode() - '0');
    if (fields.size() != expectedFieldCount(arg.operation))
        return std::nullopt;
    for (const QString& field : fields) {
        if (!printableText(field))
            return std::nullopt;
    }
    arg.account = account;
    arg.password = password;
    arg.fields = fields;
    return arg;
}

std::optional<PublishedReading> parseReading(const QStringList& fields)
{
    if (fields.size() != 14 || fields.at(0) != QLatin1String("1"))
        return std::nullopt;
    PublishedReading r;
    // The program's MyId is the reading's time as yyyymmddhhmmss (14 digits).
    if (fields.at(1).size() > 18 || !allDigits(fields.at(1)))
        return std::nullopt;
    r.myId = fields.at(1).toLongLong();
    const QDate date = QDate::fromString(fields.at(2), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(fields.at(3), QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    r.date = fields.at(2);
    r.time = fields.at(3);
    r.collector = fields.at(4);
    if (r.collector.isEmpty() || r.collector.size() > 8 || !printableAscii(r.collector))
        return std::nullopt;
    if (fields.at(5).size() > 6 || !allDigits(fields.at(5)))
        return std::nullopt;
    r.station = fields.at(5).toInt();
    for (int i = 6; i < 14; ++i) {
        if (fields.at(i).size() > 16)
            return std::nullopt;
        r.values << fields.at(i);
    }
    return r;
}

bool acceptableAdminPassword(const QString& password)
{
    return password.size() >= 4 && password.size() <= 32 && printableAscii(password);
}
