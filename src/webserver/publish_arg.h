#pragma once

#include "web/web_protocol.h"

#include <QString>
#include <QStringList>

#include <optional>

// One reading as a site sends it with operation 1.
struct PublishedReading {
    qint64 myId = 0;
    QString date;      // yyyy-mm-dd, as received by the site
    QString time;      // hh:mm:ss
    QString collector; // four-character hardware ID
    int station = 0;
    QStringList values; // t1..t8 as stored by the site ("23.5", "E1", ...)
};

// A MyArg text taken apart: account @ password @ payload @ nonce.
struct PublishArg {
    QString account;
    QString password;
    WebOperation operation = WebOperation::Test;
    QStringList fields; // the payload's fields, operation code first
};

// Longest MyArg text the server takes; a reading needs well under 300 characters.
inline constexpr qsizetype kMaxArgChars = 2048;

// Checks the whole text strictly: an account of 1..32 digits, a password of
// 1..64 printable ASCII characters, a known operation code with its field
// count, a six-digit nonce, no "@" anywhere else and no control characters.
// Nothing when any part is wrong.
std::optional<PublishArg> parsePublishArg(const QString& myArg);

// The reading of an operation 1 payload: a whole MyId of up to 18 digits, a real date and time,
// a whole station number, a collector ID and eight values of at most 16
// printable characters each. Nothing when any field is malformed.
std::optional<PublishedReading> parseReading(const QStringList& fields);

// An administrator password as operation 3 carries it: 4..32 printable
// characters. The field itself cannot hold "|" or "@".
bool acceptableAdminPassword(const QString& password);
