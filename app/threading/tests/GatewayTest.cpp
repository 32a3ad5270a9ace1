// The push gateway on the worker thread against the local platform server's push gateway: token
// updates, the server's result codes, the dispatch into the business-push hub on the GUI thread,
// and the game manager's answer to read push pop-ups.
#include "GameManager.h"
#include "GatewayWsModel.h"
#include "NotificationsModel.h"
#include "UserSessionModel.h"
#include "WebsocketManager.h"
#include "WorkerModelTest.h"
#include "WsBizModel.h"

#include "LogCapture.h"
#include "http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace {

using json = nlohmann::json;

json postJson(const std::string &url, const json &body)
{
    HTTP http;
    std::string reply;
    EXPECT_TRUE(http.post(url, {"Content-Type: application/json"}, body.dump(), reply, false));
    return json::parse(reply, nullptr, false);
}

class GatewayTest : public WorkerModelTest
{
protected:
    void SetUp() override
    {
        WorkerModelTest::SetUp();
        GatewayWsModel::setReconnectDraw([] { return 0u; });
        biz = ModelProvider::getModel<WsBizModel>(); // the hub lives on the GUI thread
        session = ModelProvider::getModel<UserSessionModel>();
    }

    void TearDown() override
    {
        worker.reset();
        server.command({{"cmd", "pushgateway.reset"}});
        GatewayWsModel::setReconnectDraw({});
        WorkerModelTest::TearDown();
    }

    // Signs the sample player in at the web API and puts the session into the session model.
    void signIn()
    {
        const std::string base = server.httpsUrl({}, QStringLiteral("127.0.0.1")).toStdString();
        const json sauth = postJson(base + "/b27/sdk/login",
                                    {{"app_id", "k3m9q2x7v5n8w4ta-g-b27"},
                                     {"account", "player@example.org"},
                                     {"password", "player-pass-1"}})["data"];
        const json login =
            postJson(base + "/app/v1/login", {{"sauth_json", sauth.dump()}, {"state", ""}});
        ASSERT_EQ(login.value("code", 0), 200) << login.dump();
        UserInfo user;
        user.token = login["data"]["sid"].get<std::string>();
        const json &id = login["data"]["id"];
        user.userId = id.is_string() ? id.get<std::string>() : id.dump();
        ModelProvider::getModel<RepositoryModel>()->setTokenInfo(user);
        session->loadSession();
        userId = QString::fromStdString(user.userId);
    }

    // Starts the worker thread and waits for the gateway's first open connection.
    void startWorker()
    {
        worker = std::make_unique<ClientWorkerThread>();
        ASSERT_TRUE(waitForConnections(1));
        gateway = ModelProvider::getModel<GatewayWsModel>();
        ASSERT_TRUE(gateway);
        ASSERT_TRUE(waitUntil([&] {
            return gateway->client() && gateway->client()->state() == ws::PushWebSocketClient::Connected;
        }));
    }

    // The session model reports the sign-in: the push service learns the player's own id and the
    // gateway reconnects with a new token.
    void announceSignIn()
    {
        const int before = connections().size();
        emit session->sigUserDidLogin(false, false);
        ASSERT_TRUE(waitForConnections(before + 1));
        ASSERT_TRUE(waitUntil([&] {
            return gateway->client()->state() == ws::PushWebSocketClient::Connected
                   && connections().last().toObject()["open"].toBool();
        }));
    }

    // The event loop runs meanwhile: the session's replies arrive on this thread.
    bool waitForConnections(int count)
    {
        return waitUntil([&] { return connections().size() >= count; });
    }

    QJsonArray connections()
    {
        return server.command({{"cmd", "pushgateway.connections"}})["connections"].toArray();
    }

    void pushEnvelope(const QJsonObject &envelope)
    {
        server.command({{"cmd", "pushgateway.push"}, {"envelope", envelope}});
    }

    static QJsonObject envelope(int code, int eventType, const QJsonValue &data)
    {
        return {{"code", code}, {"event_type", eventType}, {"msg", "m"}, {"data", data}};
    }

