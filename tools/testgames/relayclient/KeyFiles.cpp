#include "KeyFiles.h"

#include "SecretBox.h"
#include "base/Settings.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <sodium.h>

namespace relayclient {
namespace {

QByteArray seal(int scheme, const QByteArray &header, const QByteArray &seed, const QByteArray &key)
{
    if (scheme == 1)
        return platform::SecretBox::forCurrentUser().protect(seed, key);
    QByteArray payload(int(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES) + seed.size()
                           + int(crypto_aead_xchacha20poly1305_ietf_ABYTES),
                       Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(payload.data());
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &sealedSize,
        reinterpret_cast<const unsigned char *>(seed.constData()), seed.size(),
        reinterpret_cast<const unsigned char *>(header.constData()), header.size(), nullptr, nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    return payload;
}

} // namespace

QByteArray masterKey()
{
    const QByteArray key
        = QByteArray::fromHex(QByteArray::fromStdString(fetchrelay::settings::masterKey()));
    return key.size() == int(crypto_aead_xchacha20poly1305_ietf_KEYBYTES) ? key : QByteArray();
}

KeyFile createKeyFile(const QString &downloadFolder, int scheme, const QByteArray &masterKey)
{
    KeyFile result;
    if (sodium_init() < 0 || downloadFolder.isEmpty()
        || masterKey.size() != int(crypto_aead_xchacha20poly1305_ietf_KEYBYTES))
        return result;
    QByteArray seed(int(crypto_sign_SEEDBYTES), Qt::Uninitialized);
    randombytes_buf(seed.data(), std::size_t(seed.size()));
    QByteArray publicKey(int(crypto_sign_PUBLICKEYBYTES), Qt::Uninitialized);
    QByteArray secretKey(int(crypto_sign_SECRETKEYBYTES), Qt::Uninitialized);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                             reinterpret_cast<unsigned char *>(secretKey.data()),
                             reinterpret_cast<const unsigned char *>(seed.constData()));

    const QByteArray header = QByteArray("FMSK") + char(1) + char(scheme);
    const QByteArray payload = seal(scheme, header, seed, masterKey);
    sodium_memzero(seed.data(), std::size_t(seed.size()));

    const QString folder
        = QDir(downloadFolder).absoluteFilePath(QStringLiteral(".dlstorage/seckeys"));
    if (payload.isEmpty() || !QDir().mkpath(folder))
        return result;
    const QString path = folder + '/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".bin";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(header + payload) < 0)
        return result;
    file.close();

    result.ok = true;
    result.secretKey = secretKey;
    result.path = path;
    result.pathArgument
        = QStringLiteral("--secKeyPath:") + QString::fromLatin1(path.toUtf8().toBase64());
    return result;
}

QString signTokens(const QByteArray &secretKey, const QStringList &tokens)
{
    if (sodium_init() < 0 || secretKey.size() != int(crypto_sign_SECRETKEYBYTES))
        return {};
    const QByteArray message = tokens.join('\n').toUtf8();
    QByteArray signature(int(crypto_sign_BYTES), Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(message.constData()),
                         std::size_t(message.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return QStringLiteral("--sig:") + QString::fromLatin1(signature.toBase64());
}

} // namespace relayclient
