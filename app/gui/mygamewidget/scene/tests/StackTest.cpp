// The game page stack over the client's models: the pages it keeps per brief list, the page it
// fronts per switch, switches from elsewhere, the check of which games exist, and sign-out.
#include "KivGameWidgetWrapper.h"
#include "SceneTest.h"
#include "SceneTimings.h"

#include "CefGameWidget.h"
#include "H5GamesWidget.h"
#include "KivGameDetailedWidgetWrapper.h"
#include "KivGamesWidget.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "SettingsStore.h"
#include "UserSessionModel.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>
#include <set>

namespace {

constexpr int kWebGame = 43;
constexpr int kOtherWebGame = 36;
constexpr int kHarbor = 42;
constexpr int kNative60 = 60;
constexpr int kNative69 = 69;

CommonDataType::InstalledGameBrief brief(int id, int group = 0)
{
    CommonDataType::InstalledGameBrief game;
    game.app_id = id;
    game.display_name = "Game " + std::to_string(id);
    game.group_main_app_id = group;
    return game;
}

std::vector<CommonDataType::InstalledGameBrief> listOf(std::initializer_list<int> ids)
{
    std::vector<CommonDataType::InstalledGameBrief> list;
    for (int id : ids)
        list.push_back(brief(id));
    return list;
}

QList<int> intArgs(const QSignalSpy &spy, int index = 0)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values << args.at(index).toInt();
    return values;
}

class StackTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        startWebEngine();
        scene::SceneTimings::current().webPageFrontMs = 5;
        scene::SceneTimings::current().elsewhereSceneMs = 5;
        // The web game page shows itself only in the game scene.
        emit games()->sigSwitchScene(ui::SceneTypeGame);
        stack = std::make_unique<KivGameWidgetWrapper>(main);
        stack->setGeometry(0, 0, 1280, 720);
        stack->show();
    }

    void TearDown() override
    {
        stack.reset();
        SceneTest::TearDown();
    }

    // The game ids of the native page stack's pages, front to back.
    QList<int> nativeOrder() const
    {
        QList<int> ids;
        for (int i = 0; i < stack->nativePages()->count(); ++i)
            ids << qobject_cast<KivGameDetailedWidgetWrapper *>(stack->nativePages()->widget(i))
                           ->gameId();
        return ids;
    }

    bool webPageInFront() const
    {
        const QObjectList children = stack->children();
        return children.indexOf(stack->webPage()) > children.indexOf(stack->nativePages());
    }

    KivGameDetailedWidgetWrapper *frontNative() const
    {
        return qobject_cast<KivGameDetailedWidgetWrapper *>(
                stack->nativePages()->currentWidget());
    }

    std::unique_ptr<KivGameWidgetWrapper> stack;
};

TEST_F(StackTest, ABriefListKeepsNativePagesInListOrderAndSelectsTheLastGame)
{
    repository()->setLastGameId(kNative69);
    QSignalSpy delayed(games().get(), &MyGamesModel::sigFetchGameDetailDelay);
    std::vector<CommonDataType::InstalledGameBrief> list
            = listOf({kNative60, kWebGame, 81, kHarbor, kNative69});
    list.push_back(brief(207, 206)); // a group's branch
    emit games()->sigInstalledGameBriefList(list);

    EXPECT_EQ(nativeOrder(), (QList<int>{kNative60, kHarbor, kNative69}));
    EXPECT_TRUE(stack->hasGame(kWebGame));
    EXPECT_EQ(stack->page(kWebGame), nullptr);
    EXPECT_FALSE(stack->hasGame(81));
    EXPECT_FALSE(stack->hasGame(207));
    EXPECT_EQ(stack->currentGameId(), kNative69);
    EXPECT_EQ(frontNative()->gameId(), kNative69);
    EXPECT_EQ(intArgs(delayed), QList<int>{kNative69});

    // A new order; a dropped page goes on the next turn. An unknown last game gives the first
    // listed one, which the stack does not write back (the strip, not asked here, does).
    QPointer<KivGameDetailedWidgetWrapper> dropped = stack->page(kNative60);
    repository()->setLastGameId(9999);
    stack->updateGames({kNative69, kWebGame, kHarbor});
    EXPECT_EQ(nativeOrder(), (QList<int>{kNative69, kHarbor}));
    EXPECT_FALSE(stack->hasGame(kNative60));
    ASSERT_FALSE(dropped.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropped.isNull(); }, kWaitMs));
    EXPECT_EQ(stack->currentGameId(), kNative69);
    EXPECT_EQ(repository()->lastGameId(), 9999);

    // An empty list drops everything and selects nothing.
    delayed.clear();
    emit games()->sigInstalledGameBriefList({});
    EXPECT_EQ(stack->nativePages()->count(), 0);
    EXPECT_FALSE(stack->hasGame(kWebGame));
    EXPECT_TRUE(delayed.isEmpty());
}

