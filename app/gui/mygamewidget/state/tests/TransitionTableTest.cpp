// The transitions as data: the expected tables below are written out by hand, one row per state
// and input, apart from the machine's own tables, and every state is probed with every input.
#include "DeclaredNames.h"
#include "DownloadBehavior.h"
#include "MachineTest.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace fsm;
namespace dc = CGDownloadCode;

// Whether a transition tells about entering or leaving kStart. The update signal is expected for
// both kinds; a silent row that ends in kStart, such as kUpdatePausing with DownloadComplete,
// expects no "enter".
enum class Kind { Silent, Announcing };
// The record a row's target depends on. None means that the row has a single target whatever flags
// are stored.
enum class Half { None, Download, Repair };
// The side effect expected besides the change of state; probe turns it into signals and changed
// numbers. The Begin actions and RepairRequest stamp both start times, ResumeMark only the rate's
// start time, and PauseMark copies the byte count. For the two reports probe expects the plain
// result, with no extra signal and the numbers unchanged.
enum class Action {
    None,
    BeginDownload,
    BeginUpdate,
    BeginQuietly,
    ResumeMark,
    PauseMark,
    RepairRequest,
    SuccessReport,
    FailureReport,
    ClearHover,
};

// One input: a download status or a game state.
struct Input
{
    // Tells the two enums apart, as their numbers overlap: the value 3 can be a download status or
    // a game state.
    bool gameState;
    int value;

    // Spells the input with its full enum name, because probe compares it with the machine's error
    // text as well as using it in failure messages.
    std::string name() const
    {
        return gameState ? "ui::GameState::" + enum_value_to_name(ui::GameState(value))
                         : "CGDownloadCode::DownloadStatus::"
                               + enum_value_to_name(dc::DownloadStatus(value));
    }
};

Input status(dc::DownloadStatus value)
{
    return {false, value};
}
Input game(ui::GameState value)
{
    return {true, value};
}

// One accepted transition. State and input together form the key; a pair without a row is an input
// the state must refuse.
struct Row
{
    StateIndex state;
    Kind kind;
    Input input;
    Half test;
    StateIndex target;    // when the test holds, or the only target
    StateIndex otherwise; // when the test fails
    Action action;
};

constexpr Kind S = Kind::Silent;
constexpr Kind A = Kind::Announcing;

// For a row with one target. The target fills both target fields, so neither can hold a stale
// state. This overload takes four or five arguments and the next one six or seven, so the count
// alone picks between them.
Row row(StateIndex state, Kind kind, Input input, StateIndex target, Action action = Action::None)
{
    return {state, kind, input, Half::None, target, target, action};
}

// For a row whose target depends on a stored flag: first the state when the flag is there, then
// the state when it is not.
Row row(StateIndex state, Kind kind, Input input, Half test, StateIndex yes, StateIndex no,
        Action action = Action::None)
{
    return {state, kind, input, test, yes, no, action};
}