    int tokenRequests() { return server.requestsTo("/app/v1/login/ws_token").size(); }

    std::unique_ptr<ClientWorkerThread> worker;
    std::shared_ptr<WsBizModel> biz;
    std::shared_ptr<UserSessionModel> session;
    std::shared_ptr<GatewayWsModel> gateway;
    QString userId;
};

TEST_F(GatewayTest, TheGatewayLivesOnTheWorkerThreadAndConnectsWithTheEncodedToken)
{
    signIn();
    startWorker();
    QThread *gatewayThread = nullptr;
    worker->onWorker([&] { gatewayThread = QThread::currentThread(); });
    EXPECT_EQ(gateway->thread(), gatewayThread);
    EXPECT_EQ(gateway->client()->thread(), gatewayThread);

    const QJsonObject first = connections().at(0).toObject();
    const QString token = QString::fromStdString(session->getWsToken().ws_token);
    EXPECT_EQ(QUrlQuery(first["query"].toString()).queryItemValue("token", QUrl::FullyDecoded),
              token);
    EXPECT_EQ(GatewayWsModel::gatewayUrl("a+b&c#d").section("token=", 1), "a%2Bb%26c%23d");
}

TEST_F(GatewayTest, TwoTokenUpdatesInARowLeaveOneConnectionWithTheNewestToken)
{
    signIn();
    startWorker();
    LogCapture log;
    int updates = 0;
    QObject::connect(session.get(), &UserSessionModel::sigWsTokenUpdated, biz.get(),
                     [&] { ++updates; });
    bool answered = false;
    session->requestWsToken([&](ModelResult, auto) {
        session->requestWsToken([&](ModelResult, auto) { answered = true; });
    });
    ASSERT_TRUE(waitUntil([&] { return answered && updates == 2; }));
    const QString newest = QString::fromStdString(session->getWsToken().ws_token);
    const auto tokenOf = [](const QJsonValue &record) {
        return QUrlQuery(record.toObject()["query"].toString())
            .queryItemValue("token", QUrl::FullyDecoded);
    };
    const auto openCount = [](const QJsonArray &records) {
        int open = 0;
        for (const QJsonValue &record : records)
            open += record.toObject()["open"].toBool() ? 1 : 0;
        return open;
    };
    // Whether the server sees the connection of the first new token depends on how soon the
    // second one replaces it; the last connection carries the newest token either way. The
    // server may learn of a replaced connection's close only after the newest one opens, so the
    // wait lasts until a single connection is open: two open ones would never settle.
    ASSERT_TRUE(waitUntil([&] {
        const QJsonArray records = connections();
        return gateway->client()->state() == ws::PushWebSocketClient::Connected
               && records.size() >= 2 && records.last().toObject()["open"].toBool()
               && tokenOf(records.last()) == newest && openCount(records) == 1;
    }));

    const QJsonArray records = connections();
    EXPECT_LE(records.size(), 3);
    EXPECT_EQ(records.at(0).toObject()["close_code"].toInt(), 1000);
    EXPECT_EQ(log.count("tryReconnect after"), 0) << "no reconnect to an old token";
}

