// The machine itself: the state a reset chooses, the first commits, Restore, refused inputs and
// the registries.
#include "DownloadBehavior.h"
#include "MachineTest.h"

#include "RepositoryModel.h"

#include <gtest/gtest.h>

namespace {

using namespace fsm;
using spdlog::level::err;
using spdlog::level::info;
using spdlog::level::warn;

using MachineLifecycleTest = MachineTest;

// What a row leaves on disk as the app-state file: a staged content of mode 3 or 2, no file, or
// text that does not parse.
enum class AppStateFile { Mode3, Mode2, Missing, NotJson };

// The rows fix an order of precedence. A shutdown flag beats everything and gives Offline. An
// installed game ignores the half-download keys and goes to Start, unless a staged mode 3 sends it
// to RepairError. A game that is not installed needs both the flag and the description for
// DownloadError; either one alone gives Download.
TEST_F(MachineLifecycleTest, ResetChoosesTheStateFromTheStoredKeysTheAppStateFileAndTheShutdownFlag)
{
    const struct
    {
        const char *name;
        bool installed;
        bool halfFlag;
        bool description;
        AppStateFile appState;
        bool shutdown;
        StateIndex expected;
    } cases[] = {
        {"new", false, false, false, AppStateFile::Missing, false, kDownload},
        {"flag-without-description", false, true, false, AppStateFile::Missing, false, kDownload},
        {"description-without-flag", false, false, true, AppStateFile::Missing, false, kDownload},
        {"half-download", false, true, true, AppStateFile::Missing, false, kDownloadError},
        {"new-with-staged-repair", false, false, false, AppStateFile::Mode3, false, kDownload},
        {"installed", true, false, false, AppStateFile::Missing, false, kStart},
        {"installed-half-download", true, true, true, AppStateFile::Missing, false, kStart},
        {"staged-repair", true, false, false, AppStateFile::Mode3, false, kRepairError},
        {"staged-update", true, false, false, AppStateFile::Mode2, false, kStart},
        {"app-state-not-json", true, false, false, AppStateFile::NotJson, false, kStart},
        {"shut-down-new", false, false, false, AppStateFile::Missing, true, kOffline},
        {"shut-down-half", false, true, true, AppStateFile::Missing, true, kOffline},
        {"shut-down-installed", true, false, false, AppStateFile::Missing, true, kOffline},
        {"shut-down-staged", true, false, false, AppStateFile::Mode3, true, kOffline},
    };
    int gameId = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new id for each row, from 101 up, keeps the stored keys and files of one row from
        // reaching the next.
        ++gameId;
        storeRecord(gameId,
                    "\"app_content_id\":501,\"shutdown\":" + QByteArray(c.shutdown ? "1" : "0"));
        if (c.installed)
            install(gameId);
        setHalfDownload(gameId, c.halfFlag, c.description);
        switch (c.appState) {
        case AppStateFile::Mode3:
            writeAppState(gameId, 3);
            break;
        case AppStateFile::Mode2:
            writeAppState(gameId, 2);
            break;
        case AppStateFile::NotJson:
            // Cut off before its closing braces. It names mode 3 for content 501, so a reader that
            // did not insist on valid JSON would choose RepairError instead of the expected Start.
            writeAppStateText(gameId, "{\"staged_contents\": {\"501\": {\"Mode\": 3");
            break;
        case AppStateFile::Missing:
            break;
        }
        // Clears what the preparation logged, so the lines counted below come from the
        // construction.
        clearRecords();
        FSM machine(gameId);
        // The constructor has already chosen the state; no posted event has to run first.
        EXPECT_EQ(machine.current(), machine.state(c.expected));
        const std::vector<std::string> lines = logged(info);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "[of] init with offline state"),
                  c.expected == kOffline ? 1 : 0);
    }
}

