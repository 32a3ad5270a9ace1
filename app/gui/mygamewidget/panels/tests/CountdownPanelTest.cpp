// The countdown to a game's opening: the server's time scripted, ticks run by calling the tick
// slot, the model signals that hide and show it, and the cases where it never counts.
#include "KivCountDownWidget.h"
#include "KivCountDownWidgetViewModel.h"

#include "GameStateModel.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "PanelsTest.h"
#include "PanelTimings.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr int kNativeGame = 42; // opens at kOpenTime
constexpr int kNoOpenTime = 61;
// In milliseconds, and it has to equal the opening time in game 42's record, because the tests
// script the server's clock as this value minus the time left.
constexpr qint64 kOpenTime = 1900000000000;
constexpr char kServerInfo[] = "/app/v1/config/server_info";

// Returns milliseconds despite its name, ready to subtract from kOpenTime: 25 h 1 min 1 s is 90061
// seconds, so 90061000. The 64-bit cast keeps large hour counts from overflowing an int.
qint64 seconds(int h, int m, int s)
{
    return (qint64(h) * 3600 + m * 60 + s) * 1000;
}

// The debug lines written while it lives.
class DebugLines
{
public:
    DebugLines()
    {
        // The list is static because a Qt message handler is a plain function pointer and its
        // lambda can capture nothing. It outlives each instance, so it has to be emptied here.
        lines().clear();
        // Takes messages of every type, not just debug ones, and does not pass them on to the
        // previous handler until the destructor puts that one back.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                               const QString &text) { lines() << text; });
    }
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }

private:
    QtMessageHandler m_previous;
};

// The fixture loads both games before each test, so a panel finds their records in the models, and
// then clears the server so that setup traffic does not count in the request checks.
class CountdownPanelTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        ASSERT_TRUE(fetchGame(kNativeGame));
        ASSERT_TRUE(fetchGame(kNoOpenTime));
        server->clear();
    }

    void scriptTime(qint64 timestamp)
    {
        scriptData(kServerInfo, {{"timestamp", timestamp}});
    }

    // A shown panel of the game whose first server answer has been taken.
    std::unique_ptr<KivCountDownWidget> openPanel(int gameId = kNativeGame)
    {
        // Callers that need numbers wait with counted() afterwards. The caller owns the panel
        // although main is its parent: a destroyed child removes itself from its parent, so it is
        // not deleted twice.
        auto panel = std::make_unique<KivCountDownWidget>(gameId, main);
        place(panel.get(), {400, 38});
        return panel;
    }

    // Depends on the order in which the panel creates its direct child labels: hours, minutes and
    // seconds are the third to fifth. The minutes label includes its separators, as in " : 01 : ".
    // A label added before them would shift the indices.
    static QStringList numbers(const KivCountDownWidget &panel)
    {
        const auto labels = panel.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        return {labels.at(2)->text(), labels.at(3)->text(), labels.at(4)->text()};
    }

    // Finds the view model's child timers by object name. A renamed timer gives a null pointer,
    // which the tests dereference.
    static QTimer *timer(const KivCountDownWidget &panel, const char *name)
    {
        return panel.viewModel()->findChild<QTimer *>(QString::fromLatin1(name));
    }

    // Waits until the panel shows numbers (the first answer was taken).
    static bool counted(const KivCountDownWidget &panel)
    {
        // Until an answer is taken the hours label holds only spaces, so any text left after
        // trimming means that the numbers were set.
        return QTest::qWaitFor([&] { return numbers(panel).first().trimmed() != ""; }, kWaitMs);
    }

    int serverInfoRequests() { return server->requestsTo(kServerInfo).size(); }
};