// The list is built on the first call and lives until the program ends, so the row pointers that
// findRow hands out stay valid.
const std::vector<Row> &expectedTable()
{
    using Ac = Action;
    constexpr Half HD = Half::Download;
    // With this test, kRepairing answers DownloadError with kRepairError when a half repair is on
    // record, and with kRepair when there is none, even if a half download is stored.
    constexpr Half HR = Half::Repair;
    // Keep one row for each pair of state and input: the search takes the first match, so a second
    // row for the same pair would never be used.
    static const std::vector<Row> rows = {
        // Reactions to download statuses.
        row(kDownload, S, status(dc::Start), kDownloading, Ac::BeginDownload),
        row(kDownload, S, status(dc::DownloadError), kDownloadError),
        row(kDownload, S, status(dc::DownloadLoading), kDownloadLoading),
        row(kDownloadLoading, S, status(dc::Start), kDownloading, Ac::BeginDownload),
        row(kDownloadLoading, S, status(dc::DownloadError), HD, kDownloadError, kDownload),
        row(kDownloading, A, status(dc::Pause), kDownloadPause, Ac::PauseMark),
        row(kDownloading, A, status(dc::Pausing), kDownloadPausing),
        row(kDownloading, A, status(dc::Resume), kDownloading, Ac::ResumeMark),
        row(kDownloading, A, status(dc::DownloadError), HD, kDownloadError, kDownload,
            Ac::FailureReport),
        row(kDownloading, A, status(dc::DownloadComplete), kStart, Ac::SuccessReport),
        row(kDownloading, A, status(dc::DownloadCancel), kDownload),
        row(kDownloading, A, status(dc::DownloadInstall), kDownloadInstalling),
        row(kDownloading, A, status(dc::DownloadVerify), kDownloadVerifying),
        row(kDownloadPausing, S, status(dc::Pause), kDownloadPause, Ac::PauseMark),
        row(kDownloadPausing, S, status(dc::PauseError), kDownloading),
        row(kDownloadResuming, S, status(dc::Resume), kDownloading, Ac::ResumeMark),
        row(kDownloadPause, S, status(dc::Start), kDownloading, Ac::ResumeMark),
        row(kDownloadPause, S, status(dc::Resuming), kDownloadResuming),
        row(kDownloadInstalling, A, status(dc::DownloadComplete), kStart, Ac::SuccessReport),
        row(kDownloadInstalling, A, status(dc::DownloadVerify), kDownloadVerifying),
        row(kDownloadVerifying, A, status(dc::DownloadError), HD, kDownloadError, kDownload,
            Ac::FailureReport),
        row(kDownloadVerifying, A, status(dc::DownloadComplete), kStart, Ac::SuccessReport),
        row(kDownloadError, S, status(dc::Start), kDownloading, Ac::BeginDownload),
        row(kDownloadError, S, status(dc::DownloadLoading), kDownloadLoading),
        row(kUpdate, S, status(dc::Start), kUpdating, Ac::BeginQuietly),
        row(kUpdate, S, status(dc::UpdateLoading), kUpdateLoading),
        row(kUpdateLoading, S, status(dc::Start), kUpdating, Ac::BeginUpdate),
        row(kUpdateLoading, S, status(dc::DownloadError), HD, kUpdateError, kUpdate),
        row(kUpdating, A, status(dc::Pause), kUpdatePause, Ac::PauseMark),
        row(kUpdating, A, status(dc::Pausing), kUpdatePausing, Ac::PauseMark),
        row(kUpdating, A, status(dc::Resume), kUpdating, Ac::ResumeMark),
        row(kUpdating, A, status(dc::DownloadError), HD, kUpdateError, kUpdate, Ac::FailureReport),
        row(kUpdating, A, status(dc::DownloadComplete), kStart, Ac::SuccessReport),
        row(kUpdating, A, status(dc::DownloadCancel), kUpdate),
        row(kUpdating, A, status(dc::DownloadInstall), kUpdateInstalling),
        row(kUpdating, A, status(dc::DownloadVerify), kUpdateVerifying),
        row(kUpdatePausing, S, status(dc::Pause), kUpdatePause, Ac::PauseMark),
        row(kUpdatePausing, S, status(dc::PauseError), kUpdating),
        row(kUpdatePausing, S, status(dc::DownloadComplete), kStart, Ac::SuccessReport),
        row(kUpdateResuming, S, status(dc::Resume), kUpdating, Ac::ResumeMark),
        row(kUpdatePause, S, status(dc::Start), kUpdating, Ac::ResumeMark),
        row(kUpdatePause, S, status(dc::Resume), kUpdating, Ac::ResumeMark),
        row(kUpdatePause, S, status(dc::Resuming), kUpdateResuming),
        row(kUpdateInstalling, A, status(dc::DownloadComplete), kStart, Ac::SuccessReport),
        row(kUpdateInstalling, A, status(dc::DownloadVerify), kUpdateVerifying),
        row(kUpdateVerifying, A, status(dc::DownloadError), HD, kUpdateError, kUpdate,
            Ac::FailureReport),
        row(kUpdateVerifying, A, status(dc::DownloadComplete), kStart, Ac::SuccessReport),
        row(kUpdateError, S, status(dc::Start), kUpdating, Ac::BeginUpdate),
        row(kUpdateError, S, status(dc::UpdateLoading), kUpdateLoading),
        row(kStart, A, status(dc::Start), kUpdating, Ac::BeginUpdate),
        row(kStart, A, status(dc::Uninstalling), kUninstalling),
        row(kStart, A, status(dc::Verify), kVerifing),
        row(kStart, A, status(dc::Repair), kRepairing),
        row(kStart, A, status(dc::Validate), kValidating),
        row(kStart, A, status(dc::Update), HD, kUpdateError, kUpdate),
        row(kStarting, A, status(dc::Start), kUpdating, Ac::BeginUpdate),
        row(kStarting, A, status(dc::DownloadError), kStart),
        row(kStarting, A, status(dc::Verify), kVerifing),
        row(kStarting, A, status(dc::Validate), kValidating),
        row(kStarting, A, status(dc::CrashVerify), kCrashVerify),
        row(kStarting, A, status(dc::Update), kUpdate),
        row(kStarting, A, status(dc::UpdateLoading), kUpdateLoading),
        row(kVerifing, A, status(dc::VerifyComplete), kStart),
        row(kValidating, A, status(dc::Repair), kRepairing),
        row(kValidating, A, status(dc::ValidateComplete), kStarting),
        row(kValidating, A, status(dc::ValidateDone), kStart),
        row(kRepair, A, status(dc::Start), kRepairLoading, Ac::BeginDownload),
        row(kRepair, A, status(dc::RepairLoading), kRepairLoading),
        row(kRepairLoading, S, status(dc::Start), kRepairing, Ac::BeginDownload),
        row(kRepairing, S, status(dc::Pause), kRepairPause, Ac::PauseMark),
        row(kRepairing, S, status(dc::Pausing), kRepairPausing),
        row(kRepairing, S, status(dc::Resume), kRepairing, Ac::ResumeMark),
        row(kRepairing, S, status(dc::DownloadError), HR, kRepairError, kRepair, Ac::FailureReport),
        row(kRepairing, S, status(dc::DownloadCancel), kRepair),
        row(kRepairing, S, status(dc::DownloadInstall), kRepairInstalling),
        row(kRepairing, S, status(dc::DownloadVerify), kRepairVerifying),
        row(kRepairing, S, status(dc::RepairComplete), kStart),
        row(kRepairPausing, S, status(dc::Pause), kRepairPause, Ac::PauseMark),
        row(kRepairPausing, S, status(dc::PauseError), kRepairing),
        row(kRepairPausing, S, status(dc::RepairComplete), kStart),
        row(kRepairResuming, S, status(dc::Resume), kRepairing, Ac::ResumeMark),
        row(kRepairResuming, S, status(dc::Repair), kRepairing, Ac::ResumeMark),
        row(kRepairResuming, S, status(dc::RepairComplete), kStart),
        row(kRepairPause, S, status(dc::Start), kRepairing, Ac::ResumeMark),
        row(kRepairPause, S, status(dc::Resuming), kRepairResuming),
        row(kRepairInstalling, S, status(dc::DownloadComplete), kStart),
        row(kRepairInstalling, S, status(dc::DownloadVerify), kRepairVerifying),
        row(kRepairVerifying, S, status(dc::DownloadError), HD, kRepairError, kRepairing),
        row(kRepairVerifying, S, status(dc::DownloadComplete), kStart),
        row(kRepairError, S, status(dc::Start), kRepairing, Ac::RepairRequest),
        row(kRepairError, S, status(dc::RepairLoading), kRepairLoading),
        row(kCrashVerify, A, status(dc::Repair), kRepairing),
        row(kCrashVerify, A, status(dc::Validate), kValidating),
        row(kCrashVerify, A, status(dc::CrashVerifyComplete), kStart),
        row(kCrashVerify, A, status(dc::Update), kUpdate),
        row(kUninstalling, A, status(dc::Start), kStart),
        row(kOffline, A, status(dc::Uninstalling), kRemoving),
        row(kRemoving, A, status(dc::Start), kStart),
        // Reactions to game states; all announcing.
        row(kDownload, A, game(ui::Closed), kStart),
        row(kDownload, A, game(ui::Offline), kOffline),
        row(kStart, A, game(ui::Loading), kStarting),
        row(kStart, A, game(ui::Offline), kOffline),
        row(kStarting, A, game(ui::Started), kStarted),
        row(kStarting, A, game(ui::Closed), kStart),
        row(kStarted, A, game(ui::Closed), kStart, Ac::ClearHover),
        row(kCrashVerify, A, game(ui::Started), kStarting),
        row(kCrashVerify, A, game(ui::Closed), kStart),
    };
    return rows;
}