TEST_F(GatewayTest, ResultCodesDispatchLogOrAskForANewToken)
{
    signIn();
    startWorker();
    QSignalSpy avatar(biz.get(), &WsBizModel::sigAvatarUpdated);
    LogCapture log;
    const QJsonObject avatarEvent{{"type", 10001}};

    pushEnvelope(envelope(500, 3, avatarEvent));
    pushEnvelope(envelope(1000, 3, avatarEvent));
    pushEnvelope(envelope(1001, 3, QJsonObject()));
    pushEnvelope(envelope(200, 3, avatarEvent));
    ASSERT_TRUE(avatar.wait(20000));
    EXPECT_EQ(avatar.count(), 1) << "only 200 dispatches";
    EXPECT_EQ(log.count("GatewayWsModel::onWsMsgReceived logic error, code=500"), 1);
    EXPECT_EQ(log.count("GatewayWsModel::onWsMsgReceived logic error, code=1000"), 1);
    EXPECT_EQ(log.count("token error"), 0) << "1001 with an empty payload is ignored";
    EXPECT_EQ(log.count("GatewayWsModel::onWsMsgReceived succeed, code=ok. msg={\"type\":10001}"),
              1);

    const int before = tokenRequests();
    pushEnvelope(envelope(1001, 0, QJsonObject{{"reason", "expired"}}));
    ASSERT_TRUE(waitUntil([&] { return tokenRequests() == before + 1; }))
        << "the websocket manager asks for a new token";
    EXPECT_EQ(log.count("GatewayWsModel::onWsMsgReceived token error, code=1001"), 1);
}

// Rejected tokens are asked for again after 1 s, then 2, 4 ... up to 60 s; rejections while a
// request waits ask nothing more, and an accepted message starts again at 1 s.
TEST(GatewayTokenBackOff, RejectionsInARowWaitLongerUpToAMinute)
{
    std::vector<std::pair<int, std::function<void()>>> waits;
    GatewayWsModel::setTokenRetryDelay([&](int ms, std::function<void()> call) {
        waits.emplace_back(ms, std::move(call));
    });
    GatewayWsModel model;
    QSignalSpy asked(&model, &GatewayWsModel::sigRequireNewWsToken);
    WsPushDataType::WsBasicMsg rejected;
    rejected.code = 1002;
    const json payload = {{"reason", "expired"}};
    std::vector<int> delays;
    for (int i = 0; i < 9; ++i) {
        model.onWsMsgReceived(rejected, payload);
        model.onWsMsgReceived(rejected, payload);
        ASSERT_EQ(waits.size(), 1u) << "one request waits at a time";
        EXPECT_EQ(asked.count(), i) << "not at once";
        delays.push_back(waits.front().first);
        auto fire = std::move(waits.front().second);
        waits.clear();
        fire();
        EXPECT_EQ(asked.count(), i + 1);
    }
    EXPECT_EQ(delays, (std::vector<int>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));

    WsPushDataType::WsBasicMsg accepted;
    accepted.code = 200;
    model.onWsMsgReceived(accepted, json{{"type", 0}});
    model.onWsMsgReceived(rejected, payload);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits.front().first, 1000);
    GatewayWsModel::setTokenRetryDelay({});
}

