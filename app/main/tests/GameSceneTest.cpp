// The running client's game scene: the my-games area over the main window, shown and hidden
// with the library model's scene switches, and opened at start in hide-more-games mode.
#include "GameSceneHost.h"
#include "GlobalSignalModel.h"
#include "KivMainViewManager.h"
#include "KivMyGameWrapper.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "TestClient.h"
#include "WebviewWrapper.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The client after its start, with its main window.
struct StartedClient
{
    explicit StartedClient(const QStringList &arguments) : client(arguments)
    {
        client.app().initialize();
        client.app().afterCheckVersion();
        main = getMainWindow();
        host = main ? main->findChild<GameSceneHost *>() : nullptr;
    }

    bool areaInFront() const
    {
        const QWidget *hit = main->childAt(main->rect().center());
        return hit && (hit == host->container() || host->container()->isAncestorOf(hit));
    }

    TestClient client;
    MainWindow *main = nullptr;
    GameSceneHost *host = nullptr;
};

TEST(GameScene, TheLibrarysSceneSwitchesRaiseTheMyGamesAreaOverTheStorePageAndBack)
{
    StartedClient started({});
    ASSERT_NE(started.main, nullptr);
    ASSERT_NE(started.host, nullptr);
    KivMyGameWrapper *area = started.host->container();
    ASSERT_NE(area, nullptr);
    WebviewWrapper *store = started.main->storePage();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(area->geometry(), started.main->rect());
    EXPECT_TRUE(store->isVisible());
    EXPECT_FALSE(area->isVisible());
    EXPECT_FALSE(started.areaInFront());

    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setLastGameId(42);
    QSignalSpy gamePage(games.get(), &MyGamesModel::sigSwitchToGamePage);
    QSignalSpy otherPage(games.get(), &MyGamesModel::sigSwitchToOtherPage);
    QSignalSpy toStore(ModelProvider::getModel<GlobalSignalModel>().get(),
                       &GlobalSignalModel::sigSwitchToStore);

    emit games->sigSwitchScene(ui::SceneTypeGame);
    EXPECT_TRUE(started.main->isGameScene());
    EXPECT_EQ(repository->currentScene(), 1);
    ASSERT_EQ(gamePage.count(), 1);
    EXPECT_EQ(gamePage.at(0).at(0).toInt(), 42);
    EXPECT_FALSE(store->isVisible());
    EXPECT_TRUE(started.areaInFront());

    started.main->resize(started.main->size() + QSize(40, 30));
    EXPECT_EQ(area->geometry(), started.main->rect());

    emit games->sigSwitchScene(ui::SceneTypeStore);
    EXPECT_FALSE(started.main->isGameScene());
    EXPECT_EQ(repository->currentScene(), 0);
    EXPECT_EQ(otherPage.count(), 1);
    EXPECT_EQ(toStore.count(), 1);
    EXPECT_TRUE(store->isVisible());
    EXPECT_FALSE(area->isVisible());
    EXPECT_FALSE(started.areaInFront());
}

TEST(GameScene, AClientStartedForAGameOpensTheGameSceneOnTheNextTurn)
{
    StartedClient started({QStringLiteral("-g"), QStringLiteral("8")});
    ASSERT_NE(started.host, nullptr);
    ASSERT_TRUE(ModelProvider::getModel<MyGamesModel>()->getHideMoreGames());
    EXPECT_FALSE(started.main->isGameScene());
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.main->isGameScene(); }, 30000));
    EXPECT_TRUE(started.areaInFront());
    EXPECT_FALSE(started.main->storePage()->isVisible());
}

} // namespace
