/*
 * Builds what a model test runs in: a local server, settings that point at it and a model
 * registry. It then drives the event loop so that asynchronous answers reach the test. Set-up has
 * a fixed order, because the environment table is loaded from what the server has just written.
 * The helpers script replies, sign a user in, or rewrite the table's file and load it again.
 */
#include "ServerModelTest.h"

#include "AppEnvironment.h"
#include "UserSessionModel.h"
#include "http.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>

void ServerModelTest::SetUp()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("config"));
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    server.writeServiceSettings();
    AppEnvironment::reload(); // the table of this case's settings
    ASSERT_TRUE(HTTP::globalInit());
    registry = std::make_unique<ModelProvider>(factory);
}

void ServerModelTest::TearDown()
{
    // Pool tasks end first, then the events they posted are delivered while the registry still
    // holds its models; only then is the registry emptied.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    registry->clear();
}

bool ServerModelTest::waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer guard(30000); // only against a hang
    // The condition is tested before the deadline, so one that already holds returns true without
    // running any event.
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void ServerModelTest::setUnresolvableWebApi()
{
    const QString dataFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                             + "/ZorvaGames/environments.json";
    QFile file(dataFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject environments = data["environments"].toObject();
    // Both entries get the 64-letter label, so the lookup fails whichever of the two is in use.
    environments["webApi"] = QJsonObject{{"live", QString(64, 'a') + ".example"},
                                         {"qa", QString(64, 'a') + ".example"}};
    data["environments"] = environments;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(data).toJson());
    file.close();
    AppEnvironment::reload();
}

bool ServerModelTest::signInAs(const QString &userId)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    UserSession::Login::Req request;
    request.code = server.command({{"cmd", "webapi.login_code"}, {"user_id", userId}})
                       .value("code")
                       .toString()
                       .toStdString();
    request.loginType = "0";
    request.createGuestConfirmCode = "0";
    bool answered = false;
    session->login(request, [&answered](ModelResult, UserSession::Login::Res) { answered = true; });
    // An answer alone is not a sign-in: a refused one also calls back, so the user id is compared
    // too.
    return waitUntil([&answered] { return answered; })
           && session->getUserId() == userId.toStdString();
}

DevServer::Reply ServerModelTest::apiReply(int code, const QByteArray &data)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    // The data goes in verbatim and must already be JSON: 200 with [] gives
    // {"code":200,"msg":"scripted","data":[]}.
    reply.body = "{\"code\":" + QByteArray::number(code) + ",\"msg\":\"scripted\""
                 + (data.isEmpty() ? QByteArray() : ",\"data\":" + data) + "}";
    return reply;
}