TEST_F(StackTest, WithEveryGameNativeTheSecondVolumeStillHasNoPage)
{
    settings::SettingsStore().setValue(QStringLiteral("setting/DebugAllGameToNative"),
                                       QStringLiteral("1"));
    emit games()->sigInstalledGameBriefList(listOf({1, 81, kWebGame}));
    EXPECT_EQ(nativeOrder(), (QList<int>{1, kWebGame}));
    EXPECT_FALSE(stack->hasGame(81));
}

TEST_F(StackTest, ASwitchFrontsTheGamesPageAndMovesTheShowCallsWithIt)
{
    repository()->setLastGameId(kHarbor);
    emit games()->sigInstalledGameBriefList(listOf({kNative60, kHarbor, kWebGame}));
    stack->whenShow();
    KivGameDetailedWidgetWrapper *harbor = stack->page(kHarbor);
    ASSERT_EQ(frontNative(), harbor);
    EXPECT_TRUE(harbor->isShown());
    EXPECT_FALSE(webPageInFront());

    // A web game: the web page in front a little later, the native page hidden.
    emit games()->sigSwitchGame(kWebGame);
    EXPECT_EQ(stack->currentGameId(), kWebGame);
    EXPECT_FALSE(webPageInFront());
    ASSERT_TRUE(QTest::qWaitFor([&] { return webPageInFront(); }, kWaitMs));
    EXPECT_TRUE(stack->webPage()->isShown());
    EXPECT_FALSE(harbor->isShown());
    EXPECT_TRUE(stack->nativePages()->isHidden()) << "nothing of the native page is drawn";

    // Back to a native game: its page in front and shown, the web page hidden.
    emit games()->sigSwitchGame(kHarbor);
    EXPECT_FALSE(webPageInFront());
    EXPECT_FALSE(stack->nativePages()->isHidden());
    EXPECT_EQ(frontNative(), harbor);
    EXPECT_TRUE(harbor->isShown());
    EXPECT_FALSE(stack->webPage()->isShown());

    // A native game without a page shows no other game's page (the first one here).
    emit games()->sigSwitchGame(kNative69);
    EXPECT_EQ(stack->currentGameId(), kHarbor);
    EXPECT_EQ(frontNative(), harbor);
    EXPECT_TRUE(harbor->isShown());
    EXPECT_FALSE(stack->page(kNative60)->isShown());

    // Hidden with the store scene, a switch changes the front page only.
    emit games()->sigSwitchScene(ui::SceneTypeStore);
    stack->whenHide();
    EXPECT_FALSE(harbor->isShown());
    emit games()->sigSwitchGame(kNative60);
    KivGameDetailedWidgetWrapper *sixty = stack->page(kNative60);
    EXPECT_EQ(frontNative(), sixty);
    EXPECT_FALSE(sixty->isShown());
    emit games()->sigSwitchScene(ui::SceneTypeGame);
    stack->whenShow();
    EXPECT_TRUE(sixty->isShown());
    EXPECT_FALSE(harbor->isShown());
}

