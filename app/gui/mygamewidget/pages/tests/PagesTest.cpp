/*
 * Prepares the state that a game page case runs on and scripts the server replies its pages ask
 * for. The timings, the clock source and the installed start requests outlive a single fixture
 * object, so SetUp sets them once the base fixture is ready and TearDown puts them back to empty
 * or default values. The reply helpers end in scriptReply, which wraps the data in the web API's
 * envelope and queues it on the local server, so a case calls them before the page sends its
 * request.
 */
#include "PagesTest.h"

#include "GameStateResources.h"
#include "PageTimings.h"
#include "StateButtonTimings.h"
#include "StateClock.h"

#include "Installed.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "MyGamesModel.h"

#include "DevServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

void PagesTest::SetUpTestSuite()
{
    PanelsTest::SetUpTestSuite();
    initGameStateResources();
}

void PagesTest::SetUp()
{
    PanelsTest::SetUp();
    pages::PageTimings::current() = {};
    pages::PageTimings::current().rollMs = 20;
    pages::PageTimings::current().updatingTipMs = 30;
    pages::PageTimings::current().backgroundRetryMs = 50;
    fsm::StateButtonTimings::current() = {};
    fsm::StateButtonTimings::current().clickDelayMs = 10;
    fsm::StateButtonTimings::current().menuCloseDelayMs = 10;
    // The lambda reads now at each call, so a case moves time just by assigning that member. The
    // source answers in milliseconds: 1'700'000'000 s becomes 1'700'000'000'000. It captures this,
    // so TearDown has to remove it before the fixture is destroyed.
    fsm::StateClock::setSource([this] { return now * 1000; });
    Installed<StartRequests>::set(startRequests);
    startWebEngine();
}

void PagesTest::TearDown()
{
    PanelsTest::TearDown();
    Installed<StartRequests>::set(nullptr);
    fsm::StateClock::setSource({});
    fsm::StateButtonTimings::current() = {};
    pages::PageTimings::current() = {};
}

void PagesTest::enterGameScene()
{
    emit ModelProvider::getModel<MyGamesModel>()->sigSwitchScene(ui::SceneTypeGame);
}

void PagesTest::enterStoreScene()
{
    emit ModelProvider::getModel<MyGamesModel>()->sigSwitchScene(ui::SceneTypeStore);
}

void PagesTest::scriptReply(const QByteArray &method, const QByteArray &path, int code,
                            const QJsonObject &data, const QString &message, int count)
{
    // With code 200 and no message the envelope says "ok"; a refusal keeps the given message, even
    // an empty one.
    QJsonObject envelope{{"code", code},
                         {"status", code == 200 ? "ok" : "error"},
                         {"msg", message.isEmpty() && code == 200 ? QStringLiteral("ok") : message}};
    if (code == 200)
        envelope.insert(QStringLiteral("data"), data);
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    server->script(method, path, reply, count);
}

void PagesTest::scriptOwnership(const QJsonObject &members, int goodsId)
{
    QJsonObject data{{"app_content_goods_id", goodsId}, {"is_owned", false}, {"is_free", 0},
                     {"is_free_trial", 0}, {"has_free_trial", 0}, {"is_new_gain", false},
                     {"free_trial", trialWindow(0, 0)}};
    // insert replaces a key that is already there: {"is_owned", true} overrides the default false
    // and leaves the other defaults alone.
    for (auto member = members.begin(); member != members.end(); ++member)
        data.insert(member.key(), member.value());
    scriptReply("GET", kOwnershipRoute, 200, data);
}

QJsonObject PagesTest::trialWindow(int begin, int end)
{
    return {{"begin_time", begin}, {"end_time", end}};
}

void PagesTest::scriptFreeGoods(int code, const QString &message)
{
    // The data is passed for a refusal too; scriptReply drops it unless the code is 200.
    scriptReply("POST", kFreeGoodsRoute, code, QJsonObject{{"is_new_gain", true}}, message);
}

void PagesTest::scriptTrialGoods(int code, const QString &message)
{
    scriptReply("POST", kTrialGoodsRoute, code, {}, message);
}

void PagesTest::installGame(int gameId)
{
    const QString folder = QDir::home().filePath(QStringLiteral("Games/installed-%1").arg(gameId));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/game.bin"));
    file.open(QIODevice::WriteOnly);
    file.write("game");
    repository()->setInstallPath(gameId, folder);
    repository()->setVersionCode(gameId, QStringLiteral("1.0.0"));
}

int PagesTest::requestCount(const QByteArray &path)
{
    return server->requestsTo(path).size();
}