// Looks up the expectation for one probe. A null result is a real answer, not a failure: it means
// that the machine has to refuse the input and change nothing.
const Row *findRow(StateIndex state, Input input)
{
    for (const Row &r : expectedTable()) {
        // The gameState flag is compared too, or a download status would match the row of a game
        // state with the same number.
        if (r.state == state && r.input.gameState == input.gameState
            && r.input.value == input.value)
            return &r;
    }
    return nullptr;
}

// A short way to each state from what a reset chooses.
struct Path
{
    StateIndex state;
    int gameId;        // 7 new, 8 installed, 9 installed with a staged repair
    bool halfDownload; // a half download on record while the path runs
    // Given to the machine in order after its reset; an empty list means that the reset itself
    // lands in the state. Each step has to be an accepted transition, so changing one row of the
    // table can break the paths of states further along.
    std::vector<Input> inputs;
};

// One path for each state. For kRepairLoading, Repair leads from kStart to kRepairing,
// DownloadCancel to kRepair and Start to kRepairLoading.
const std::vector<Path> &paths()
{
    // The same ids as kNew, kInstalled and kStaged, which are protected members of the fixture and
    // cannot be named in a free function. Change both together.
    constexpr int N = 7, I = 8, R = 9;
    // The path to kUpdateError is the one that needs a half download: the same Update input takes
    // kStart to kUpdate without it. kRepairError needs no input, as the reset finds the staged
    // content of game 9.
    static const std::vector<Path> all = {
        {kDownload, N, false, {}},
        {kDownloadLoading, N, false, {status(dc::DownloadLoading)}},
        {kDownloading, N, false, {status(dc::Start)}},
        {kDownloadPausing, N, false, {status(dc::Start), status(dc::Pausing)}},
        {kDownloadResuming, N, false, {status(dc::Start), status(dc::Pause), status(dc::Resuming)}},
        {kDownloadPause, N, false, {status(dc::Start), status(dc::Pause)}},
        {kDownloadInstalling, N, false, {status(dc::Start), status(dc::DownloadInstall)}},
        {kDownloadVerifying, N, false, {status(dc::Start), status(dc::DownloadVerify)}},
        {kDownloadError, N, false, {status(dc::DownloadError)}},
        {kUpdate, I, false, {status(dc::Update)}},
        {kUpdateLoading, I, false, {status(dc::Update), status(dc::UpdateLoading)}},
        {kUpdating, I, false, {status(dc::Start)}},
        {kUpdatePausing, I, false, {status(dc::Start), status(dc::Pausing)}},
        {kUpdateResuming, I, false, {status(dc::Start), status(dc::Pause), status(dc::Resuming)}},
        {kUpdatePause, I, false, {status(dc::Start), status(dc::Pause)}},
        {kUpdateInstalling, I, false, {status(dc::Start), status(dc::DownloadInstall)}},
        {kUpdateVerifying, I, false, {status(dc::Start), status(dc::DownloadVerify)}},
        {kUpdateError, I, true, {status(dc::Update)}},
        {kStart, I, false, {}},
        {kStarting, I, false, {game(ui::Loading)}},
        {kStarted, I, false, {game(ui::Loading), game(ui::Started)}},
        {kVerifing, I, false, {status(dc::Verify)}},
        {kValidating, I, false, {status(dc::Validate)}},
        {kRepair, I, false, {status(dc::Repair), status(dc::DownloadCancel)}},
        {kRepairLoading,
         I,
         false,
         {status(dc::Repair), status(dc::DownloadCancel), status(dc::Start)}},
        {kRepairing, I, false, {status(dc::Repair)}},
        {kRepairPausing, I, false, {status(dc::Repair), status(dc::Pausing)}},
        {kRepairResuming, I, false, {status(dc::Repair), status(dc::Pause), status(dc::Resuming)}},
        {kRepairPause, I, false, {status(dc::Repair), status(dc::Pause)}},
        {kRepairInstalling, I, false, {status(dc::Repair), status(dc::DownloadInstall)}},
        {kRepairVerifying, I, false, {status(dc::Repair), status(dc::DownloadVerify)}},
        {kRepairError, R, false, {}},
        {kCrashVerify, I, false, {game(ui::Loading), status(dc::CrashVerify)}},
        {kUninstalling, I, false, {status(dc::Uninstalling)}},
        {kOffline, I, false, {game(ui::Offline)}},
        {kRemoving, I, false, {game(ui::Offline), status(dc::Uninstalling)}},
    };
    return all;
}