// The strip and the web games' page follow the stack's size: neither lies in a layout.
TEST_F(StackTest, AResizeGivesTheStripTheStacksWidthAndTheWebPageItsSize)
{
    for (const QSize size : {QSize(1600, 900), QSize(960, 600)}) {
        SCOPED_TRACE(size.width());
        stack->resize(size);
        EXPECT_EQ(stack->strip()->width(), size.width());
        EXPECT_EQ(stack->webPage()->size(), size);
    }
}

TEST_F(StackTest, BothVolumesOfTheTwoEditionTitleShareTheFirstOnesPage)
{
    settings::SettingsStore().setValue(QStringLiteral("setting/DebugAllGameToNative"),
                                       QStringLiteral("1"));
    repository()->setLastGameId(1);
    emit games()->sigInstalledGameBriefList(listOf({1, 81, kHarbor}));
    stack->whenShow();
    KivGameDetailedWidgetWrapper *first = stack->page(1);
    ASSERT_NE(first, nullptr);
    emit games()->sigSwitchGame(81);
    EXPECT_EQ(frontNative(), first);
    EXPECT_EQ(stack->currentGameId(), 1);
    EXPECT_TRUE(first->isShown());
}

TEST_F(StackTest, ASwitchFromElsewhereSwitchesToAKnownGameOrRemembersAnUnknownOne)
{
    repository()->setLastGameId(kHarbor);
    emit games()->sigInstalledGameBriefList(listOf({kHarbor, kWebGame}));
    QStringList emitted;
    QObject::connect(games().get(), &MyGamesModel::sigFetchGamesBrief, stack.get(),
                     [&] { emitted << QStringLiteral("brief"); });
    QObject::connect(games().get(), &MyGamesModel::sigFetchAppGroup, stack.get(),
                     [&](int id) { emitted << QStringLiteral("group %1").arg(id); });
    QObject::connect(games().get(), &MyGamesModel::sigSwitchScene, stack.get(),
                     [&](ui::SceneType type) { emitted << QStringLiteral("scene %1").arg(type); });
    QObject::connect(games().get(), &MyGamesModel::sigSwitchGame, stack.get(),
                     [&](int id) { emitted << QStringLiteral("switch %1").arg(id); });

    emit games()->sigSwitchSceneFromElsewhere(ui::SceneTypeStore, kWebGame);
    emit games()->sigGotoStartGameFromElsewhere(ui::SceneTypeStore, kWebGame);
    EXPECT_TRUE(emitted.isEmpty());

    emit games()->sigSwitchSceneFromElsewhere(ui::SceneTypeGame, kWebGame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return emitted.size() == 4; }, kWaitMs));
    EXPECT_EQ(emitted, (QStringList{"switch 43", "brief", "group 43", "scene 1"}));
    EXPECT_EQ(stack->currentGameId(), kWebGame);

    emitted.clear();
    emit games()->sigSwitchSceneFromElsewhere(ui::SceneTypeGame, kOtherWebGame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return emitted.size() == 3; }, kWaitMs));
    EXPECT_EQ(emitted, (QStringList{"brief", "group 36", "scene 1"}));
    EXPECT_EQ(repository()->lastGameId(), kOtherWebGame);
    EXPECT_EQ(stack->currentGameId(), kWebGame);

    emitted.clear();
    emit games()->sigGotoStartGameFromElsewhere(ui::SceneTypeGame, kHarbor);
    EXPECT_EQ(emitted, (QStringList{"switch 42", "scene 1"}));
    EXPECT_EQ(stack->currentGameId(), kHarbor);

    emitted.clear();
    emit games()->sigGotoStartGameFromElsewhere(ui::SceneTypeGame, kNative60);
    EXPECT_EQ(emitted, (QStringList{"scene 1", "brief", "group 60"}));
    EXPECT_EQ(repository()->lastGameId(), kNative60);
}

