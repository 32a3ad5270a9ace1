// The my-games area: the stage it opens with per sign-in state and package, its moves between
// the stages on the library's and the session's signals, and its pictures.
#include "KivMyGameWrapper.h"
#include "SceneTest.h"
#include "SceneTimings.h"

#include "KivGameWidgetWrapper.h"
#include "LoadingGameWidget.h"
#include "MainWindow.h"
#include "MyGamesModel.h"
#include "NetworkErrorPage.h"
#include "RepositoryModel.h"
#include "SettingsStore.h"
#include "StartRequests.h"
#include "UserSessionModel.h"

#include "Installed.h"
#include "ModelProvider.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Has to differ from 1, for which the start cases expect two purchases instead of one.
constexpr int kNativeGame = 42;

// Answers with a fixed startup game; the cases use 0 for a start without a game.
class StartedFor : public StartRequests
{
public:
    explicit StartedFor(int gameId) : m_gameId(gameId) {}
    int startupGameId() const override { return m_gameId; }

private:
    int m_gameId;
};

std::shared_ptr<UserSessionModel> session()
{
    return ModelProvider::getModel<UserSessionModel>();
}

// Has to run before open(), because the area picks its first stage from the package.
void makeChannelPackage()
{
    settings::SettingsStore().setValue(QStringLiteral("setting/homeEnum"), 2);
}

std::vector<CommonDataType::InstalledGameBrief> listOf(int gameId)
{
    CommonDataType::InstalledGameBrief brief;
    brief.app_id = gameId;
    brief.display_name = "Harbor";
    return {brief};
}

// SetUp() leaves the area unmade, so that each test can first arrange the package, the sign-in and
// the mode that decide the opening stage, and then call open().
class ContainerTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        startWebEngine();
        // A reference to the shared timings, shortened before any area exists. The tests wait by
        // the same values, so a change here carries over to them.
        auto &timings = scene::SceneTimings::current();
        timings.firstBriefListMs = 20;
        timings.gamePagesFrontMs = 20;
        timings.webPageFrontMs = 5;
        // Both spies exist before the area does, so what it emits while opening is counted too.
        briefRequests = std::make_unique<QSignalSpy>(games().get(),
                                                     &MyGamesModel::sigFetchGamesBrief);
        autoBuys = std::make_unique<QSignalSpy>(games().get(), &MyGamesModel::sigAutoBuyGame);
    }

    void TearDown() override
    {
        // The area goes first, while the objects it works with are still in place. The start
        // requests and the mode are shared between tests and would otherwise leak into the next
        // one.
        area.reset();
        Installed<StartRequests>::set(nullptr);
        games()->setHideMoreGames(false);
        SceneTest::TearDown();
    }

    // The area over the main window at the game pages' size.
    void open()
    {
        area = std::make_unique<KivMyGameWrapper>(main);
        area->setGeometry(0, 0, 1280, 720);
        area->show();
    }

    // The page of the stack only. Stage 4 shows the game pages, which lie beside the stack, so the
    // tests read that stage from the library's getGamePageStage().
    int stage() const { return area->stages()->currentIndex(); }

    // Qt stacks sibling widgets in the order of their parent's children, the last on top, and
    // raising or lowering one moves it in that list. This tells which is in front without looking
    // at pixels.
    bool gamePagesInFront() const
    {
        const QObjectList children = area->children();
        return children.indexOf(area->gamePages()) > children.indexOf(area->stages());
    }

    // Lets every timer of the first `ms` fire: a sentinel made now fires after them.
    static void letTimersPass(int ms)
    {
        bool passed = false;
        // Precise, because a coarse timer may fire a few per cent early and so overtake the timers
        // it has to outlast.
        QTimer::singleShot(ms, Qt::PreciseTimer, [&] { passed = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return passed; }, kWaitMs));
    }

    std::unique_ptr<KivMyGameWrapper> area;
    std::unique_ptr<QSignalSpy> briefRequests;
    std::unique_ptr<QSignalSpy> autoBuys;
};

// One opening situation and what it should lead to. `autoBuys` lists the expected games in order,
// and `briefRequestsAtOnce` counts the requests made during opening, before the delayed one is
// due.
struct FirstStage
{
    const char *name;
    bool channelPackage;
    bool signedIn;
    bool hideMoreGames;
    int startedFor;
    int stage;
    QList<int> autoBuys;
    int briefRequestsAtOnce;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const FirstStage &c, std::ostream *os)
{
    *os << c.name;
}

class FirstStageTest : public ContainerTest, public ::testing::WithParamInterface<FirstStage>
{};

