#pragma once

#include <QByteArray>

// Checks of a downloaded updater before it may run: the detached signature
// over the whole file, made with the vendor's Ed25519 key, and the file being
// a program for this platform.

// The vendor's public key (PEM) built into the program.
QByteArray builtInUpdateKey();

// True when `signature` is a valid Ed25519 signature of `data` under the
// public key `publicKeyPem`. Any other key type, a malformed key or signature
// gives false.
bool verifyDetachedSignature(const QByteArray& data, const QByteArray& signature,
                             const QByteArray& publicKeyPem);

// True when the bytes start with the header of an ELF executable for the
// processor and word size this program was built for.
bool isPlatformExecutable(const QByteArray& head);
