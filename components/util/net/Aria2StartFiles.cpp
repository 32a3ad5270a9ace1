/*
 * Prepares the files that aria2 reads at its start. write() makes a new secret, stores it in the
 * port's file and keeps both path and secret in the object, whose destructor deletes the file, so
 * the object has to live until aria2 has read it. caBundle() stands apart and shares no state with
 * it.
 */
#include "Aria2StartFiles.h"

#include "File.h"
#include "Locations.h"
#include "ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSecretBytes = 32;

} // namespace

Aria2SecretFile::~Aria2SecretFile()
{
    remove();
}

bool Aria2SecretFile::write(int port)
{
    remove();
    const QString folder = platform::runtimeDir() + QStringLiteral("/aria2");
    if (!platform::makeFolder(folder, 0700))
        return false;
    QByteArray secret(kSecretBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    const QByteArray hex = secret.toHex();
    m_path = folder + QStringLiteral("/%1.conf").arg(port);
    const QByteArray content = "rpc-secret=" + hex + '\n';
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The mode given to open counts only for a new file, so fchmod also narrows one that was
    // already there, before the secret goes in.
    bool written = fd >= 0 && ::fchmod(fd, 0600) == 0
                   && ::write(fd, content.constData(), size_t(content.size())) == content.size();
    if (fd >= 0)
        written = ::close(fd) == 0 && written;
    if (!written) {
        remove();
        return false;
    }
    m_secret = QString::fromLatin1(hex);
    return true;
}

void Aria2SecretFile::remove()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
}

namespace Aria2StartFiles {

QString caBundle()
{
    const QString caFile = ServiceSettings::text(QStringLiteral("service/caFile"));
    QFile extra(caFile);
    if (caFile.isEmpty() || !extra.open(QIODevice::ReadOnly))
        return {};
    QByteArray pem;
    for (const QSslCertificate &root : QSslConfiguration::systemCaCertificates())
        pem += root.toPem();
    pem += extra.readAll();
    const QString folder = Util::File::writeLocation(Util::File::kCache) + QStringLiteral("/aria2");
    QDir().mkpath(folder);
    // The old bundle stays in place until commit, so an aria2 starting meanwhile does not read
    // half a file.
    QSaveFile bundle(folder + QStringLiteral("/ca-bundle.pem"));
    if (!bundle.open(QIODevice::WriteOnly) || bundle.write(pem) != pem.size() || !bundle.commit())
        return {};
    return bundle.fileName();
}

} // namespace Aria2StartFiles