TEST_F(MachineLifecycleTest, ConstructionThenResetInStartCommitsTwiceWithoutTheWarning)
{
    FSM machine(kInstalled);
    machine.Reset();
    // Reset commits at once, while the commit of the construction is still posted. This first
    // commit has no earlier state to leave, hence no "leave 8".
    EXPECT_EQ(bus->events, (QStringList{"enter 8", "update 8"}));
    EXPECT_EQ(machine.last(), machine.state(kStart));
    runPosted();
    // The posted commit now runs as well. Start is already the last state, so it is left and
    // entered again.
    EXPECT_EQ(bus->events, (QStringList{"enter 8", "update 8", "leave 8", "enter 8", "update 8"}));
    EXPECT_TRUE(logged(warn).empty()) << log->text();
    EXPECT_EQ(machine.current(), machine.state(kStart));
    EXPECT_EQ(machine.last(), machine.state(kStart));
}

TEST_F(MachineLifecycleTest, AMachineDestroyedBeforeItsFirstCommitDropsIt)
{
    {
        // The scope ends with the first commit still in the queue; running the queue afterwards
        // must neither announce anything nor touch the dead machine.
        FSM machine(kInstalled);
    }
    runPosted();
    EXPECT_TRUE(bus->events.isEmpty()) << bus->events.join(", ").toStdString();
}

// Follows two resets of settled machines, where the warning is due. What the bus hears depends on
// the last state, not on the current one.
TEST_F(MachineLifecycleTest, ALaterResetWarnsAndLeavesTheStateBeforeTheCurrentOne)
{
    // Download, then Downloading: the state before Downloading is Download.
    const auto fresh = settledMachine(kNew);
    fresh->Advance(CGDownloadCode::Start);
    ASSERT_EQ(fresh->last(), fresh->state(kDownload));
    clearRecords();
    fresh->Reset();
    EXPECT_EQ(logged(warn), std::vector<std::string>{"Reset: reset status with last state "
                                                     "DownloadState and current state "
                                                     "DownloadingState on game 7."});
    EXPECT_EQ(fresh->current(), fresh->state(kDownload));
    // After the commit the last state is the current one, so the earlier Downloading leaves no
    // trace here.
    EXPECT_EQ(fresh->last(), fresh->current());
    // No enter or leave is announced for Download here, unlike Start in the second half of the
    // test.
    EXPECT_EQ(bus->events, QStringList{"update 7"});

    // Start, then Updating: the commit leaves Start (the last state), not Updating.
    const auto installed = settledMachine(kInstalled);
    installed->Advance(CGDownloadCode::Start);
    ASSERT_EQ(installed->current(), installed->state(kUpdating));
    clearRecords();
    installed->Reset();
    EXPECT_EQ(bus->events, (QStringList{"leave 8", "enter 8", "update 8"}));
    EXPECT_EQ(installed->current(), installed->state(kStart));
}