TEST_F(CountdownPanelTest, CountsDownFromTheServersTimeAndShowsHoursBeyondTwoDigits)
{
    struct Case
    {
        const char *name;
        qint64 left;
        QStringList shown;
        QList<QStringList> afterTicks;
    };
    // The third case has 60500 ms left and shows 01:00: the fraction is dropped, and one tick
    // leads to 00:59. The second shows that hours go past two digits and borrow correctly, from
    // 100:00:00 to 99:59:59.
    const Case cases[] = {
        {"25 h 1 min 1 s", seconds(25, 1, 1), {"25", " : 01 : ", "01"},
         {{"25", " : 01 : ", "00"}, {"25", " : 00 : ", "59"}}},
        {"100 h", seconds(100, 0, 0), {"100", " : 00 : ", "00"}, {{"99", " : 59 : ", "59"}}},
        {"half a second over a minute", seconds(0, 1, 0) + 500, {"00", " : 01 : ", "00"},
         {{"00", " : 00 : ", "59"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scriptTime(kOpenTime - c.left);
        auto panel = openPanel();
        // Hidden before the answer arrives, so that the visibility check below proves that the
        // answer itself shows the panel.
        panel->hide();
        ASSERT_TRUE(counted(*panel));
        EXPECT_EQ(numbers(*panel), c.shown);
        EXPECT_TRUE(panel->isVisible()) << "the first answer shows the panel";
        EXPECT_TRUE(timer(*panel, "countdownTick")->isActive());
        EXPECT_FALSE(timer(*panel, "countdownRefresh")->isActive())
            << "only a switch to the game starts the refresh";
        if (c.left == seconds(25, 1, 1)) {
            EXPECT_TRUE(shot(panel.get(), QStringLiteral("countdown")));
        }
        for (const QStringList &expected : c.afterTicks) {
            // Calling the slot stands in for a second passing. This loop does not wait, so the
            // expected values do not depend on the test's speed.
            panel->viewModel()->onTimerOut();
            EXPECT_EQ(numbers(*panel), expected);
        }
    }
}

TEST_F(CountdownPanelTest, LessThanASecondLeftHidesThePanelAndStopsTheRefresh)
{
    // 999 ms holds no whole second, so the countdown is over before it has begun; 1000 ms in the
    // next test still counts.
    scriptTime(kOpenTime - 999);
    auto panel = openPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isHidden(); }, kWaitMs));
    EXPECT_FALSE(timer(*panel, "countdownTick")->isActive());
    EXPECT_FALSE(timer(*panel, "countdownRefresh")->isActive());
    // This signal starts the refresh while a countdown runs, as the next test shows, so here the
    // inactive timer proves that the end is remembered.
    emit games()->sigSwitchGame(kNativeGame);
    EXPECT_FALSE(timer(*panel, "countdownRefresh")->isActive()) << "nothing is counting";
}

