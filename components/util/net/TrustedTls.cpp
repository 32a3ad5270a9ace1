#include "TrustedTls.h"

#include "ServiceSettings.h"

#include <QSslCertificate>

#include <spdlog/spdlog.h>

namespace Util::Net {

namespace {

// Reading the system's roots parses every certificate of the bundle (a few hundred, tenths of a
// second): once per process, not once per request.
const QList<QSslCertificate> &systemRoots()
{
    static const QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
    return roots;
}

} // namespace

QSslConfiguration trustedSslConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> roots = systemRoots();
    const QString caFile = ServiceSettings::text(QStringLiteral("service/caFile"));
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (extra.isEmpty())
            SPDLOG_WARN("no certificate in the trusted CA file {}", caFile.toStdString());
        roots += extra;
    }
    configuration.setCaCertificates(roots);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

QNetworkRequest withTrustedTls(QNetworkRequest request)
{
    request.setSslConfiguration(trustedSslConfiguration());
    return request;
}

} // namespace Util::Net