// A game's exit reloads the web games' page when that game is the web game shown, the other
// volume of the shown two-edition title or a member of the shown group; the page counts the
// reloads it is asked for.
TEST_F(StackTest, AClosedGameReloadsTheWebPageOnlyForTheShownWebGameItsOtherVolumeOrItsGroup)
{
    CefGameWidget *view = stack->webPage()->webView();
    QSignalSpy loaded(view, &CefGameWidget::sigLoadSuccess);
    fetchRecord(207); // a branch of the group 206
    repository()->setLastGameId(kWebGame);
    emit games()->sigInstalledGameBriefList(listOf({kWebGame, kOtherWebGame, 1, 206, kHarbor}));
    stack->whenShow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWaitMs));
    // The page answers in order: a reload asked for has run by the next answer.
    const auto reloads = [&] {
        return evaluate(view, QStringLiteral("return gamePage.reloads;")).toInt();
    };

    struct Row
    {
        const char *name;
        int shown;
        int closed;
        bool reloads;
    };
    const Row rows[] = {
        {"the web game shown", kWebGame, kWebGame, true},
        {"another web game", kWebGame, kOtherWebGame, false},
        {"the other volume", 1, 81, true},
        {"a member of the group shown", 206, 207, true},
        {"a native game shown", kHarbor, kHarbor, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        emit games()->sigSwitchGame(row.shown);
        ASSERT_EQ(stack->currentGameId(), row.shown);
        const int before = reloads();
        // What the game channel's closing signal reaches (the signal itself also ends the
        // game's play session at the server).
        stack->viewModel()->onGameClose(row.closed);
        EXPECT_EQ(reloads(), before + (row.reloads ? 1 : 0));
    }
}

TEST_F(StackTest, TheExistenceCheckAnswersOnTheNextSuccessfulAcknowledgementOnly)
{
    emit games()->sigInstalledGameBriefList(listOf({kHarbor, kWebGame, kNative69}));
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    QSignalSpy status(notifications.get(), &NotificationsModel::sigSwitchReservationStatus);
    QSignalSpy tips(notifications.get(), &NotificationsModel::sigCreatOrCloseReservationTips);
    QSignalSpy briefs(games().get(), &MyGamesModel::sigFetchGamesBrief);

    stack->viewModel()->onCheckGameExistence({kNative69, 500, kHarbor});
    EXPECT_EQ(briefs.count(), 1);
    emit games()->sigFetchGamesAck(false);
    EXPECT_TRUE(status.isEmpty());
    EXPECT_TRUE(tips.isEmpty());
    // The failed acknowledgement used the check up.
    emit games()->sigFetchGamesAck(true);
    EXPECT_TRUE(tips.isEmpty());

    // Two checks before the acknowledgement: each answers once.
    stack->viewModel()->onCheckGameExistence({kNative69, 500, kHarbor});
    stack->viewModel()->onCheckGameExistence({kWebGame});
    emit games()->sigFetchGamesAck(true);
    emit games()->sigFetchGamesAck(true);
    EXPECT_EQ(status.count(), 2);
    EXPECT_EQ(intArgs(tips), (QList<int>{kHarbor, kNative69, kWebGame}));
    EXPECT_EQ(notifications->getReservations(), (std::set<int>{kHarbor, kNative69, kWebGame}));
}

TEST_F(StackTest, SigningOutClearsAReleasedClientsPagesAndKeepsAChannelPackages)
{
    repository()->setLastGameId(kWebGame);
    emit games()->sigInstalledGameBriefList(listOf({kHarbor, kWebGame}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->webPage()->launchArea(kWebGame); }, kWaitMs));
    const QPointer<KivGameDetailedWidgetWrapper> harbor = stack->page(kHarbor);

    settings::SettingsStore().setValue(QStringLiteral("setting/homeEnum"), 2);
    ModelProvider::getModel<UserSessionModel>()->resetUserInfo();
    EXPECT_TRUE(stack->hasGame(kHarbor));
    EXPECT_FALSE(harbor.isNull());

    settings::SettingsStore().setValue(QStringLiteral("setting/homeEnum"), 1);
    ModelProvider::getModel<UserSessionModel>()->resetUserInfo();
    EXPECT_TRUE(harbor.isNull());
    EXPECT_FALSE(stack->hasGame(kWebGame));
    EXPECT_EQ(stack->webPage()->launchArea(kWebGame), nullptr);
    EXPECT_EQ(stack->nativePages()->count(), 0);
}

} // namespace