// Which half flags are on record (each with a progress description).
enum class Branch { Neither, HalfDownload, HalfRepair };

// Adds to the fixture a way to bring a fresh machine into a chosen state and to test one input
// there. The test framework makes a new fixture for each test, so the memory of written flags
// starts empty together with the new settings store.
class TransitionTableTest : public MachineTest
{
protected:
    // Turns the stored number back into its enum, since the type of the argument selects which
    // Advance overload runs.
    static void advance(FSM &machine, Input input)
    {
        if (input.gameState)
            machine.Advance(ui::GameState(input.value));
        else
            machine.Advance(dc::DownloadStatus(input.value));
    }

    // Makes a new machine for each call, so one probe leaves no state behind in the next one's
    // machine. The flags are stored first, so that both the reset and the inputs of the path find
    // them.
    std::unique_ptr<FSM> reach(const Path &path)
    {
        setBranch(path.gameId, path.halfDownload ? Branch::HalfDownload : Branch::Neither);
        auto machine = settledMachine(path.gameId);
        // The records were emptied before these inputs, so the log still holds the path's messages
        // when a caller prints it after a failure.
        for (const Input &input : path.inputs)
            advance(*machine, input);
        return machine;
    }

    // Each store write is synced to disk: only changes are written.
    void setBranch(int gameId, Branch branch)
    {
        // A game that is not in the map has never been written, so its first call writes even for
        // Neither. The map knows only what went through this method: a direct setHalfDownload for
        // the same game would leave it out of date.
        const auto applied = m_branches.find(gameId);
        if (applied != m_branches.end() && applied->second == branch)
            return;
        // At most one of the two flags is left on record. The progress description is written for
        // all three branches, so the flags are the only difference between them.
        setHalfDownload(gameId, branch == Branch::HalfDownload, true);
        setHalfRepair(gameId, branch == Branch::HalfRepair);
        m_branches[gameId] = branch;
    }

