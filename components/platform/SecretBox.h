// Stand-in for the Windows data-protection service (CryptProtectData for the current user).
//
// Data is sealed with libsodium's crypto_secretbox (XSalsa20-Poly1305) under a 32-byte key in
// $XDG_DATA_HOME/ZorvaGames/keys/user.key, created on first use with mode 0600. A protected blob
// is nonce + ciphertext; callers that store it as text Base64-encode it, as they did the Windows
// blob. A blob that was altered, sealed under another key, or is too short gives an empty result
// and a log line; it never throws.
//
// DPAPI's optional entropy: with entropy given, the box key is BLAKE2b of the entropy keyed with
// the user key (crypto_generichash), so the blob opens only with the same entropy. A failed open
// reports ERROR_INVALID_DATA (13), the code the Windows call gives for it.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class SecretBox
{
public:
    // The current user's box, keyed by the key file above.
    static SecretBox forCurrentUser();
    // A box keyed by the file at `keyFilePath` (created if missing).
    explicit SecretBox(QString keyFilePath);

    // Empty when `plain` is empty or the key file cannot be read or created.
    QByteArray protect(const QByteArray &plain) const;
    // Empty when `blob` is empty, damaged, or was protected under another key.
    QByteArray unprotect(const QByteArray &blob) const;

    // The same with optional entropy (empty entropy: none). A failed unprotect sets `errorCode`
    // to kErrorInvalidData.
    QByteArray protect(const QByteArray &plain, const QByteArray &entropy) const;
    QByteArray unprotect(const QByteArray &blob, const QByteArray &entropy,
                         quint32 *errorCode = nullptr) const;

    static constexpr quint32 kErrorInvalidData = 13;
    // The system's text for kErrorInvalidData.
    static constexpr const char *kErrorInvalidDataText = "The data is invalid.";

    QString keyFilePath() const { return m_keyFilePath; }

private:
    QByteArray loadOrCreateKey() const;
    QByteArray boxKey(const QByteArray &entropy) const;

    QString m_keyFilePath;
};

} // namespace platform
