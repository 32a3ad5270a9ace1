// The whole push road: the account SDK stand-in signs the sample player in, the platform session
// follows, the worker thread's websocket manager fetches a websocket token and the gateway
// connects; a pushed friend status reaches the business-push hub on the GUI thread; the sign-out
// ends the session at the server and a new token is fetched.
#include "AccountTest.h"
#include "GatewayWsModel.h"
#include "WorkerModelTest.h"
#include "WsBizModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PushEndToEndTest : public AccountTest
{
protected:
    PushEndToEndTest()
    {
        factory = [](int id) -> std::shared_ptr<Model> {
            if (id == UpgradeModel::kModelId)
                return std::make_shared<FixtureUpgradeModel>();
            return createAppModel(id);
        };
    }

    void SetUp() override
    {
        AccountTest::SetUp();
        GatewayWsModel::setReconnectDraw([] { return 0u; });
    }

    void TearDown() override
    {
        worker.reset();
        server.command({{"cmd", "pushgateway.reset"}});
        GatewayWsModel::setReconnectDraw({});
        if (const auto upgrade = ModelProvider::getModel<UpgradeModel>())
            upgrade->cancelAll();
        AccountTest::TearDown();
    }

    QJsonArray connections()
    {
        return server.command({{"cmd", "pushgateway.connections"}})["connections"].toArray();
    }

    // The open connections whose token the web API issued for a signed-in session.
    QStringList signedInUsers()
    {
        QStringList users;
        for (const QJsonValue &value : connections()) {
            const QJsonObject record = value.toObject();
            if (record["open"].toBool() && !record["user_id"].isNull())
                users << record["user_id"].toVariant().toString();
        }
        return users;
    }

    std::unique_ptr<ClientWorkerThread> worker;
};

TEST_F(PushEndToEndTest, SignInConnectsThePushAndSignOutFetchesANewToken)
{
    const auto biz = ModelProvider::getModel<WsBizModel>();
    worker = std::make_unique<ClientWorkerThread>();
    const auto bridge = startBridge();
    platformSignIn(sdkSignIn(*bridge));
    ASSERT_TRUE(waitUntil([&] { return signedInUsers().size() == 1; }));

    QThread *receivedOn = nullptr;
    QVariantMap status;
    QObject::connect(biz.get(), &WsBizModel::sigFriendStatus, biz.get(), [&](QVariant value) {
        receivedOn = QThread::currentThread();
        status = value.toList().value(0).toMap();
    });
    const QJsonObject friendStatus{{"type", 10006}, {"user_id", "f7"}, {"is_online", true},
                                   {"client_device_count", 1}};
    // The client drops a message id it has seen in this process: a new one for each run.
    const QString messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    server.command({{"cmd", "pushgateway.push"},
                    {"user_id", QJsonValue::fromVariant(signedInUsers().first())},
                    {"envelope", QJsonObject{{"code", 200},
                                             {"event_type", 3},
                                             {"message_id", messageId},
                                             {"data", friendStatus}}}});
    ASSERT_TRUE(waitUntil([&] { return receivedOn != nullptr; }));
    EXPECT_EQ(receivedOn, QThread::currentThread());
    EXPECT_EQ(status["uid"].toString(), "f7");
    EXPECT_TRUE(status["online"].toBool());

    const int tokensBefore = server.requestsTo("/app/v1/login/ws_token").size();
    script({{"results", {{"logout", {0}}}},
            {"extendAnswers", {R"({"methodId":"clearUserInfo","errCode":0})"}}});
    bridge->logout(true);
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/app/v1/login/logout").isEmpty(); }));
    EXPECT_FALSE(session->isLogin());
    ASSERT_TRUE(waitUntil(
        [&] { return server.requestsTo("/app/v1/login/ws_token").size() > tokensBefore; }))
        << "the sign-out fetches a new websocket token";
}

} // namespace
