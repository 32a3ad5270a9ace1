#include "PackageSignature.h"

#include "ServiceSettings.h"

#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>

namespace PackageSignature {
namespace {

bool refuse(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The file's bytes mapped for reading; unmapped when it goes.
class MappedFile
{
public:
    MappedFile(int fd, size_t size)
        : m_size(size)
    {
        if (size > 0) {
            void *data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            m_data = data == MAP_FAILED ? nullptr : data;
        }
    }
    ~MappedFile()
    {
        if (m_data)
            ::munmap(m_data, m_size);
    }
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    bool ok() const { return m_size == 0 || m_data; }
    const unsigned char *data() const { return static_cast<const unsigned char *>(m_data); }
    size_t size() const { return m_size; }

private:
    void *m_data = nullptr;
    size_t m_size;
};

} // namespace

QString publicKeyFileSetting()
{
    return QStringLiteral("update/packagePublicKeyFile");
}

QUrl signatureUrl(const QUrl &package)
{
    QUrl url = package;
    url.setPath(package.path(QUrl::FullyEncoded) + QStringLiteral(".sig"), QUrl::TolerantMode);
    return url;
}

std::optional<QByteArray> readPublicKey(const QString &path, QString *reason)
{
    if (path.isEmpty()) {
        refuse(reason, QStringLiteral("no public key file is set"));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(
            reason,
            QStringLiteral("public key file %1 cannot be read: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // A key file is a line of 44 characters; more is not a key.
    const QByteArray text = file.read(256).trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!file.atEnd() || !decoded || decoded.decoded.size() != kPublicKeyBytes) {
        refuse(reason, QStringLiteral("public key file %1 does not hold Base64 of %2 bytes")
                           .arg(path)
                           .arg(kPublicKeyBytes));
        return std::nullopt;
    }
    return decoded.decoded;
}

std::optional<QByteArray> configuredPublicKey(QString *reason)
{
    return readPublicKey(ServiceSettings::text(publicKeyFileSetting()), reason);
}

bool verifyFile(int fd, const QByteArray &signature, const QByteArray &publicKey, QString *reason)
{
    if (publicKey.size() != kPublicKeyBytes)
        return refuse(reason,
                      QStringLiteral("the public key is not %1 bytes").arg(kPublicKeyBytes));
    if (signature.size() != kSignatureBytes)
        return refuse(reason, QStringLiteral("the signature has %1 bytes instead of %2")
                                  .arg(signature.size())
                                  .arg(kSignatureBytes));
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return refuse(
            reason, QStringLiteral("cannot read the package's status: %1").arg(systemError(errno)));
    if (!S_ISREG(status.st_mode))
        return refuse(reason, QStringLiteral("the package is not a regular file"));
    if (sodium_init() < 0)
        return refuse(reason, QStringLiteral("the signature library cannot start"));
    const MappedFile bytes(fd, size_t(status.st_size));
    if (!bytes.ok())
        return refuse(reason,
                      QStringLiteral("cannot read the package: %1").arg(systemError(errno)));
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                    bytes.data(), bytes.size(),
                                    reinterpret_cast<const unsigned char *>(publicKey.constData()))
        != 0)
        return refuse(reason, QStringLiteral("the signature does not match the package"));
    return true;
}

bool verifyPackage(int fd, const QByteArray &signature, QString *reason)
{
    const std::optional<QByteArray> key = configuredPublicKey(reason);
    return key && verifyFile(fd, signature, *key, reason);
}

} // namespace PackageSignature