    // Reaches the state, puts the branch's keys on record and offers the input; checks the
    // answer against the expected tables.
    void probe(const Path &path, Input input, Branch branch);

private:
    // The branch last written for each game id.
    std::map<int, Branch> m_branches;
};

// Checks the paths on their own, since the larger test below relies on each of them ending where
// it says.
TEST_F(TransitionTableTest, EveryStateIsReachedByItsPath)
{
    std::set<int> reached;
    for (const Path &path : paths()) {
        SCOPED_TRACE(path.state);
        auto machine = reach(path);
        // The states are objects that belong to the machine, so the expected one is asked from the
        // same machine and compared by address.
        EXPECT_EQ(machine->current(), machine->state(path.state))
            << machine->current()->name() << "\n"
            << log->text();
        reached.insert(path.state);
    }
    // A set counts a state once, so two paths to the same state cannot hide that another state has
    // none.
    EXPECT_EQ(reached.size(), std::size_t(kStateCount));
}

// Runs one input in one state and checks everything it may touch: current and last state, signals
// and their order, error log, download numbers and the hover flag. The preparation has a fixed
// order, because reaching the state changes several of these itself.
void TransitionTableTest::probe(const Path &path, Input input, Branch branch)
{
    SCOPED_TRACE(::testing::Message()
                 << "state " << path.state << ", " << input.name() << ", branch " << int(branch));
    // Four numbers that differ from each other and from the current time, so a field that was
    // stamped or copied from another one shows.
    const DownloadBehavior sentinel{100, 200, 5000, 300};
    // The numbers are kept in seconds while the fake clock counts milliseconds: 1700000000000 on
    // the clock is expected as 1700000000. The clock stands still during a probe, so exact
    // comparison works.
    const qint64 now = kNowSeconds;
    auto machine = reach(path);
    // Comes after reach, which stores the flags the path needs and would overwrite these.
    // kUpdateError, for example, is reached with a half download and then probed without one.
    setBranch(path.gameId, branch);
    State *const from = machine->current();
    State *const lastBefore = machine->last();
    // Replaces what the path left behind, such as the times stamped by its own Start. Set any
    // earlier, the sentinel would be lost.
    behaviorFor(path.gameId) = sentinel;
    // Set in advance so that a transition that clears the hover can be told from one that leaves
    // it alone.
    from->isHoverIn = true;
    clearRecords();

    // No posted events are run afterwards, so the signals checked below have to be sent within the
    // call itself.
    advance(*machine, input);

    const QString id = QString::number(path.gameId);
    const DownloadBehavior &after = behaviorFor(path.gameId);
    const Row *expected = findRow(path.state, input);
    // A refused input must leave the machine as it was, send no signal and log exactly one error
    // that names the state, the input and the game.
    if (!expected) {
        EXPECT_EQ(machine->current(), from);
        EXPECT_EQ(machine->last(), lastBefore);
        EXPECT_TRUE(bus->events.isEmpty()) << bus->events.join(", ").toStdString();
        EXPECT_EQ(logged(spdlog::level::err),
                  std::vector<std::string>{"Advance: current state is " + from->name()
                                           + ", we do not accept " + input.name() + " on game "
                                           + id.toStdString()});
        EXPECT_EQ(after.startTime, sentinel.startTime);
        EXPECT_EQ(after.rateStartTime, sentinel.rateStartTime);
        EXPECT_EQ(after.rateStartBytes, sentinel.rateStartBytes);
        return;
    }

    // Only the matching flag counts: a half repair does not satisfy a half-download test. For rows
    // without a test this is false and the next statement takes the single target.
    const bool testHolds = (expected->test == Half::Download && branch == Branch::HalfDownload)
                           || (expected->test == Half::Repair && branch == Branch::HalfRepair);
    // kDownloading with DownloadError should end in kDownloadError when a half download is stored,
    // and in kDownload with a half repair or no flag.
    const StateIndex target
        = expected->test == Half::None || testHolds ? expected->target : expected->otherwise;
    EXPECT_EQ(machine->current(), machine->state(target)) << machine->current()->name();
    // This holds for a transition to the same state too: after Resume in kDownloading, the last
    // and the current state are both kDownloading.
    EXPECT_EQ(machine->last(), from);
    EXPECT_TRUE(logged(spdlog::level::err).empty()) << log->text();

    QStringList expectedEvents;
    // Crossing the border of kStart is what gets announced. Moves between two other states add
    // neither "leave" nor "enter", even in an announcing row.
    const bool announcing = expected->kind == Kind::Announcing;
    if (announcing && path.state == kStart && target != kStart)
        expectedEvents << "leave " + id;
    if (announcing && path.state != kStart && target == kStart)
        expectedEvents << "enter " + id;
    // The request goes to the front because it is sent before the machine leaves its state. Start
    // in kStart for game 8 gives "downloadStart 8 true", "leave 8", "update 8".
    switch (expected->action) {
    case Action::BeginDownload:
        expectedEvents.prepend("downloadStart " + id + " false");
        break;
    case Action::BeginUpdate:
        expectedEvents.prepend("downloadStart " + id + " true");
        break;
    case Action::RepairRequest:
        // 501 is the content id that the fixture stores for its games.
        expectedEvents.prepend("repair " + id + " 501");
        break;
    default:
        break;
    }
    // The update signal closes each accepted transition. The whole list is compared, so a missing,
    // extra or misplaced signal fails.
    expectedEvents << "update " + id;
    EXPECT_EQ(bus->events, expectedEvents);

    // BeginQuietly belongs here although it has no signal above: it starts the clock like the
    // other beginnings, but nobody is told of a download.
    const bool stamps
        = expected->action == Action::BeginDownload || expected->action == Action::BeginUpdate
          || expected->action == Action::BeginQuietly || expected->action == Action::RepairRequest;
    EXPECT_EQ(after.startTime, stamps ? now : sentinel.startTime);
    // A resumed transfer measures its rate from now on but keeps its original start time, so
    // ResumeMark moves this field alone.
    EXPECT_EQ(after.rateStartTime,
              stamps || expected->action == Action::ResumeMark ? now : sentinel.rateStartTime);
    EXPECT_EQ(after.downloadedBytes, sentinel.downloadedBytes);
    // A pause takes the bytes downloaded so far as the new base of the rate; every other action
    // leaves the base as it was.
    EXPECT_EQ(after.rateStartBytes, expected->action == Action::PauseMark
                                        ? sentinel.downloadedBytes
                                        : sentinel.rateStartBytes);
    // Read from the state that was left, as the flag belongs to the state object and not to the
    // machine.
    EXPECT_EQ(from->isHoverIn, expected->action != Action::ClearHover);
}

