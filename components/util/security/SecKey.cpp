#include "SecKey.h"

#include "Locations.h"
#include "SecretBox.h"
#include "ServiceSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sodium.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <mutex>

namespace {

constexpr int kMasterKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr int kSeedSize = crypto_sign_SEEDBYTES;
constexpr int kSecretKeySize = crypto_sign_SECRETKEYBYTES;
constexpr int kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qint64 kOrphanAgeMs = 24LL * 60 * 60 * 1000;
const char kKeyFolder[] = ".dlstorage/seckeys";

// The outcome of one guarded library call.
enum class CallResult { Ok = 0, CryptoFail = 1, Exception = 2 };

const char *kindName(CallResult result)
{
    switch (result) {
    case CallResult::Ok:
        return "ok";
    case CallResult::CryptoFail:
        return "crypto-fail";
    case CallResult::Exception:
        break;
    }
    return "seh(delay-load/system)";
}

// Runs a library call that returns 0 on success (a void call counts as success).
template<class Call>
CallResult guarded(Call &&call)
{
    try {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            return CallResult::Ok;
        } else {
            return call() == 0 ? CallResult::Ok : CallResult::CryptoFail;
        }
    } catch (...) {
        return CallResult::Exception;
    }
}

unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

bool ensureSodium()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        const CallResult result = guarded([] { return sodium_init() < 0 ? -1 : 0; });
        ready = result == CallResult::Ok;
        if (!ready)
            SPDLOG_ERROR("[seckey] sodium init failed: {}", kindName(result));
    });
    return ready;
}

// The secret box's failures: 13 for data it refused, else the errno of its key file.
quint32 secretBoxError()
{
    return errno != 0 ? quint32(errno) : platform::SecretBox::kErrorInvalidData;
}

QByteArray secretBoxProtect(const QByteArray &data, const QByteArray &entropy, quint32 *error)
{
    errno = 0;
    QByteArray blob;
    try {
        blob = platform::SecretBox::forCurrentUser().protect(data, entropy);
    } catch (...) {
    }
    if (blob.isEmpty())
        *error = secretBoxError();
    return blob;
}

bool secretBoxSelfTest(const QByteArray &masterKey)
{
    quint32 error = 0;
    const QByteArray blob = secretBoxProtect(QByteArrayLiteral("seckey-probe"), masterKey, &error);
    if (blob.isEmpty()) {
        SPDLOG_WARN("[seckey] scheme-1 selftest protect failed, err={:#x}", error);
        return false;
    }
    QByteArray opened;
    try {
        opened = platform::SecretBox::forCurrentUser().unprotect(blob, masterKey, &error);
    } catch (...) {
        error = platform::SecretBox::kErrorInvalidData;
    }
    if (opened.isEmpty()) {
        SPDLOG_WARN("[seckey] scheme-1 selftest unprotect failed, err={:#x}", error);
        return false;
    }
    return true;
}

// Nonce, then ciphertext and tag; empty on failure.
QByteArray xchachaSeal(const QByteArray &seed, const QByteArray &masterKey,
                       const QByteArray &header)
{
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    CallResult result = guarded([&] { randombytes_buf(bytes(nonce), std::size_t(nonce.size())); });
    if (result != CallResult::Ok) {
        SPDLOG_ERROR("[seckey] gen nonce failed: {}", kindName(result));
        return {};
    }
    QByteArray sealed(seed.size() + int(crypto_aead_xchacha20poly1305_ietf_ABYTES),
                      Qt::Uninitialized);
    unsigned long long sealedSize = 0;
    result = guarded([&] {
        return crypto_aead_xchacha20poly1305_ietf_encrypt(
            bytes(sealed), &sealedSize, bytes(seed), std::size_t(seed.size()), bytes(header),
            std::size_t(header.size()), nullptr, bytes(nonce), bytes(masterKey));
    });
    if (result != CallResult::Ok) {
        SPDLOG_ERROR("[seckey] scheme-2 encrypt failed: {}", kindName(result));
        return {};
    }
    sealed.truncate(int(sealedSize));
    return nonce + sealed;
}

QByteArray header(SecKey::Scheme scheme)
{
    return QByteArrayLiteral("FMSK") + char(1) + char(scheme);
}

// The key folder of a download folder, made 0700 when missing; empty when it cannot be made.
QString keyFolder(const QString &downloadFolder)
{
    if (downloadFolder.isEmpty())
        return {};
    const QString folder = QDir(downloadFolder).absoluteFilePath(QString::fromLatin1(kKeyFolder));
    return platform::makeFolder(folder, 0700) ? QDir::cleanPath(folder) : QString();
}

QString fingerprint(const QByteArray &publicKey)
{
    return QString::fromLatin1(publicKey.left(4).toHex());
}

} // namespace

SecKey::SecKey()
    : SecKey(settingsMasterKey())
{}

