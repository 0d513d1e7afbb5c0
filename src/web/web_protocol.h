#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The exchange with the web publishing server: one GET whose query carries the
// account, the password, a "|"-joined payload and a six-digit nonce; the reply
// is a short text of "|"-separated fields.

// Operation codes of the payload's first field.
enum class WebOperation { Test = 0, StoreReading = 1, DeleteAll = 2, SetAdminPassword = 3, Statistics = 4 };

// Outcome of one request: the flag, the reply text (field 2, empty when there
// is none) and the message shown to the user.
struct WebResult {
    bool ok = false;
    QString replyText;
    QString message;
};

// "http://" in front unless the host already contains it (any case), a final
// "/" unless it ends with one, then "ZelkWebData/DtoSvr.asp?". An address typed
// with "https://" keeps its scheme. Empty for an empty host.
QString requestBase(const QString& host);

// The full request address as text: base + "MyArg=" + user "@" password "@"
// payload "@" nonce, every part exactly as given.
QString requestAddress(const QString& host, const QString& user, const QString& password,
                       const QString& payload, int nonce);

// The address handed to the HTTP client. Letters, digits, "@", "_", ".", ":",
// "/", "?", "=", "-" and the other characters a URL may carry travel as they
// are; characters a URL cannot carry at all ("|", blanks, "%", "#", quotes,
// non-ASCII text, ...) are percent-encoded, so that the server's query decoding
// gives back exactly the text of requestAddress().
QUrl requestUrl(const QString& address);

// A nonce from 0 to 999999, and its six-digit form (42 -> "000042").
int drawNonce();
QString nonceText(int nonce);

// The payloads of the console operations: 14 fields, "3" with the new
// administrator password has 16.
QString operationPayload(WebOperation operation, const QString& adminPassword = {});

// Splits a reply body at "|" (line breaks stay inside the fields): fewer than
// three fields is a failure; otherwise success when field 1 contains `user`.
WebResult interpretReply(const QString& body, const QString& user);
// The reply body as text: UTF-8 when it is valid UTF-8, GBK otherwise.
QString replyBodyText(const QByteArray& body);

// Pages of the web application, built from the host text as typed.
QString browseAddress(const QString& host);
QString adminAddress(const QString& host);
QString adminSetupAddress(const QString& host, const QString& account, const QString& adminPassword);