// Restore works from states that wait for an answer, and returns to the state the wait began in.
// From any other state tried here it logs an error and changes nothing.
TEST_F(MachineLifecycleTest, RestoreStepsBackFromAWaitingStateOnly)
{
    // Starting, reached from Start: Starting announces Start, then the commit leaves Start (the
    // last state) and enters it again.
    const auto starting = settledMachine(kInstalled);
    starting->Advance(ui::Loading);
    ASSERT_EQ(starting->current(), starting->state(kStarting));
    clearRecords();
    starting->Restore();
    EXPECT_EQ(bus->events, (QStringList{"enter 8", "leave 8", "enter 8", "update 8"}));
    EXPECT_EQ(starting->current(), starting->state(kStart));
    EXPECT_EQ(starting->last(), starting->state(kStart));
    EXPECT_EQ(logged(info).back(),
              "Restore: restore state from StartingState to StartState on game 8.");

    // The last status of each path takes the machine into its waiting state; the statuses before
    // it only lead there. For repair, cancelling first brings the machine to Repair, and Start
    // then begins the wait that Restore undoes.
    const struct
    {
        const char *name;
        int gameId;
        std::vector<CGDownloadCode::DownloadStatus> path;
        StateIndex expected;
    } targets[] = {
        {"update-loading",
         kInstalled,
         {CGDownloadCode::Update, CGDownloadCode::UpdateLoading},
         kUpdate},
        {"download-loading", kNew, {CGDownloadCode::DownloadLoading}, kDownload},
        {"repair-loading",
         kInstalled,
         {CGDownloadCode::Repair, CGDownloadCode::DownloadCancel, CGDownloadCode::Start},
         kRepair},
    };
    for (const auto &c : targets) {
        SCOPED_TRACE(c.name);
        // Made anew for each row and destroyed at its end, so rows can share a game id without
        // inheriting a state.
        const auto machine = settledMachine(c.gameId);
        for (const auto status : c.path)
            machine->Advance(status);
        clearRecords();
        machine->Restore();
        EXPECT_EQ(machine->current(), machine->state(c.expected));
        // Exactly one update per Restore; a second would mean that the commit ran twice.
        EXPECT_EQ(bus->count(QStringLiteral("update %1").arg(c.gameId)), 1);
    }

    // Removing returns to Offline, where the uninstall began, although the game is installed and
    // would otherwise rest in Start.
    const auto offline = settledMachine(kInstalled);
    offline->Advance(ui::Offline);
    offline->Advance(CGDownloadCode::Uninstalling);
    ASSERT_EQ(offline->current(), offline->state(kRemoving));
    offline->Restore();
    EXPECT_EQ(offline->current(), offline->state(kOffline));

    const auto downloading = settledMachine(kNew);
    downloading->Advance(CGDownloadCode::Start);
    // Kept as a pointer so the end of the test can show that a refused Restore leaves the last
    // state alone too.
    State *const last = downloading->last();
    clearRecords();
    downloading->Restore();
    EXPECT_EQ(logged(err),
              std::vector<std::string>{"Restore: current state is DownloadingState on game 7"});
    EXPECT_TRUE(bus->events.isEmpty());
    EXPECT_EQ(downloading->current(), downloading->state(kDownloading));
    EXPECT_EQ(downloading->last(), last);
}

// Started is offered one input of each kind, a download status and a game state. Both take the
// same refusal: one error line with the fully scoped name, no bus event, and current and last as
// they were.
TEST_F(MachineLifecycleTest, ARefusedInputChangesNothingAndNamesTheInput)
{
    const auto machine = settledMachine(kInstalled);
    machine->Advance(ui::Loading);
    machine->Advance(ui::Started);
    State *const last = machine->last();
    clearRecords();

    machine->Advance(CGDownloadCode::Start);
    machine->Advance(ui::ImmeLoading);
    EXPECT_TRUE(bus->events.isEmpty()) << bus->events.join(", ").toStdString();
    EXPECT_EQ(machine->current(), machine->state(kStarted));
    EXPECT_EQ(machine->last(), last);
    EXPECT_EQ(logged(err),
              (std::vector<std::string>{"Advance: current state is StartedState, we do not accept "
                                        "CGDownloadCode::DownloadStatus::Start on game 8",
                                        "Advance: current state is StartedState, we do not accept "
                                        "ui::GameState::ImmeLoading on game 8"}));
}

// Downloading answers Resume with itself, and the machine still commits: last becomes Downloading,
// one update goes out and the rate measurement restarts.
TEST_F(MachineLifecycleTest, AResumeAnsweredWithTheSameStateCountsAsATransition)
{
    const auto machine = settledMachine(kNew);
    machine->Advance(CGDownloadCode::Start);
    // Moves the clock so that a restarted measurement, at kNowSeconds + 30, can be told from the
    // one Start began.
    nowMs += 30000;
    clearRecords();
    machine->Advance(CGDownloadCode::Resume);
    EXPECT_EQ(machine->current(), machine->state(kDownloading));
    EXPECT_EQ(machine->last(), machine->state(kDownloading));
    EXPECT_EQ(bus->events, QStringList{"update 7"});
    EXPECT_EQ(behaviorFor(kNew).rateStartTime, kNowSeconds + 30);
}

