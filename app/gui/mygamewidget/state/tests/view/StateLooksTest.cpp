// What the button shows in each state, the Start and Started looks, the time-left estimate and the
// machine's queries.
#include "GameStateViewTest.h"

#include "DownloadBehavior.h"
#include "FSM.h"
#include "KivGameStateButton.h"
#include "State.h"

#include "LogCapture.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QFile>
#include <QSignalSpy>

namespace {

using namespace CGDownloadCode;

// The icon kinds of the looks table; their paths depend on the game's style.
enum class Icon { None, Download, Update, Pause, Loading, Game, Offline };

// Each row holds the look expected of one state. A test fetches the state by `index`, turns the
// `text` key and the `icon` kind into resource paths for the game's style through `textPath` and
// `iconPath`, and compares them with what the state returns. The rows are filled by position, so
// the order of the fields matters.
struct LookRow
{
    // Position in the machine, not the id shown to the interface. The two are easily mixed up:
    // index 3 has interface id 18, while index 18 is Start, which is not in the table.
    int index;
    const char *name;
    // Not unique: 16, for one, is shared by loading, starting, validating and several pausing
    // states, so it cannot be used to tell which state a machine is in.
    int uiStateId;
    const char *text; // text image key, empty for none
    Icon icon;
};

// Start (18) and Repairing (25) have looks of their own, tested below.
const LookRow kLooks[] = {
    {0, "DownloadState", 1, "download", Icon::Download},
    {1, "DownloadLoadingtate", 16, "", Icon::None},
    {2, "DownloadingState", 2, "pause", Icon::Pause},
    {3, "DownloadPausingState", 18, "", Icon::Loading},
    {4, "DownloadResumingState", 19, "", Icon::Loading},
    {5, "DownloadPauseState", 3, "continue-download", Icon::Download},
    {6, "DownloadInstallingState", 11, "", Icon::Pause},
    {7, "DownloadVerifyingState", 27, "verifying", Icon::Loading},
    {8, "DownloadErrorState", 5, "continue-download", Icon::Download},
    {9, "UpdateState", 6, "update", Icon::Update},
    {10, "UpdateLoadingState", 16, "game-loading", Icon::Loading},
    {11, "UpdatingState", 7, "pause", Icon::Pause},
    {12, "UpdatePausingState", 16, "", Icon::Loading},
    {13, "UpdateResumingState", 16, "", Icon::Loading},
    {14, "UpdatePauseState", 8, "continue-update", Icon::Update},
    {15, "UpdateInstallingState", 11, "", Icon::Pause},
    {16, "UpdateVerifyingState", 27, "verifying", Icon::Loading},
    {17, "UpdateErrorState", 10, "continue-update", Icon::Update},
    {19, "StartingState", 16, "game-loading", Icon::Loading},
    {20, "StartedState", 15, "started", Icon::Game},
    {21, "VerifingState", 20, "verifying", Icon::Loading},
    {22, "ValidatingState", 16, "game-loading", Icon::Loading},
    {23, "RepairState", 21, "download", Icon::Download},
    {24, "RepairLoadingState", 16, "", Icon::None},
    {26, "RepairPausingState", 16, "", Icon::Loading},
    {27, "RepairResumingState", 19, "", Icon::Loading},
    {28, "RepairPauseState", 23, "continue-repair", Icon::Download},
    {29, "RepairInstallingState", 11, "", Icon::Pause},
    {30, "RepairVerifyingState", 29, "verifying", Icon::Loading},
    {31, "RepairErrorState", 25, "continue-repair", Icon::Download},
    {32, "CrashVerifyState", 16, "game-loading", Icon::Loading},
    {33, "UninstallingState", 12, "uninstalling", Icon::Loading},
    {34, "OfflineState", 31, "offline", Icon::Offline},
    {35, "removingState", 32, "removing", Icon::Loading},
};

enum class Style { Normal, Group, Jt41 };

// With key "pause" the group style gives :/svg/svg/text/pause-y38.svg and both other styles give
// pause.svg. An empty key gives an empty path, matching states without a text image. The suffix
// starts with a hyphen here, but with an underscore in the icon names.
QString textPath(const char *key, Style style)
{
    if (!*key)
        return {};
    return QStringLiteral(":/svg/svg/text/%1%2.svg")
        .arg(QLatin1String(key), style == Style::Group ? QStringLiteral("-y38") : QString());
}

// Only the download and update icons have a form for all three styles, for example
// ic_download_jt41.svg. Pause and loading differ for the group style alone, so Jt41 gets the plain
// ic_pause.svg, and the game and offline icons are the same everywhere.
QString iconPath(Icon icon, Style style)
{
    const QString transferForm = style == Style::Jt41    ? QStringLiteral("_jt41")
                                 : style == Style::Group ? QStringLiteral("_y38")
                                                         : QString();
    const bool group = style == Style::Group;
    // Without a default label, a compiler that checks enum switches can point out an icon kind
    // added later; the return after the switch covers the remaining path.
    switch (icon) {
    case Icon::None:
        return {};
    case Icon::Download:
        return QStringLiteral(":/svg/svg/download/ic_download%1.svg").arg(transferForm);
    case Icon::Update:
        return QStringLiteral(":/svg/svg/download/ic_upgrade%1.svg").arg(transferForm);
    case Icon::Pause:
        return group ? QStringLiteral(":/svg/svg/download/ic_pause_y38.svg")
                     : QStringLiteral(":/svg/svg/download/ic_pause.svg");
    case Icon::Loading:
        return group ? QStringLiteral(":/lottie/lottie/loading_y38.json")
                     : QStringLiteral(":/lottie/lottie/loading.json");
    case Icon::Game:
        return QStringLiteral(":/svg/svg/download/ic_game.svg");
    case Icon::Offline:
        return QStringLiteral(":/svg/svg/download/ic_offline.svg");
    }
    return {};
}

using StateLooksTest = GameStateViewTest;

TEST_F(StateLooksTest, EveryStateShowsItsLookInEachStyle)
{
    // 7: a normal game; 95: group style; 63: the "_jt41" transfer icons, text images normal.
    const struct
    {
        int gameId;
        // Text and icon styles are kept apart because game 63 mixes them: normal text images
        // beside its own transfer icons.
        Style textStyle;
        Style iconStyle;
    } styles[] = {{7, Style::Normal, Style::Normal},
                  {95, Style::Group, Style::Group},
                  {63, Style::Normal, Style::Jt41}};
    for (const auto &style : styles) {
        // The machine is never moved. Its states are fetched by index and asked directly, so looks
        // can be checked without a path of transitions leading to each state.
        fsm::FSM machine(style.gameId);
        for (const LookRow &row : kLooks) {
            SCOPED_TRACE(testing::Message() << row.name << " of game " << style.gameId);
            fsm::State *state = machine.state(row.index);
            EXPECT_EQ(state->name(), row.name);
            EXPECT_EQ(state->uiStateId(), row.uiStateId);
            EXPECT_EQ(state->textImage(), textPath(row.text, style.textStyle));
            // Group style gives the pause, loading and transfer icons their gold form; game 63
            // only the transfer icons.
            const Style iconStyle = style.iconStyle == Style::Jt41 && row.icon != Icon::Download
                                            && row.icon != Icon::Update
                                        ? Style::Normal
                                        : style.iconStyle;
            EXPECT_EQ(state->iconImage(), iconPath(row.icon, iconStyle));
            // Offline is exempt since it does have hover images; they are checked in a test of
            // their own.
            if (row.index != fsm::kOffline) {
                EXPECT_TRUE(state->hoverTextImage().isEmpty());
                EXPECT_TRUE(state->hoverIconImage().isEmpty());
            }
        }
    }
}

// The table test compares spellings only, so a path could be right there and still have no picture
// behind it. This one walks every index, Start and Repairing included, for one game of each style.
TEST_F(StateLooksTest, EveryNamedPictureIsAResource)
{
    for (const int gameId : {7, 95, 63}) {
        fsm::FSM machine(gameId);
        for (int index = 0; index < fsm::kStateCount; ++index) {
            fsm::State *state = machine.state(index);
            for (const QString &path : {state->textImage(), state->iconImage(),
                                        state->hoverTextImage(), state->hoverIconImage()}) {
                SCOPED_TRACE(path.toStdString());
                // A state may name nothing, a file in the Qt resources (the ":/" prefix makes
                // `exists` look there), or a caption that the button recognises by itself.
                EXPECT_TRUE(path.isEmpty() || QFile::exists(path)
                            || KivGameStateButton::isCaption(path));
            }
        }
    }
}

TEST_F(StateLooksTest, OfflineAloneHasAHoverLook)
{
    fsm::FSM machine(7);
    fsm::State *offline = machine.state(fsm::kOffline);
    EXPECT_EQ(offline->hoverTextImage(), ":/svg/svg/text/offline_hover.svg");
    EXPECT_EQ(offline->hoverIconImage(), ":/svg/svg/download/ic_offline_hover.svg");
    fsm::FSM group(95);
    EXPECT_EQ(group.state(fsm::kOffline)->hoverTextImage(), ":/svg/svg/text/offline_hover-y38.svg");
}

TEST_F(StateLooksTest, RepairingLooksFollowTheRepairEngine)
{
    // The entry is stored before the machine is built. Game 8 gets no such entry, so it stands for
    // the other engine, whose repair shows the pause look of a running download.
    storeEntry(7, QStringLiteral("\"repair_use_classic\": true"));
    fsm::FSM classic(7);
    EXPECT_EQ(classic.state(fsm::kRepairing)->textImage(), ":/svg/svg/text/repairing.svg");
    EXPECT_EQ(classic.state(fsm::kRepairing)->iconImage(), ":/lottie/lottie/loading.json");
    fsm::FSM other(8);
    EXPECT_EQ(other.state(fsm::kRepairing)->textImage(), ":/svg/svg/text/pause.svg");
    EXPECT_EQ(other.state(fsm::kRepairing)->iconImage(), ":/svg/svg/download/ic_pause.svg");
}

TEST_F(StateLooksTest, StartAnimatesOnceAndThenShowsTheStillIcon)
{
    {
        // The inner scope ends this machine before the next is built, so the still icon seen there
        // can only come from the stored mark and not from memory of this object.
        fsm::FSM machine(7);
        // Reading the icon has a side effect: the first read returns the animation and sets the
        // mark, the second returns the still picture. An extra read before this line would make
        // the test fail.
        EXPECT_EQ(machine.state(fsm::kStart)->iconImage(), ":/lottie/lottie/lottie_start.json");
        EXPECT_EQ(machine.state(fsm::kStart)->iconImage(), ":/svg/svg/download/ic_startgame.svg");
    }
    // The mark is stored: a new machine of the game shows the still icon at once.
    fsm::FSM again(7);
    EXPECT_EQ(again.state(fsm::kStart)->iconImage(), ":/svg/svg/download/ic_startgame.svg");
    EXPECT_EQ(again.state(fsm::kStart)->textImage(), ":/svg/svg/text/start-game.svg");
}

TEST_F(StateLooksTest, Game63ShowsItsStillStartIconAndStillStoresTheMark)
{
    fsm::FSM machine(63);
    // This game gets the still picture even on the first read, where game 7 would get the
    // animation. The read has to come before the check of the mark, since it is what stores it.
    EXPECT_EQ(machine.state(fsm::kStart)->iconImage(), ":/svg/svg/download/ic_startgame_jt41.svg");
    EXPECT_TRUE(repository()->setParticularFlag(63));
}

TEST_F(StateLooksTest, TheUntrackedGameKeepsThePlainStartLook)
{
    // Sets both the account choice and the store option, the pair that gives game 7 the code
    // sign-in look in the next test. Game 136 has to ignore them, and its first icon is already
    // the still one.
    repository()->setLoginUseOtherAccount(136, true);
    storeEntry(136, QStringLiteral("\"extend_data\": {\"show_third_party_account_login_option\": "
                                   "true}"));
    fsm::FSM machine(136);
    fsm::State *start = machine.state(fsm::kStart);
    EXPECT_EQ(start->iconImage(), ":/svg/svg/download/ic_startgame.svg");
    EXPECT_EQ(start->textImage(), ":/svg/svg/text/start-game.svg");
    EXPECT_FALSE(start->allowThirdPartyLogin());
}

TEST_F(StateLooksTest, SignInByCodeChangesTheStartLook)
{
    storeEntry(7, QStringLiteral("\"extend_data\": {\"show_third_party_account_login_option\": "
                                 "true}"));
    repository()->setLoginUseOtherAccount(7, true);
    repository()->setLoginUseOtherAccount(95, true);
    fsm::FSM machine(7);
    EXPECT_EQ(machine.state(fsm::kStart)->textImage(), ":/svg/svg/text/start-game-qrcode.svg");
    EXPECT_EQ(machine.state(fsm::kStart)->iconImage(), ":/svg/svg/download/ic_qrcode_start.svg");
    EXPECT_TRUE(machine.state(fsm::kStart)->allowThirdPartyLogin());
    fsm::FSM group(95);
    EXPECT_EQ(group.state(fsm::kStart)->textImage(), ":/svg/svg/text/start-game-qrcode-y38.svg");
    EXPECT_EQ(group.state(fsm::kStart)->iconImage(), ":/svg/svg/download/ic_qrcode_start_y38.svg");
    // The look is worked out on each read, so clearing the choice changes the icon of the same
    // machine without building a new one.
    repository()->setLoginUseOtherAccount(95, false);
    EXPECT_EQ(group.state(fsm::kStart)->iconImage(), ":/svg/svg/download/ic_start_y38.svg");
}

TEST_F(StateLooksTest, StartedAllowsTheStopOnlyWhileHovered)
{
    fsm::FSM machine(7);
    fsm::State *started = machine.state(fsm::kStarted);
    EXPECT_FALSE(started->allowStopGame());
    QSignalSpy redraws(games().get(), &MyGamesModel::sigUpdateFSMState);
    // Hovering has to announce itself once through the model, with the game id as first argument,
    // because the stop text and icon appear only when the button is drawn again.
    started->setHoverState(true);
    // Asserted, not just expected, since the next line reads the first recorded signal and would
    // run past an empty list.
    ASSERT_EQ(redraws.count(), 1);
    EXPECT_EQ(redraws.at(0).at(0).toInt(), 7);
    EXPECT_TRUE(started->allowStopGame());
    EXPECT_EQ(started->textImage(), ":/svg/svg/text/stop.svg");
    EXPECT_EQ(started->iconImage(), ":/svg/svg/download/ic_close.svg");
}

// The rate is growth since the window start over elapsed seconds. From 1004 bytes to 1 KB is 20
// bytes in 30 seconds, below one byte a second, so no estimate is sent. 60 MB in 10 seconds is 6
// MB a second: being 60 MB past a need of 0 is -10 seconds, shown as 1. 90 KB in 90 seconds gives
// -90 seconds, shown as 0. Both fit whole minutes cut toward zero, plus one.
TEST_F(StateLooksTest, TimeLeftComesFromTheRateOfTheCurrentRun)
{
    // Game 7 has no build on record, so the space it needs is 0: a done size is beyond it.
    const struct
    {
        const char *name;
        qint64 elapsed;
        const char *done;
        qint64 rateStartBytes;
        int minutes; // -1: nothing is emitted
    } rows[] = {
        {"first-two-seconds", 2, "100 MB", 0, -1},
        {"no-growth", 30, "1 MB", 1024 * 1024, -1},
        {"rate-below-one-byte", 30, "1 KB", 1004, -1},
        {"beyond-needed-within-a-minute", 10, "60 MB", 0, 1},
        {"beyond-needed-by-ninety-seconds", 90, "90 KB", 0, 0},
        {"rate-since-the-window-start", 10, "2 MB", 1024 * 1024, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        fsm::FSM machine(7);
        // The behaviour is looked up by game id and returned by reference, so the values written
        // here are the ones the machine's state uses.
        fsm::DownloadBehavior &behavior = fsm::behaviorFor(7);
        // Moves the window start back from the test's clock instead of waiting, which keeps the
        // elapsed time exact.
        behavior.rateStartTime = now - row.elapsed;
        behavior.rateStartBytes = row.rateStartBytes;
        QSignalSpy timeLeft(games().get(), &MyGamesModel::sigGameDownloadTimeLeft);
        // Progress comes in as display text and is read in steps of 1024, so "1 KB" is 1024 bytes.
        // The state does not have to be the current one for this.
        machine.state(fsm::kDownloading)->setProgress(QString::fromLatin1(row.done));
        if (row.minutes < 0) {
            EXPECT_EQ(timeLeft.count(), 0);
        } else {
            ASSERT_EQ(timeLeft.count(), 1);
            EXPECT_EQ(timeLeft.at(0).at(0).toInt(), 7);
            EXPECT_EQ(timeLeft.at(0).at(1).toInt(), row.minutes);
        }
    }
}

TEST_F(StateLooksTest, PauseAndResumeMoveTheRateWindow)
{
    fsm::FSM machine(7);
    settle();
    feed(machine, {Start});
    machine.current()->setProgress(QStringLiteral("10 MB"));
    // A long first run. If resuming did not restart the window, the last progress would count as
    // 101 seconds old and an estimate would be sent.
    now += 100;
    feed(machine, {Pause});
    // Pausing records the bytes done so far, here 10 MB as 10485760, so that they do not count as
    // growth of the next run.
    EXPECT_EQ(fsm::behaviorFor(7).rateStartBytes, 10 * 1024 * 1024);
    feed(machine, {Start});
    EXPECT_EQ(fsm::behaviorFor(7).rateStartTime, now);
    // Created only now, so that signals from the first run are not counted.
    QSignalSpy timeLeft(games().get(), &MyGamesModel::sigGameDownloadTimeLeft);
    now += 1;
    machine.current()->setProgress(QStringLiteral("20 MB"));
    EXPECT_EQ(timeLeft.count(), 0) << "the new run is only one second old";
}

TEST_F(StateLooksTest, TheMachineAnswersItsQueries)
{
    fsm::FSM machine(7);
    settle();
    EXPECT_TRUE(machine.isNotInstalled());
    EXPECT_TRUE(machine.isStartOrDownload());
    EXPECT_TRUE(machine.isDownloadOrUpdatePending());
    EXPECT_FALSE(machine.isStart());
    EXPECT_FALSE(machine.isStartOrUpdate());
    // Loading still counts as a pending download, yet it is neither Start nor Download and takes
    // no click, which separates three queries that agreed just before.
    feed(machine, {DownloadLoading});
    EXPECT_TRUE(machine.isDownloadOrUpdatePending());
    EXPECT_FALSE(machine.isStartOrDownload());
    EXPECT_FALSE(machine.isClickable(0));
    // Goes through a pause and back into the download. The machine remembers that it came by way
    // of resuming, and the button takes clicks again.
    feed(machine, {Start, Pause, Resuming, Resume});
    EXPECT_TRUE(machine.cameFromResuming());
    EXPECT_TRUE(machine.isClickable(0));
    EXPECT_FALSE(machine.isDownloadOrUpdatePending());

    // Installed before the machine is built, so that it settles in Start and not in Download.
    install(8);
    fsm::FSM installed(8);
    settle();
    EXPECT_FALSE(installed.isNotInstalled());
    EXPECT_TRUE(installed.isStart());
    EXPECT_TRUE(installed.isStartOrUpdate());
    EXPECT_TRUE(installed.allowUpdate());
    EXPECT_FALSE(installed.cameFromResuming());
    // Leaves Start for the update offer, so the combined query stays true while `isStart` turns
    // false; interface id 6 is the UpdateState row of the table above.
    feed(installed, {Update});
    EXPECT_TRUE(installed.isStartOrUpdate());
    EXPECT_FALSE(installed.isStart());
    EXPECT_EQ(installed.uiStateId(), 6);
}

} // namespace
