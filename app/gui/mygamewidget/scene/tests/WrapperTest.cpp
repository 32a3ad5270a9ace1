// The page-kind wrapper over the client's models, the game manager's real detail requests and
// the local server: the page kind per game and style, the fetch states with their placeholder and
// error page, and the early native page of a game stored locally.
#include "KivGameDetailedWidgetWrapper.h"
#include "SceneTest.h"
#include "SceneTimings.h"

#include "DevServer.h"
#include "GameManager.h"
#include "K6GameWidget.h"
#include "KivGameWidget.h"
#include "KivGameWidgetWithH5Layer.h"
#include "LoadingGameWidget.h"
#include "LogCapture.h"
#include "MetaTypes.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "NetworkErrorPage.h"
#include "RepositoryModel.h"
#include "T8GameWidget.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <optional>

namespace {

constexpr char kAppRoute[] = "/app/v1/game_library/app";

QList<int> requestedIds(const QSignalSpy &spy)
{
    QList<int> ids;
    for (const QList<QVariant> &call : spy)
        ids << call.value(0).toInt();
    return ids;
}

class WrapperTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The client registers them at start: the record reaches the wrapper queued.
        registerMetaTypes();
        // The page with a web layer holds a web view.
        startWebEngine();
        manager.connectSignals();
        requests = std::make_unique<QSignalSpy>(games().get(), &MyGamesModel::sigFetchGameDetail);
    }

    void TearDown() override
    {
        wrapper.reset();
        closeClient();
        stopWebEngine();
        SceneTest::TearDown();
    }

    // The wrapper of `gameId` on the main window at 1280 x 720.
    void open(int gameId)
    {
        wrapper = std::make_unique<KivGameDetailedWidgetWrapper>(gameId, main);
        wrapper->setGeometry(0, 0, 1280, 720);
        wrapper->show();
    }

    // The next detail record of a game: the given members only.
    void scriptRecord(const QJsonObject &record, const QString &gate = {})
    {
        DevServer::Reply reply;
        reply.headers = {{"Content-Type", "application/json"}};
        reply.body = QJsonDocument(QJsonObject{{"code", 200}, {"msg", "ok"}, {"data", record}})
                         .toJson(QJsonDocument::Compact);
        reply.hold = gate;
        server->script("GET", kAppRoute, reply);
    }
    void scriptFailure(const QString &gate = {})
    {
        DevServer::Reply reply;
        reply.status = 500;
        reply.body = "down";
        reply.hold = gate;
        server->script("GET", kAppRoute, reply);
    }

    int index() const { return wrapper->stack()->currentIndex(); }
    bool waitIndex(int expected)
    {
        return QTest::qWaitFor([&] { return index() == expected; }, kWaitMs);
    }

    GameManager manager;
    std::unique_ptr<QSignalSpy> requests;
    std::unique_ptr<KivGameDetailedWidgetWrapper> wrapper;
};

