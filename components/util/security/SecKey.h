// The signing-key file and the argument signature of a downloader start. Each start gets a fresh
// Ed25519 key pair; its seed is sealed in "<download folder>/.dlstorage/seckeys/<uuid>.bin"
// ("FMSK", version 1, then scheme 1: the current user's secret box with the master key as
// entropy; or scheme 2: XChaCha20-Poly1305 under the master key with the 6 header bytes as
// additional data, 78 bytes in all). The downloader reads the file back and checks "--sig:".
//
// Nothing here throws or reports to the caller: a failure is logged and gives a not-ok or empty
// result, and the downloader is started unsigned. Key files are 0600 in a 0700 folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct KeyFileResult
{
    bool ok = false;
    QByteArray secretKey; // the 64-byte Ed25519 secret key
    QString pathArgument; // "--secKeyPath:" + Base64 of the path's UTF-8
    QString path;         // absolute
};

class SecKey
{
public:
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    // Which sealing a key file gets. Automatic: scheme 1 when the secret box works, else 2.
    enum class Scheme { Automatic = 0, SecretBox = 1, XChaCha = 2 };

    // The master key of the shared settings and the system clock.
    SecKey();
    // `masterKey` must be 32 bytes; `now` drives the sweep (empty: the system clock).
    explicit SecKey(QByteArray masterKey, Clock now = {});

    KeyFileResult createKeyFile(const QString &downloadFolder,
                                Scheme scheme = Scheme::Automatic) const;
    // "--sig:" + Base64 of the detached signature of the tokens joined by "\n"; empty on failure.
    static QString signTokens(const QByteArray &secretKey, const QStringList &tokens);
    // Nothing for an empty path or a file that is gone.
    static void removeKeyFile(const QString &path);
    // Deletes the folder's "*.bin" key files more than 24 hours old, except `keepPath`.
    void sweepOrphans(const QString &downloadFolder, const QString &keepPath) const;

    // The shared settings' master key (64 hex digits there); empty when missing or malformed.
    static QByteArray settingsMasterKey();

private:
    QByteArray m_masterKey;
    Clock m_now;
};
