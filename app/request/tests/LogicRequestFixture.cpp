#include "LogicRequestFixture.h"

#include "AppModels.h"
#include "RepositoryModel.h"
#include "ServiceSettings.h"
#include "UserResp.h"
#include "UserSessionModel.h"
#include "http.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace {

constexpr int kHangGuardMs = 30000; // only against a hang

} // namespace

void LogicRequestTest::SetUp()
{
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    server.writeServiceSettings();
    ServiceSettings::setValue(
        QStringLiteral("service/nsTool/url"),
        server.httpsUrl(QStringLiteral("/jsonify/"), QStringLiteral("127.0.0.1")));
    ServiceSettings::setValue(QStringLiteral("service/driftwing/host"),
                              QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
    ASSERT_TRUE(HTTP::globalInit());
    provider = std::make_unique<ModelProvider>(createAppModel);
}

void LogicRequestTest::TearDown()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    provider.reset();
}

void LogicRequestTest::waitUntil(QEventLoop &loop, const std::function<bool()> &done)
{
    if (done())
        return;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(kHangGuardMs);
    loop.exec();
}

bool LogicRequestTest::awaitAny(const std::function<void(const Completion &)> &call,
                                std::shared_ptr<int> token)
{
    bool done = false;
    QEventLoop loop;
    call(Completion(std::move(token), [&](const ResponseBase &) {
        done = true;
        loop.quit();
    }));
    waitUntil(loop, [&] { return done; });
    return done;
}

LoginResp LogicRequestTest::signIn(const std::string &accountId, const std::string &password)
{
    const std::string appId = ServiceSettings::text(QStringLiteral("service/varsk/appId")).toStdString();
    HTTP http;
    std::string reply;
    EXPECT_TRUE(http.post(server.httpsUrl(QStringLiteral("/b27/sdk/login")).toStdString(),
                          {"Content-Type: application/json"},
                          nlohmann::json{{"app_id", appId}, {"account", accountId}, {"password", password}}
                              .dump(),
                          reply, false));
    const nlohmann::json sauth = nlohmann::json::parse(reply, nullptr, false).value("data", nlohmann::json());
    const auto login = await<LoginResp>(
        [&](auto done) { LogicRequest().postLogin(sauth.dump(), "", done); });
    EXPECT_TRUE(login && login->ok && login->code == 200) << (login ? login->msg : "");
    if (!login)
        return {};
    useSession(login->data.sid, login->data.id);
    return *login;
}

void LogicRequestTest::useSession(const std::string &sid, const std::string &userId)
{
    UserInfo user;
    user.token = sid;
    user.userId = userId;
    ModelProvider::getModel<RepositoryModel>()->setTokenInfo(user);
    ModelProvider::getModel<UserSessionModel>()->loadSession();
}

std::map<std::string, std::string> LogicRequestTest::decodeQuery(const QByteArray &query)
{
    std::map<std::string, std::string> decoded;
    if (query.isEmpty())
        return decoded;
    for (QByteArray pair : query.split('&')) {
        pair.replace('+', ' ');
        const int equals = pair.indexOf('=');
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        decoded[QByteArray::fromPercentEncoding(key).toStdString()]
            = QByteArray::fromPercentEncoding(value).toStdString();
    }
    return decoded;
}