TEST_F(GatewayTest, PushedEventsReachTheHubQueuedOnTheGuiThread)
{
    signIn();
    startWorker();
    announceSignIn();
    QStringList seen;
    QThread *const gui = QThread::currentThread();
    bool allOnGui = true;
    const auto note = [&](const QString &what) {
        allOnGui = allOnGui && QThread::currentThread() == gui;
        seen << what;
    };
    QObject *const context = biz.get();
    QObject::connect(biz.get(), &WsBizModel::sigSelfLogin, context, [&] { note("selfLogin"); });
    QObject::connect(biz.get(), &WsBizModel::sigSelfLogout, context, [&] { note("selfLogout"); });
    QObject::connect(biz.get(), &WsBizModel::sigFriendLogin, context,
                     [&](WsPushDataType::WsUserLogin m) { note("friendLogin:" + m.user_id); });
    QObject::connect(biz.get(), &WsBizModel::sigFriendLogout, context,
                     [&](WsPushDataType::WsUserLogout m) { note("friendLogout:" + m.user_id); });
    QObject::connect(biz.get(), &WsBizModel::sigAvatarUpdated, context, [&] { note("avatar"); });
    QObject::connect(biz.get(), &WsBizModel::sigFriendRequest, context, [&] { note("request"); });
    QObject::connect(biz.get(), &WsBizModel::sigAddFriend, context,
                     [&](QString id) { note("add:" + id); });
    QObject::connect(biz.get(), &WsBizModel::sigAddFriendDeniedReply, context,
                     [&](WsPushDataType::WsImAddFriendReplyMsg m) { note("denied:" + m.user_id); });
    QObject::connect(biz.get(), &WsBizModel::sigFriendStatus, context, [&](QVariant status) {
        const QVariantMap entry = status.toList().value(0).toMap();
        note(QStringLiteral("status:%1,%2,%3,%4,%5,%6")
                 .arg(entry["uid"].toString())
                 .arg(entry["online"].toBool())
                 .arg(entry["gaming"].toBool())
                 .arg(entry["client_device_count"].toInt())
                 .arg(entry["new_startup_game_app_id"].toInt())
                 .arg(entry["new_startup_game_device_id"].toString()));
    });
    QObject::connect(biz.get(), &WsBizModel::sigUpdateOnlineStatus, context,
                     [&](QStringList ids) { note("online:" + ids.join(',')); });
    QObject::connect(biz.get(), &WsBizModel::sigDelFriend, context,
                     [&](QString id) { note("del:" + id); });
    QObject::connect(biz.get(), &WsBizModel::sigUpdatePassword, context, [&] { note("password"); });
    QObject::connect(biz.get(), &WsBizModel::sigAccountDelete, context, [&] { note("delete"); });
    LogCapture log;

    const QJsonObject status{{"type", 10006},
                             {"user_id", "u1"},
                             {"is_online", true},
                             {"playing_apps", QJsonArray{QJsonObject{{"app_id", 7}}}},
                             {"new_startup_app", QJsonObject{{"app_id", 7}, {"device_id", "d"}}},
                             {"client_device_count", 2}};
    QJsonObject badStatus = status;
    badStatus["is_online"] = "yes";
    const QList<QPair<int, QJsonObject>> pushes = {
        {1, {{"user_id", userId}}},
        {1, {{"type", 1}}},
        {1, {{"user_id", "f1"}}},
        {2, {{"user_id", userId}}},
        {2, {{"user_id", ""}}},
        {2, {{"user_id", "f2"}}},
        {3, {{"type", 10001}}},
        {3, {{"type", 10002}, {"user_id", "r"}}},
        {3, {{"type", 10003}, {"user_id", "a"}}},
        {3, {{"type", 10004}, {"user_id", "n"}}},
        {3, {{"type", 10005}}},
        {3, badStatus},
        {3, status},
        {3, {{"type", 10007}, {"canceled_friend_id", "c"}}},
        {3, {{"type", 10008}}},
        {3, {{"type", 10009}}},
        {3, {{"type", 10010}}},
    };
    for (const auto &push : pushes)
        pushEnvelope(envelope(200, push.first, push.second));
    ASSERT_TRUE(waitUntil([&] { return seen.contains("delete"); })) << seen.join(' ').toStdString();

    const QStringList expected = {"selfLogin",     "selfLogin",      "friendLogin:f1",
                                  "selfLogout",    "selfLogout",     "friendLogout:f2",
                                  "avatar",        "request",        "add:a",
                                  "denied:n",      "status:u1,1,1,2,7,d", "online:u1",
                                  "del:c",         "password",       "delete"};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(allOnGui);
    EXPECT_EQ(log.count("type must be boolean"), 1) << log.text();
}

TEST_F(GatewayTest, ReadPushPopUpsAreMarkedAtTheServer)
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>(); // on the GUI thread
    worker = std::make_unique<ClientWorkerThread>();
    worker->onWorker([] {}); // the managers are connected
    server.script("POST", "/app/v1/message_box/message/mark_pop_up", apiReply(200));
    emit notifications->sigPushRead({31, 32});
    ASSERT_TRUE(waitUntil(
        [&] { return server.requestsTo("/app/v1/message_box/message/mark_pop_up").size() == 1; }));
    const auto body = json::parse(
        server.requestsTo("/app/v1/message_box/message/mark_pop_up").first().body.toStdString());
    EXPECT_EQ(body["msg_ids"].dump(), "\"[31,32]\"");
}

} // namespace