TEST_P(FirstStageTest, FollowsThePackageTheSignInAndTheHideMoreGamesMode)
{
    const FirstStage &c = GetParam();
    if (c.channelPackage)
        makeChannelPackage();
    if (c.signedIn)
        signIn();
    games()->setHideMoreGames(c.hideMoreGames);
    Installed<StartRequests>::set(std::make_shared<StartedFor>(c.startedFor));
    // Drops whatever signing in may have requested, so that only the opening's requests are
    // counted.
    briefRequests->clear();

    open();
    EXPECT_EQ(stage(), c.stage);
    EXPECT_EQ(games()->getGamePageStage(), c.stage);
    EXPECT_FALSE(gamePagesInFront());
    QList<int> bought;
    for (const QList<QVariant> &args : *autoBuys)
        bought << args.at(0).toInt();
    EXPECT_EQ(bought, c.autoBuys);
    EXPECT_EQ(briefRequests->count(), c.briefRequestsAtOnce);
    // Waits past the delayed request. The "normal" case goes from 0 requests to 1, while
    // "hide_more_games_no_start_game" asks once at opening and stays at 1.
    letTimersPass(scene::SceneTimings::current().firstBriefListMs);
    // Only the normal mode asks later, once.
    const bool asksLater = c.signedIn && !c.channelPackage && !c.hideMoreGames;
    EXPECT_EQ(briefRequests->count(), c.briefRequestsAtOnce + (asksLater ? 1 : 0));
}

// The names become part of the test names, so they may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(
        Situations, FirstStageTest,
        ::testing::Values(
                FirstStage{"channel_package", true, true, false, 0, 2, {}, 0},
                FirstStage{"signed_out", false, false, false, 0, 1, {}, 0},
                FirstStage{"hide_more_games_started_for_1", false, true, true, 1, 2, {1, 81}, 0},
                FirstStage{"hide_more_games_started_for_42", false, true, true, kNativeGame, 2,
                           {kNativeGame}, 0},
                FirstStage{"hide_more_games_no_start_game", false, true, true, 0, 2, {}, 1},
                FirstStage{"normal", false, true, false, 0, 2, {}, 0}),
        [](const ::testing::TestParamInfo<FirstStage> &info) { return info.param.name; });

TEST_F(ContainerTest, TheDelayedFirstRequestIsSkippedWhenThePlayerSignedOutMeanwhile)
{
    signIn();
    open();
    // Signs out between the opening and the delayed request. The timer still runs out, but the
    // count has to stay at 0.
    session()->resetUserInfo();
    EXPECT_EQ(stage(), 1);
    letTimersPass(scene::SceneTimings::current().firstBriefListMs);
    EXPECT_EQ(briefRequests->count(), 0);
}

// One long walk in which each step starts from the stage the last one left, so steps cannot be
// moved or removed on their own.
TEST_F(ContainerTest, TheListTheAcknowledgementAndTheSessionMoveBetweenTheStages)
{
    signIn();
    open();

    // A non-empty list: the library's stage at once, the game pages in front a little later.
    emit games()->sigInstalledGameBriefList(listOf(kNativeGame));
    EXPECT_EQ(games()->getGamePageStage(), 4);
    EXPECT_FALSE(gamePagesInFront());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gamePagesInFront(); }, kWaitMs));
    EXPECT_TRUE(area->loadingPage()->isAnimationStopped());
    EXPECT_FALSE(area->stages()->isVisible()) << "no stage page's text under the game pages";

    // An empty list takes the library's stage back from 4 to 0, and the stack has to become
    // visible again after being hidden under the game pages.
    emit games()->sigInstalledGameBriefList({});
    EXPECT_EQ(stage(), 0);
    EXPECT_FALSE(gamePagesInFront());
    EXPECT_TRUE(area->stages()->isVisible());

    // A successful acknowledgement leaves the stage alone; only a failed one leads to the error
    // page.
    emit games()->sigFetchGamesAck(true);
    EXPECT_EQ(stage(), 0);
    emit games()->sigFetchGamesAck(false);
    EXPECT_EQ(stage(), 3);
    EXPECT_TRUE(area->loadingPage()->isAnimationStopped());

    // Reconnect shows the loading stage and asks again.
    briefRequests->clear();
    emit area->errorPage()->sigReconnect();
    EXPECT_EQ(stage(), 2);
    EXPECT_FALSE(area->loadingPage()->isAnimationStopped());
    EXPECT_EQ(briefRequests->count(), 1);

    // Signing in elsewhere than on the signed-out stage changes nothing.
    emit session()->sigUserDidLogin(false, false);
    EXPECT_EQ(stage(), 2);

    // Every refetch while the library does not know the last game shows the loading stage.
    repository()->setLastGameId(9999);
    emit games()->sigInstalledGameBriefList({});
    ASSERT_EQ(stage(), 0);
    emit games()->sigFetchGamesBrief();
    EXPECT_EQ(stage(), 2);
    // Back to stage 0 first: the stage is already 2 here, so a second refetch alone would prove
    // nothing.
    emit games()->sigInstalledGameBriefList({});
    emit games()->sigFetchGamesBrief();
    EXPECT_EQ(stage(), 2);

    session()->resetUserInfo();
    EXPECT_EQ(stage(), 1);
    // Signed out, a list shows the signed-out stage and a failed fetch stays there.
    emit games()->sigInstalledGameBriefList(listOf(kNativeGame));
    EXPECT_EQ(stage(), 1);
    emit games()->sigFetchGamesAck(false);
    EXPECT_EQ(stage(), 1);
    // A real sign-in on the signed-out stage shows the loading stage.
    signIn();
    EXPECT_EQ(stage(), 2);

    // Clearing the tourist game leads to the signed-out stage even though a user has just signed
    // in.
    emit games()->sigClearTouristGame();
    EXPECT_EQ(stage(), 1);
    emit games()->sigTouristGame();
    // Checked without waiting: the tourist game brings the pages forward at once, unlike a list,
    // which does so after a delay.
    EXPECT_TRUE(gamePagesInFront());
    EXPECT_EQ(games()->getGamePageStage(), 4);
}

