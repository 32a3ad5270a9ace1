// The stand-in's signing-key files and argument signatures, written as the client writes them:
// a fresh Ed25519 key pair per start, the seed sealed in "<download folder>/.dlstorage/seckeys/
// <uuid>.bin" (scheme 1 through the data-protection layer with the master key as entropy, scheme 2
// with XChaCha20-Poly1305 under the master key and the 6 header bytes as additional data), and
// "--sig:" over every other argument joined with "\n".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace relayclient {

struct KeyFile
{
    bool ok = false;
    QByteArray secretKey; // 64 bytes
    QString path;
    QString pathArgument; // "--secKeyPath:" + Base64(path)
};

// The master key of the platform's settings (32 bytes; empty when missing or malformed).
QByteArray masterKey();

// Scheme 1 or 2; not ok when the folder cannot be made or sealing fails.
KeyFile createKeyFile(const QString &downloadFolder, int scheme, const QByteArray &masterKey);

// "--sig:" + Base64 of the detached signature; empty on failure.
QString signTokens(const QByteArray &secretKey, const QStringList &tokens);

} // namespace relayclient