SecKey::SecKey(QByteArray masterKey, Clock now)
    : m_masterKey(std::move(masterKey))
    , m_now(now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{}

QByteArray SecKey::settingsMasterKey()
{
    const QByteArray key = QByteArray::fromHex(
        ServiceSettings::text(QStringLiteral("fetchrelay/masterKey")).toLatin1());
    return key.size() == kMasterKeySize ? key : QByteArray();
}

KeyFileResult SecKey::createKeyFile(const QString &downloadFolder, Scheme scheme) const
{
    if (!ensureSodium()) {
        SPDLOG_ERROR("[seckey] sodium_init failed");
        return {};
    }
    QByteArray seed(kSeedSize, Qt::Uninitialized);
    CallResult result = guarded([&] { randombytes_buf(bytes(seed), std::size_t(seed.size())); });
    if (result != CallResult::Ok) {
        SPDLOG_ERROR("[seckey] gen seed failed: {}", kindName(result));
        return {};
    }
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray secretKey(kSecretKeySize, Qt::Uninitialized);
    result = guarded(
        [&] { return crypto_sign_seed_keypair(bytes(publicKey), bytes(secretKey), bytes(seed)); });
    if (result != CallResult::Ok) {
        sodium_memzero(seed.data(), std::size_t(seed.size()));
        SPDLOG_ERROR("[seckey] crypto_sign_seed_keypair failed: {}", kindName(result));
        return {};
    }

    QByteArray fileHeader;
    QByteArray payload;
    if (m_masterKey.size() == kMasterKeySize) {
        if (scheme != Scheme::XChaCha
            && (scheme == Scheme::SecretBox || secretBoxSelfTest(m_masterKey))) {
            fileHeader = header(Scheme::SecretBox);
            quint32 error = 0;
            payload = secretBoxProtect(seed, m_masterKey, &error);
            if (payload.isEmpty())
                SPDLOG_WARN("[seckey] scheme-1 seal failed, err={:#x}, fallback to scheme-2",
                            error);
        }
        if (payload.isEmpty() && scheme != Scheme::SecretBox) {
            fileHeader = header(Scheme::XChaCha);
            payload = xchachaSeal(seed, m_masterKey, fileHeader);
        }
    } else {
        SPDLOG_ERROR("[seckey] master key missing or not {} bytes", kMasterKeySize);
    }
    sodium_memzero(seed.data(), std::size_t(seed.size()));
    if (payload.isEmpty()) {
        SPDLOG_ERROR("[seckey] seal seed failed (both schemes)");
        return {};
    }

    const QString folder = keyFolder(downloadFolder);
    if (folder.isEmpty()) {
        SPDLOG_ERROR("[seckey] create seckeys dir failed under: {}", downloadFolder.toStdString());
        return {};
    }
    const QString path = folder + QLatin1Char('/')
                         + QUuid::createUuid().toString(QUuid::WithoutBraces)
                         + QStringLiteral(".bin");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(fileHeader + payload) != fileHeader.size() + payload.size() || !file.flush()) {
        SPDLOG_ERROR("[seckey] open key file for write failed: {}", path.toStdString());
        file.remove();
        return {};
    }
    file.close();

    KeyFileResult created;
    created.ok = true;
    created.secretKey = secretKey;
    created.path = path;
    created.pathArgument
        = QStringLiteral("--secKeyPath:") + QString::fromLatin1(path.toUtf8().toBase64());
    SPDLOG_INFO("[seckey] key file created, scheme={}, pkfp={}, path={}", int(fileHeader.at(5)),
                fingerprint(publicKey).toStdString(), path.toStdString());
    return created;
}

QString SecKey::signTokens(const QByteArray &secretKey, const QStringList &tokens)
{
    const bool ready = ensureSodium();
    if (!ready || secretKey.size() != kSecretKeySize) {
        SPDLOG_ERROR("[seckey] signTokens precondition failed: sodiumReady={}, skLen={}(want {})",
                     ready, secretKey.size(), kSecretKeySize);
        return {};
    }
    const QByteArray message = tokens.join(QLatin1Char('\n')).toUtf8();
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    unsigned long long signatureSize = 0;
    const CallResult result = guarded([&] {
        return crypto_sign_detached(bytes(signature), &signatureSize, bytes(message),
                                    std::size_t(message.size()), bytes(secretKey));
    });
    if (result != CallResult::Ok) {
        SPDLOG_ERROR("[seckey] crypto_sign_detached failed: {}", kindName(result));
        return {};
    }
    signature.truncate(int(signatureSize));
    return QStringLiteral("--sig:") + QString::fromLatin1(signature.toBase64());
}

void SecKey::removeKeyFile(const QString &path)
{
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        SPDLOG_WARN("[seckey] remove key file failed: {}", path.toStdString());
}

void SecKey::sweepOrphans(const QString &downloadFolder, const QString &keepPath) const
{
    const QString folder = keyFolder(downloadFolder);
    if (folder.isEmpty())
        return;
    const QString keep = keepPath.isEmpty() ? QString() : QFileInfo(keepPath).absoluteFilePath();
    const qint64 now = m_now();
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.bin")},
                                                           QDir::Files | QDir::NoSymLinks
                                                               | QDir::Hidden,
                                                           QDir::Unsorted);
    for (const QFileInfo &info : files) {
        const QString path = info.absoluteFilePath();
        if (!keep.isEmpty() && path == keep)
            continue;
        if (now - info.lastModified().toMSecsSinceEpoch() > kOrphanAgeMs && QFile::remove(path))
            SPDLOG_INFO("[seckey] sweep orphan key file: {}", path.toStdString());
    }
}