// Goes through the full product of states and inputs, so a transition that the machine accepts
// without a row in the table fails just as a missing one does.
TEST_F(TransitionTableTest, EveryStateTakesItsListedInputsAndRefusesAllOthers)
{
    std::vector<Input> inputs;
    // The inputs are counted out by number and not collected from the table, so statuses that no
    // row mentions are offered as well. A new status or game state needs a higher limit here and a
    // new total below.
    for (int value = 0; value < 32; ++value)
        inputs.push_back(status(dc::DownloadStatus(value)));
    for (int value = 0; value < 5; ++value)
        inputs.push_back(game(ui::GameState(value)));

    int probes = 0;
    for (const Path &path : paths()) {
        for (const Input &input : inputs) {
            probe(path, input, Branch::Neither);
            ++probes;
            // A target chosen by a half-download or half-repair test: under each flag.
            const Row *expected = findRow(path.state, input);
            // Refused inputs and rows with one target are probed without flags only. The nine rows
            // with a test get two more probes each, which the counter leaves out.
            if (expected && expected->test != Half::None) {
                probe(path, input, Branch::HalfDownload);
                probe(path, input, Branch::HalfRepair);
            }
        }
    }
    // 36 states times 37 inputs, that is 32 statuses and 5 game states, make 1332. The fixed
    // number catches a list that has become shorter by mistake.
    EXPECT_EQ(probes, 1332);
}

// Follows the hover flag through a second run of the game, which a single probe cannot show.
TEST_F(TransitionTableTest, StartedForgetsTheHoverWhenTheGameCloses)
{
    const auto machine = settledMachine(kInstalled);
    machine->Advance(ui::Loading);
    machine->Advance(ui::Started);
    machine->setHoverState(true);
    // Shows first that hovering does allow stopping the game; without this, the last check could
    // pass for another reason. It is an assertion, as the rest means nothing if it fails.
    ASSERT_TRUE(machine->current()->allowStopGame());
    machine->Advance(ui::Closed);
    // The machine is back in kStart by now, so the state that was left has to be asked for by its
    // index.
    EXPECT_FALSE(machine->state(kStarted)->isHoverIn);
    machine->Advance(ui::Loading);
    machine->Advance(ui::Started);
    // The second run enters the same state object again, so a flag kept from the first run would
    // offer the stop at once, with no new hover.
    EXPECT_FALSE(machine->current()->allowStopGame());
}

} // namespace
