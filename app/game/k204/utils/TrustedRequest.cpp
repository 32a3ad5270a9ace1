#include "utils/TrustedRequest.h"

#include "ServiceSettings.h"

#include <QSslCertificate>
#include <QSslConfiguration>

#include <spdlog/spdlog.h>


namespace {

QSslConfiguration buildTrust()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
    const QString caFile = ServiceSettings::text(QStringLiteral("service/caFile"));
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (extra.isEmpty())
            SPDLOG_WARN("[k204] no certificate in the trusted CA file {}", caFile.toStdString());
        roots += extra;
    }
    configuration.setCaCertificates(roots);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

} // namespace

QNetworkRequest trustedRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(buildTrust());
    return request;
}
