// Qt network requests trust the system roots plus the CA file of the settings, never less.
#include "TrustedTls.h"

#include "DevServer.h"
#include "ServiceSettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The reply's error after it finished.
QNetworkReply::NetworkError get(const QNetworkRequest &request)
{
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return reply->error();
}

TEST(TrustedTls, TheSettingsCaFileIsTrustedAndOnlyItAddsTrust)
{
    DevServer server;
    ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("report")}))
        << server.errorString().toStdString();
    server.script("GET", "/trust", DevServer::Reply{200, {}, "ok", false, {}}, 3);
    const QNetworkRequest request(QUrl(server.httpsUrl(QStringLiteral("/trust"))));

    ServiceSettings::setValue(QStringLiteral("service/caFile"), QString());
    EXPECT_EQ(get(Util::Net::withTrustedTls(request)), QNetworkReply::SslHandshakeFailedError)
        << "the server's own CA is not a system root";

    ServiceSettings::setValue(QStringLiteral("service/caFile"), server.caFile());
    EXPECT_EQ(get(Util::Net::withTrustedTls(request)), QNetworkReply::NoError);
    const QSslConfiguration configuration = Util::Net::trustedSslConfiguration();
    EXPECT_EQ(configuration.peerVerifyMode(), QSslSocket::VerifyPeer);
    EXPECT_GT(configuration.caCertificates().size(), QSslCertificate::fromPath(server.caFile()).size());

    const QNetworkRequest byAddress(QUrl(server.httpsUrl(QStringLiteral("/trust"),
                                                          QStringLiteral("127.0.0.2"))));
    EXPECT_EQ(get(Util::Net::withTrustedTls(byAddress)), QNetworkReply::SslHandshakeFailedError)
        << "an address the certificate does not name";
}

} // namespace
