#pragma once

#include <QString>

// Salted PBKDF2-HMAC-SHA256 password records, "pbkdf2-sha256$<rounds>$<salt hex>$<hash hex>".
// Neither the password nor anything that gives it back is ever stored.
namespace password_hash {

// Rounds for the administrator password (typed by people, checked rarely).
inline constexpr int kAdminRounds = 120000;
// Rounds for a site's publish password (checked on every request of the site;
// it is derived by the program, not chosen by a person).
inline constexpr int kPublishRounds = 2000;

// A new record with a fresh random salt; empty when the system cannot give
// random bytes.
QString make(const QString& password, int rounds);
// True when `password` matches `record`. The digests are compared in constant
// time; a malformed record matches nothing.
bool matches(const QString& password, const QString& record);
// Compares two byte strings in time that depends only on their lengths.
bool sameBytes(const QByteArray& a, const QByteArray& b);

} // namespace password_hash