// Signing out leaves the channel package on the loading stage, where the normal package would move
// to stage 1. Only a failed detail of the last game takes it there.
TEST_F(ContainerTest, AChannelPackageKeepsItsStageOnSignOutAndIsReleasedByTheTouristGame)
{
    makeChannelPackage();
    signIn();
    open();
    ASSERT_EQ(stage(), 2);
    session()->resetUserInfo();
    EXPECT_EQ(stage(), 2);

    // Its own game's detail failing while signed out shows the signed-out stage; another's not.
    repository()->setLastGameId(kNativeGame);
    emit games()->sigFetchGameDetailErrAck(kNativeGame + 1);
    EXPECT_EQ(stage(), 2);
    emit games()->sigFetchGameDetailErrAck(kNativeGame);
    EXPECT_EQ(stage(), 1);

    // Checked beforehand, so that the last expectation shows the tourist game caused the release.
    ASSERT_FALSE(repository()->isChannelReleased());
    emit games()->sigTouristGame();
    EXPECT_TRUE(gamePagesInFront());
    EXPECT_TRUE(repository()->isChannelReleased());
}

TEST_F(ContainerTest, TheLibrarysStageSignalFiresOnlyOnAChange)
{
    open();
    QSignalSpy changes(games().get(), &MyGamesModel::sigGamePageStageChanged);
    // The area opens signed out on stage 1, so this first call changes nothing. The calls 1, 0, 0,
    // 3, 3 therefore give just two signals, 0 and 3.
    area->setStage(1);
    area->setStage(0);
    area->setStage(0);
    area->setStage(3);
    area->setStage(3);
    QList<int> stages;
    for (const QList<QVariant> &args : changes)
        stages << args.at(0).toInt();
    EXPECT_EQ(stages, (QList<int>{0, 3}));
    // Only the loading stage animates.
    for (int shown : {0, 1, 3, 4}) {
        area->setStage(shown);
        EXPECT_TRUE(area->loadingPage()->isAnimationStopped()) << shown;
    }
    area->setStage(2);
    EXPECT_FALSE(area->loadingPage()->isAnimationStopped());
    // A number outside the stages falls back to stage 0.
    area->setStage(7);
    EXPECT_EQ(stage(), 0);
}

TEST_F(ContainerTest, Gallery)
{
    // Signed out, nothing asks for a list that would change the stage under the pictures.
    open();
    // The position in this array is the stage number, so the order has to match the stages.
    const char *names[] = {"container-stage-0-no-games", "container-stage-1-signed-out",
                           "container-stage-2-loading", "container-stage-3-network-error"};
    for (int shown = 0; shown < 4; ++shown) {
        area->setStage(shown);
        // Lets pending events run, so that the new page is laid out before its picture is taken.
        QTest::qWait(0);
        EXPECT_TRUE(shot(area.get(), QString::fromLatin1(names[shown])));
    }
}

} // namespace