TEST_F(MachineLifecycleTest, StateGetterFindsTheRegisteredMachinesStates)
{
    const auto machine = settledMachine(kNew);
    for (int index = 0; index < kStateCount; ++index)
        EXPECT_EQ(StateGetter(index, kNew), machine->state(index)) << index;
    EXPECT_TRUE(logged(err).empty());

    // Indexes on both sides of the valid range give null and one error line each, as long as the
    // game has a machine.
    EXPECT_EQ(StateGetter(36, kNew), nullptr);
    EXPECT_EQ(StateGetter(-1, kNew), nullptr);
    EXPECT_EQ(logged(err), (std::vector<std::string>{"we got no state 36 on game 7",
                                                     "we got no state -1 on game 7"}));
    clearRecords();
    // An unknown game gives null without a log line, even with the bad index 36: the game is
    // looked up before the index is judged.
    EXPECT_EQ(StateGetter(3, 4242), nullptr);
    EXPECT_EQ(StateGetter(36, 4242), nullptr);
    EXPECT_TRUE(logged(err).empty());
}

TEST_F(MachineLifecycleTest, AMachineMadeAgainStartsWithAFreshBehaviorRecord)
{
    auto machine = settledMachine(kNew);
    machine->Advance(CGDownloadCode::Start);
    ASSERT_EQ(behaviorFor(kNew).startTime, kNowSeconds);
    clearRecords();
    // The only machine of the game goes, so its behavior record goes with it; the second warning
    // confirms the removal.
    machine.reset();
    EXPECT_EQ(logged(warn), (std::vector<std::string>{
                                "FSM: about to destroy state machine and behavior on game 7.",
                                "FSM: state machine and behavior on game 7 has been removed."}));
    EXPECT_EQ(StateGetter(kDownload, kNew), nullptr);

    // The stamp left by the first machine's Start must not survive into this one, or its times and
    // rates would count from the old download.
    machine = settledMachine(kNew);
    const DownloadBehavior &fresh = behaviorFor(kNew);
    EXPECT_EQ(fresh.startTime, 0);
    EXPECT_EQ(fresh.rateStartTime, 0);
    EXPECT_EQ(fresh.downloadedBytes, 0);
    EXPECT_EQ(fresh.rateStartBytes, 0);
}

// Both machines share one behavior record and one place in the registry, but each has its own
// states. The two rounds destroy them in opposite order.
TEST_F(MachineLifecycleTest, TwoMachinesOfOneGameMoveOnTheirOwnAndEitherMayGoFirst)
{
    for (const bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "older destroyed first" : "newer destroyed first");
        auto older = settledMachine(kNew);
        auto newer = settledMachine(kNew);
        // The newer machine takes over the registry place as soon as it exists.
        EXPECT_EQ(StateGetter(kDownload, kNew), newer->state(kDownload));

        older->Advance(CGDownloadCode::Start);
        EXPECT_EQ(older->current(), older->state(kDownloading));
        EXPECT_EQ(newer->current(), newer->state(kDownload));
        newer->Advance(CGDownloadCode::DownloadLoading);
        EXPECT_EQ(newer->current(), newer->state(kDownloadLoading));
        EXPECT_EQ(older->current(), older->state(kDownloading));

        // References, so that reset() below destroys the actual machine and not a copy of its
        // pointer.
        auto &first = olderFirst ? older : newer;
        auto &second = olderFirst ? newer : older;
        // Any value other than the default 0 would do; it shows whether the record is kept or made
        // afresh.
        behaviorFor(kNew).downloadedBytes = 77;
        first.reset();
        // The record stays while a machine of the game lives.
        EXPECT_EQ(behaviorFor(kNew).downloadedBytes, 77);
        // Destroying the older machine must not remove the newer one's entry. When the newer one
        // goes, the entry is gone, and the older one is not put back in its place.
        EXPECT_EQ(StateGetter(kDownload, kNew), olderFirst ? second->state(kDownload) : nullptr);

        // The survivor keeps moving within its own states.
        second->Advance(olderFirst ? CGDownloadCode::Start : CGDownloadCode::Pause);
        EXPECT_EQ(second->current(), second->state(olderFirst ? kDownloading : kDownloadPause));
        second->Reset();
        EXPECT_EQ(second->current(), second->state(kDownload));
        second.reset();
        // With the last machine gone the record is dropped, so this lookup yields a new one
        // holding 0 instead of 77.
        EXPECT_EQ(behaviorFor(kNew).downloadedBytes, 0);
    }
}

} // namespace