TEST_F(WrapperTest, ThePageKindFollowsTheGameAndItsExactStyle)
{
    struct Case
    {
        const char *name;
        int gameId;
        const char *style;
        const char *kind;
        int variant;
    };
    const Case cases[] = {
        {"28", 28, "v1", "T8GameWidget", 0},
        {"46", 46, "", "T8GameWidget", 1},
        {"62", 62, "v2", "T8GameWidget", 2},
        {"64", 64, "v1", "T8GameWidget", 3},
        {"37 v1", 37, "v1", "K6GameWidget", -1},
        {"37 v2", 37, "v2", "KivGameWidget", -1},
        {"another game v1", 69, "v1", "KivGameWidgetWithH5Layer", -1},
        {"V1", 60, "V1", "KivGameWidget", -1},
        {"v1x", 60, "v1x", "KivGameWidget", -1},
        {"no style", 60, "", "KivGameWidget", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scriptRecord({{"app_id", c.gameId},
                      {"activities_and_news_webview_display_style", c.style}});
        open(c.gameId);
        emit games()->sigSwitchGame(c.gameId);
        ASSERT_TRUE(waitIndex(2));
        ASSERT_NE(wrapper->page(), nullptr);
        EXPECT_STREQ(wrapper->page()->metaObject()->className(), c.kind);
        if (const auto *t8 = qobject_cast<T8GameWidget *>(wrapper->page())) {
            EXPECT_EQ(t8->edition(), c.variant);
        }
        EXPECT_EQ(wrapper->stack()->count(), 3);
        wrapper.reset();
    }
}

TEST_F(WrapperTest, TheFirstSwitchAsksOnceTheRecordMakesThePageAndLaterSwitchesOnlyShowIt)
{
    open(42);
    EXPECT_EQ(requests->count(), 0) << "nothing is asked at construction";
    scriptRecord({{"app_id", 42}}, QStringLiteral("detail"));
    QSignalSpy updates(games().get(), &MyGamesModel::sigUpdate);

    emit games()->sigSwitchGame(42);
    EXPECT_EQ(index(), 0);
    EXPECT_FALSE(wrapper->loadingPage()->isAnimationStopped());
    EXPECT_TRUE(shot(wrapper.get(), QStringLiteral("wrapper-loading")));
    emit games()->sigSwitchGame(42);
    emit games()->sigSwitchGame(60);
    EXPECT_EQ(requestedIds(*requests), QList<int>{42}) << "one request while it is pending";

    server->release(QStringLiteral("detail"));
    ASSERT_TRUE(waitIndex(2));
    EXPECT_NE(qobject_cast<KivGameWidget *>(wrapper->page()), nullptr);
    EXPECT_TRUE(wrapper->loadingPage()->isAnimationStopped());
    ASSERT_GE(updates.count(), 1);
    EXPECT_EQ(updates.first().value(0).toInt(), 42);

    GameWidgetBase *const page = wrapper->page();
    emit games()->sigSwitchGame(42);
    EXPECT_EQ(requests->count(), 1) << "after the record a switch asks nothing";
    EXPECT_EQ(index(), 2);
    emit games()->sigFetchGameDetailErrAck(42);
    QCoreApplication::processEvents(); // the queued answers
    EXPECT_EQ(wrapper->page(), page);
}

TEST_F(WrapperTest, TheTwoEditionTitleAsksForBothRecords)
{
    scriptRecord({{"app_id", 1}}, QStringLiteral("never"));
    scriptRecord({{"app_id", 81}}, QStringLiteral("never"));
    open(1);
    emit games()->sigSwitchGame(1);
    EXPECT_EQ(requestedIds(*requests), (QList<int>{1, 81}));
    server->release(QStringLiteral("never"));
}

TEST_F(WrapperTest, AFailureShowsTheErrorPageWhichStaysUntilTheAnswerToReconnect)
{
    scriptFailure();
    open(42);
    emit games()->sigSwitchGame(42);
    ASSERT_TRUE(waitIndex(1));
    EXPECT_TRUE(wrapper->loadingPage()->isAnimationStopped());
    EXPECT_TRUE(shot(wrapper.get(), QStringLiteral("wrapper-error")));

    scriptRecord({{"app_id", 42}}, QStringLiteral("reconnect"));
    auto *reconnect = wrapper->errorPage()->findChild<QPushButton *>();
    ASSERT_NE(reconnect, nullptr);
    reconnect->click();
    EXPECT_EQ(requestedIds(*requests), (QList<int>{42, 42})) << "Reconnect asks once";
    EXPECT_EQ(index(), 1) << "the error page stays while the answer is pending";
    server->release(QStringLiteral("reconnect"));
    ASSERT_TRUE(waitIndex(2));
    EXPECT_NE(wrapper->page(), nullptr);
}

TEST_F(WrapperTest, AStoredGameShowsItsNativePageAtOnceAndAsksForTheRecordLater)
{
    struct Case
    {
        const char *name;
        int gameId;
    };
    // Game 69's record asks for the page with a web layer; the early native page stays.
    const Case cases[] = {{"native style", 42}, {"web-layer style", 69}};
    scene::SceneTimings::current().localPageFetchDelayMs = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        requests->clear();
        ModelProvider::getModel<RepositoryModel>()->setGameInfo(
            c.gameId, QStringLiteral(R"({"app_id": %1})").arg(c.gameId));
        scriptRecord({{"app_id", c.gameId}, {"activities_and_news_webview_display_style", "v1"}});
        open(c.gameId);
        emit games()->sigSwitchGame(c.gameId);
        EXPECT_NE(qobject_cast<KivGameWidget *>(wrapper->page()), nullptr);
        EXPECT_EQ(index(), 2);
        EXPECT_EQ(requests->count(), 0) << "the request waits";
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests->count() == 1; }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return games()->getActivitiesAndNewsWebviewDisplayStyle(c.gameId) == "v1"; },
            kWaitMs));
        QCoreApplication::processEvents(); // the queued answers
        EXPECT_NE(qobject_cast<KivGameWidget *>(wrapper->page()), nullptr);
        EXPECT_EQ(index(), 2);
        wrapper.reset();
    }
}

TEST_F(WrapperTest, AShownWrapperHandsItsShowToANewPageAndAStoreSceneShowEventToNone)
{
    // The page's state button logs each show it is given.
    LogCapture log;
    const std::string pageShown = "whenShow,gameId=69";
    emit games()->sigSwitchScene(ui::SceneTypeGame);
    scriptRecord({{"app_id", 69}, {"activities_and_news_webview_display_style", "v1"}});
    wrapper = std::make_unique<KivGameDetailedWidgetWrapper>(69, main);
    wrapper->setGeometry(0, 0, 1280, 720);
    // The page stack's show while the wrapper itself is not on screen yet.
    wrapper->whenShow();
    emit games()->sigSwitchGame(69);
    ASSERT_TRUE(waitIndex(2));
    ASSERT_NE(qobject_cast<KivGameWidgetWithH5Layer *>(wrapper->page()), nullptr);
    EXPECT_EQ(log.count(pageShown), 1) << "the new page is given the wrapper's show";
    wrapper->whenShow();
    EXPECT_EQ(log.count(pageShown), 1) << "once per visible period";
    wrapper->whenHide();

    emit games()->sigSwitchScene(ui::SceneTypeStore);
    wrapper->show();
    EXPECT_EQ(log.count(pageShown), 1) << "a show event in the store scene shows nothing";
}

} // namespace