TEST_F(CountdownPanelTest, TheLastTickFinishesOnceAndLaterSignalsAreIgnored)
{
    scriptTime(kOpenTime - 1000);
    auto panel = openPanel();
    ASSERT_TRUE(counted(*panel));
    // Starts the refresh timer, so that the check after the last tick sees it being stopped rather
    // than never started.
    emit games()->sigSwitchGame(kNativeGame);
    ASSERT_TRUE(timer(*panel, "countdownRefresh")->isActive());
    QSignalSpy finished(panel->viewModel(), &KivCountDownWidgetViewModel::sigCountDownFinished);

    // One second was left, so this tick reaches zero and the panel still shows 00:00:00. Only the
    // tick after that hides it and emits the finish signal.
    panel->viewModel()->onTimerOut();
    EXPECT_EQ(numbers(*panel), (QStringList{"00", " : 00 : ", "00"}));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(finished.count(), 0);

    panel->viewModel()->onTimerOut();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(timer(*panel, "countdownTick")->isActive());
    EXPECT_FALSE(timer(*panel, "countdownRefresh")->isActive());

    // These three signals bring back a countdown that is still running, as the next test shows.
    // After the finish they must neither show the panel nor finish it again.
    emit games()->sigGameDownloadComplete(kNativeGame);
    emit games()->sigUninstalled(kNativeGame, 0);
    emit ModelProvider::getModel<GameStateModel>()->sigUpdateStatus(kNativeGame, 11);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(CountdownPanelTest, DownloadsHideTheRunningCountdownAndTheirEndShowsIt)
{
    scriptTime(kOpenTime - seconds(2, 0, 0));
    auto panel = openPanel();
    ASSERT_TRUE(counted(*panel));
    auto gameState = ModelProvider::getModel<GameStateModel>();
    struct Step
    {
        const char *name;
        std::function<void()> emitSignal;
        bool visible;
    };
    // The order matters, as each step starts from the visibility the last one left. Hiding and
    // showing steps alternate so that each has something to change, and the two signals of game 12
    // come last, while the panel is visible, to show that they hide nothing.
    const Step steps[] = {
        {"download start", [&] { emit games()->sigGameDownloadStart(kNativeGame, false); }, false},
        {"complete", [&] { emit games()->sigGameDownloadComplete(kNativeGame); }, true},
        {"progress",
         [&] { emit gameState->sigDownloadProgress(kNativeGame, "5", "1", "2", "3", "4"); },
         false},
        {"uninstall", [&] { emit games()->sigUninstalled(kNativeGame, 0); }, true},
        {"status 3", [&] { emit gameState->sigUpdateStatus(kNativeGame, 3); }, false},
        {"status 11", [&] { emit gameState->sigUpdateStatus(kNativeGame, 11); }, true},
        {"another game's start", [&] { emit games()->sigGameDownloadStart(12, false); }, true},
        {"another game's status", [&] { emit gameState->sigUpdateStatus(12, 3); }, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.emitSignal();
        EXPECT_EQ(panel->isVisible(), step.visible);
    }
}

TEST_F(CountdownPanelTest, AGameWithoutOpeningTimeAsksNothingAndNeverCounts)
{
    auto panel = openPanel(kNoOpenTime);
    // The answer to a request of the test's own comes after a request the panel made at once.
    ASSERT_NO_FATAL_FAILURE(roundTrip());
    // The one request is the round trip's own, so the panel sent none.
    EXPECT_EQ(serverInfoRequests(), 1);
    EXPECT_FALSE(timer(*panel, "countdownTick")->isActive());
    emit games()->sigSwitchGame(kNoOpenTime);
    EXPECT_FALSE(timer(*panel, "countdownRefresh")->isActive());
    EXPECT_TRUE(panel->isVisible()) << "the owner's choice stays";
}

TEST_F(CountdownPanelTest, AnUnreachableServerOrAZeroTimestampChangesNothing)
{
    {
        // The inner scope ends the message capture and destroys the first panel before the second
        // half begins.
        DebugLines debug;
        DevServer::Reply reset;
        reset.reset = true;
        server->script("GET", kServerInfo, reset, 3);
        auto panel = openPanel();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return DebugLines::lines().contains("can't get server time."); }, kWaitMs));
        EXPECT_EQ(numbers(*panel), (QStringList{"   ", "  ", "  "}));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FALSE(timer(*panel, "countdownTick")->isActive());
    }
    // Drops the requests of the first half; otherwise served.first() below would be one of the
    // reset ones and its status would never be 200.
    server->clear();
    scriptTime(0);
    auto panel = openPanel();
    // Hidden by the test, since a valid first answer would show the panel. It must still be hidden
    // at the end, which shows that a zero timestamp does not count as an answer.
    panel->hide();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto served = server->requestsTo(kServerInfo);
            return !served.isEmpty() && served.first().replyStatus == 200;
        },
        kWaitMs));
    // One more round trip after the panel's answer was sent.
    ASSERT_NO_FATAL_FAILURE(roundTrip());
    EXPECT_EQ(numbers(*panel), (QStringList{"   ", "  ", "  "}));
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(CountdownPanelTest, ARefreshCorrectsTheNumbersButNeverShowsAHiddenPanel)
{
    scriptTime(kOpenTime - seconds(3, 0, 0));
    // Shortens the interval so that a refresh falls within the test's waiting time.
    panels::PanelTimings::current().countdownRefreshMs = 50;
    auto panel = openPanel();
    ASSERT_TRUE(counted(*panel));
    EXPECT_EQ(numbers(*panel), (QStringList{"03", " : 00 : ", "00"}));
    panel->hide();
    // From 3:00:00 down to 1:30:15 would take 5385 ticks, so numbers this low within the wait can
    // come only from the refresh.
    scriptData(kServerInfo, {{"timestamp", kOpenTime - seconds(1, 30, 15)}}, 1000);
    emit games()->sigSwitchGame(kNativeGame);
    ASSERT_TRUE(timer(*panel, "countdownRefresh")->isActive());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return numbers(*panel) == QStringList{"01", " : 30 : ", "15"}; }, kWaitMs));
    EXPECT_TRUE(panel->isHidden());
}

} // namespace
