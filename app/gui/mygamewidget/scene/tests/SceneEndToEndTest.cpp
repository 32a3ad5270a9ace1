// The game scene end to end against the local platform server: the my-games area, its page
// stack and strip over the client's models, the worker's library fetches and the main window's
// sign-in steps, for the sample player's library.
#include "KivMyGameWrapper.h"
#include "SceneTest.h"
#include "SceneTimings.h"

#include "DevServer.h"
#include "GameManager.h"
#include "H5GamesWidget.h"
#include "KivGameDetailedWidgetWrapper.h"
#include "KivGameItemWidget.h"
#include "KivGameWidgetWrapper.h"
#include "KivGamesWidget.h"
#include "GameWidgetBase.h"
#include "MainWindow.h"
#include "MainWindowViewModel.h"
#include "RecordingWindowDelegate.h"
#include "MetaTypes.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

constexpr int kSampleNativeGame = 42;

class SceneEndToEndTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        startWebEngine();
        registerMetaTypes();
        manager.connectSignals();
        signInSteps = std::make_unique<MainWindowViewModel>(window);
        signInSteps->init();
        auto &timings = scene::SceneTimings::current();
        timings.gamePagesFrontMs = 20;
        timings.firstBriefListMs = 20;
        timings.webPageFrontMs = 5;
        emit games()->sigSwitchScene(ui::SceneTypeGame);
    }

    void TearDown() override
    {
        area.reset();
        signInSteps.reset();
        SceneTest::TearDown();
    }

    // The strip's button of the game; null when it has none.
    KivGameItemWidget *button(int gameId) const
    {
        for (auto *item : area->gamePages()->strip()->findChildren<KivGameItemWidget *>())
            if (item->gameId() == gameId)
                return item;
        return nullptr;
    }

    std::unique_ptr<KivMyGameWrapper> area;
    RecordingWindowDelegate window;
    std::unique_ptr<MainWindowViewModel> signInSteps;
    GameManager manager;
};

TEST_F(SceneEndToEndTest, SignInBringsTheLibrarysPagesAndStripAndAPickFrontsANativePage)
{
    // The player hides no game.
    DevServer::Reply hidden;
    hidden.headers = {{"Content-Type", "application/json"}};
    hidden.body = R"({"code": 200, "msg": "ok", "data": []})";
    server->script("GET", "/app/v1/game_library/hidden_app/list", hidden, 5);

    area = std::make_unique<KivMyGameWrapper>(main);
    area->setGeometry(0, 0, 1280, 720);
    area->show();
    area->whenShow();
    ASSERT_EQ(area->stages()->currentIndex(), 1);
    QSignalSpy stages(games().get(), &MyGamesModel::sigGamePageStageChanged);

    // The main window's sign-in steps ask for the list.
    signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return games()->getGamePageStage() == 4; }, kWaitMs));
    ASSERT_FALSE(stages.isEmpty());
    EXPECT_EQ(stages.at(0).at(0).toInt(), 2) << "the loading stage first";
    KivGameWidgetWrapper *stack = area->gamePages();
    ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QObjectList now = area->children();
                return now.indexOf(stack) > now.indexOf(area->stages());
            },
            kWaitMs));

    // The sample library's native games (the T8 title's four editions and the K6 title among
    // them) have pages in list order; the strip has their buttons.
    QList<int> native;
    for (int i = 0; i < stack->nativePages()->count(); ++i)
        native << qobject_cast<KivGameDetailedWidgetWrapper *>(stack->nativePages()->widget(i))
                          ->gameId();
    EXPECT_EQ(native, (QList<int>{28, 46, 62, 64, kSampleNativeGame, 60, 69, 37}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(kSampleNativeGame); }, kWaitMs));
    EXPECT_NE(button(69), nullptr);
    EXPECT_NE(button(12), nullptr);

    // Picking 42 (the library has more games than the strip shows, 42 among those in the
    // more-games menu) fronts its page, which asks for its detail.
    QSignalSpy details(games().get(), &MyGamesModel::sigFetchGameDetail);
    games()->switchGame(kSampleNativeGame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->currentGameId() == kSampleNativeGame; }, kWaitMs));
    KivGameDetailedWidgetWrapper *page = stack->page(kSampleNativeGame);
    EXPECT_EQ(stack->nativePages()->currentWidget(), page);
    EXPECT_TRUE(page->isShown());
    EXPECT_FALSE(stack->webPage()->isShown());
    EXPECT_EQ(repository()->lastGameId(), kSampleNativeGame);
    ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const QList<QVariant> &args : details)
                    if (args.at(0).toInt() == kSampleNativeGame)
                        return true;
                return false;
            },
            kWaitMs));
    // Its record makes the native page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->page() && page->stack()->currentIndex() == 2; },
                                kWaitMs));
}

} // namespace
