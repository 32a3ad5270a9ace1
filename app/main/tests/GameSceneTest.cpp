// The running client's game scene: the my-games area over the central window's store page, shown
// and hidden with the library model's scene switches, and opened at start in hide-more-games mode.
#include "GlobalSignalModel.h"
#include "KivMainWindow.h"
#include "KivMainViewManager.h"
#include "KivMyGameWrapper.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "OwnProcess.h"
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
        central = main ? dynamic_cast<KivMainWindow *>(main->centralWindow()) : nullptr;
    }

    bool areaInFront() const
    {
        const QWidget *hit = central->childAt(central->rect().center());
        return hit && (hit == central->myGames() || central->myGames()->isAncestorOf(hit));
    }

    TestClient client;
    MainWindow *main = nullptr;
    KivMainWindow *central = nullptr;
};

void scenesSwitchTheAreaOverTheStorePage()
{
    StartedClient started({});
    ASSERT_NE(started.main, nullptr);
    ASSERT_NE(started.central, nullptr);
    KivMyGameWrapper *area = started.central->myGames();
    ASSERT_NE(area, nullptr);
    WebviewWrapper *store = started.central->storeView();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(area->geometry(), started.central->rect());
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->geometry() == started.central->rect(); }));

    emit games->sigSwitchScene(ui::SceneTypeStore);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.main->isGameScene(); }))
        << "the store tab's switch comes on the next turn";
    EXPECT_EQ(repository->currentScene(), 0);
    EXPECT_EQ(otherPage.count(), 1);
    EXPECT_EQ(toStore.count(), 1);
    EXPECT_TRUE(store->isVisible());
    EXPECT_FALSE(area->isVisible());
    EXPECT_FALSE(started.areaInFront());
}

void aStartForAGameOpensTheGameScene()
{
    StartedClient started({QStringLiteral("-g"), QStringLiteral("8")});
    ASSERT_NE(started.central, nullptr);
    ASSERT_TRUE(ModelProvider::getModel<MyGamesModel>()->getHideMoreGames());
    EXPECT_TRUE(started.main->isGameScene()) << "the scene is the game's at once";
    EXPECT_FALSE(started.areaInFront()) << "the switch itself comes on the next turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.areaInFront(); }, 30000));
    EXPECT_FALSE(started.central->storeView()->isVisible());
}

// Each case shows the main window, whose web engine starts once per process: it runs in a
// process of its own.
TEST(GameScene, TheLibrarysSceneSwitchesRaiseTheMyGamesAreaOverTheStorePageAndBack)
{
    inOwnProcess(scenesSwitchTheAreaOverTheStorePage);
}

TEST(GameScene, AClientStartedForAGameOpensTheGameSceneOnTheNextTurn)
{
    inOwnProcess(aStartForAGameOpensTheGameScene);
}

} // namespace
