#include "SecretBox.h"

#include "KeyFile.h"
#include "Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = file.readAll();
    return key.size() == int(crypto_secretbox_KEYBYTES) ? key : QByteArray();
}

// A fresh key; concurrent first uses agree on one key (see platform::createKey).
bool createKey(const QString &path)
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    const bool created
        = platform::createKey(QFile::encodeName(path).toStdString(), key, sizeof key);
    sodium_memzero(key, sizeof key);
    return created;
}

} // namespace

SecretBox SecretBox::forCurrentUser()
{
    return SecretBox(userDataRoot() + QStringLiteral("/keys/user.key"));
}

SecretBox::SecretBox(QString keyFilePath)
    : m_keyFilePath(std::move(keyFilePath))
{}

QByteArray SecretBox::loadOrCreateKey() const
{
    if (!sodiumReady()) {
        SPDLOG_ERROR("[secret] libsodium cannot be initialised");
        return {};
    }
    QByteArray key = readKey(m_keyFilePath);
    if (!key.isEmpty())
        return key;
    if (!makeFolder(QFileInfo(m_keyFilePath).absolutePath(), 0700) || !createKey(m_keyFilePath)) {
        SPDLOG_ERROR("[secret] cannot create the key file {}: {}", m_keyFilePath.toStdString(),
                     std::strerror(errno));
        return {};
    }
    key = readKey(m_keyFilePath);
    if (key.isEmpty())
        SPDLOG_ERROR("[secret] the key file {} is unreadable or damaged",
                     m_keyFilePath.toStdString());
    return key;
}

QByteArray SecretBox::boxKey(const QByteArray &entropy) const
{
    const QByteArray userKey = loadOrCreateKey();
    if (userKey.isEmpty() || entropy.isEmpty())
        return userKey;
    QByteArray key(int(crypto_secretbox_KEYBYTES), Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(key.data()), std::size_t(key.size()),
                       reinterpret_cast<const unsigned char *>(entropy.constData()),
                       static_cast<unsigned long long>(entropy.size()),
                       reinterpret_cast<const unsigned char *>(userKey.constData()),
                       std::size_t(userKey.size()));
    return key;
}

QByteArray SecretBox::protect(const QByteArray &plain) const
{
    return protect(plain, QByteArray());
}

QByteArray SecretBox::unprotect(const QByteArray &blob) const
{
    return unprotect(blob, QByteArray());
}

QByteArray SecretBox::protect(const QByteArray &plain, const QByteArray &entropy) const
{
    if (plain.isEmpty())
        return {};
    const QByteArray key = boxKey(entropy);
    if (key.isEmpty())
        return {};

    QByteArray blob(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(),
                    Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(blob.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return blob;
}

QByteArray SecretBox::unprotect(const QByteArray &blob, const QByteArray &entropy,
                                quint32 *errorCode) const
{
    if (errorCode)
        *errorCode = kErrorInvalidData;
    if (blob.isEmpty())
        return {};
    constexpr int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (blob.size() <= overhead) {
        SPDLOG_WARN("[secret] protected data is too short ({} bytes)", blob.size());
        return {};
    }
    const QByteArray key = boxKey(entropy);
    if (key.isEmpty())
        return {};

    const auto *nonce = reinterpret_cast<const unsigned char *>(blob.constData());
    QByteArray plain(blob.size() - overhead, Qt::Uninitialized);
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
        static_cast<unsigned long long>(blob.size() - crypto_secretbox_NONCEBYTES), nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    if (rc != 0) {
        SPDLOG_WARN("[secret] protected data fails authentication; it was altered or protected "
                    "under another key or entropy");
        return {};
    }
    if (errorCode)
        *errorCode = 0;
    return plain;
}

} // namespace platform
