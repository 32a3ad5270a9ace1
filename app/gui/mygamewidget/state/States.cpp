// The transitions of the 36 states. Announcing handlers answer through announce(), silent ones
// return their answer directly; the difference shows in Start's Enter and Leave.
#include "States.h"

#include "DownloadBehavior.h"
#include "InstallResultReport.h"
#include "StateClock.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepairModel.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

namespace fsm {
namespace {

using Status = CGDownloadCode::DownloadStatus;

// A half download (or repair) is on record: a progress description and the flag.
bool halfDone(int gameId, bool (RepositoryModel::*hasFlag)(int, const QString &))
{
    // The repository model may be missing, so the result is tested before use. A missing model
    // counts as nothing half done.
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // The order of the tests matters: the flag is read through the member pointer only once the
    // repository is known to exist and a progress description was found. With a description but no
    // flag the answer is false, and the caller falls back to the plain state, such as kDownload
    // instead of kDownloadError.
    return repository && !repository->lastDownloadProgressDesc(gameId).isEmpty()
           && ((*repository).*hasFlag)(gameId, QString());
}

bool halfDownload(int gameId)
{
    // Differs from halfRepair() only in the flag; the progress description is looked up the same
    // way for both. Updates use this check too.
    return halfDone(gameId, &RepositoryModel::hasHalfDownloadFlag);
}
bool halfRepair(int gameId)
{
    return halfDone(gameId, &RepositoryModel::hasHalfRepairFlag);
}

// Starts the clocks of a new run without telling MyGamesModel. begin() adds the signal;
// UpdateState and repairRequest() call this directly because they do not send it.
void beginQuietly(int gameId)
{
    DownloadBehavior &behavior = behaviorFor(gameId);
    // resumeMark() leaves startTime alone and moves only rateStartTime. A run begun at 1000 and
    // resumed at 1600 therefore has startTime 1000 and rateStartTime 1600.
    behavior.startTime = StateClock::nowSeconds();
    behavior.rateStartTime = StateClock::nowSeconds();
}

// Sets the clocks before the signal goes out, so a directly connected slot already finds the new
// times. The handlers call this before they return their target, so such a slot runs before the
// answer is given.
void begin(int gameId, bool isUpdate)
{
    beginQuietly(gameId);
    // Without the games model the clocks are still set and just the signal is dropped.
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigGameDownloadStart(gameId, isUpdate);
}

void beginDownload(int gameId)
{
    begin(gameId, false);
}
void beginUpdate(int gameId)
{
    begin(gameId, true);
}

// Opens a new stretch for the rate when data flows again, so that the time spent paused is not
// counted in it. Works as a pair with pauseMark().
void resumeMark(int gameId)
{
    behaviorFor(gameId).rateStartTime = StateClock::nowSeconds();
}

// Keeps the bytes reached at the pause as the base of the next stretch. Paused at 500 bytes and
// resumed at time 1600, the stretch starts from 500 bytes at 1600.
void pauseMark(int gameId)
{
    DownloadBehavior &behavior = behaviorFor(gameId);
    behavior.rateStartBytes = behavior.downloadedBytes;
}

// Asks for a repair through RepairModel instead of announcing a download start. Both models are
// needed, one for the content id and one to send the signal; if either is missing, only the clocks
// are set.
void repairRequest(int gameId)
{
    beginQuietly(gameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repair = ModelProvider::getModel<RepairModel>();
    if (games && repair)
        emit repair->sigReuqestRepair(gameId, games->getAppContentId(gameId));
}

} // namespace

// ---- the first download ----

State *DownloadState::OnDownloadStatus(Status status)
{
    // A silent handler: the answer goes back without announce(), and a status that causes no move
    // gives null. An error here leads to kDownloadError without asking halfDownload(), unlike in
    // the loading state.
    switch (status) {
    case Status::Start:
        beginDownload(gameId);
        return target(kDownloading);
    case Status::DownloadError:
        return target(kDownloadError);
    case Status::DownloadLoading:
        return target(kDownloadLoading);
    default:
        return nullptr;
    }
}

State *DownloadState::OnGameState(ui::GameState state)
{
    // Announces its answer, although the download handler of the same state is silent. The null
    // answer for other game states is announced as well.
    switch (state) {
    case ui::Closed:
        return announce(target(kStart));
    case ui::Offline:
        return announce(target(kOffline));
    default:
        return announce(nullptr);
    }
}

State *DownloadLoadingtate::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::Start:
        beginDownload(gameId);
        return target(kDownloading);
    case Status::DownloadError:
        // With a half download on record the user lands in the error state, from which Start goes
        // on; with none the game returns to the plain download state.
        return target(halfDownload(gameId) ? kDownloadError : kDownload);
    default:
        return nullptr;
    }
}

// The fallback is kDownload whatever the half download record says, unlike the error case above.
State *DownloadLoadingtate::RestoreTarget()
{
    return target(kDownload);
}

State *DownloadingState::OnDownloadStatus(Status status)
{
    // Collected in a local so that each case can run its side effects first and the single
    // announce() at the end covers them all, including the null of an ignored status.
    State *answer = nullptr;
    switch (status) {
    case Status::Pause:
        pauseMark(gameId);
        answer = target(kDownloadPause);
        break;
    // No pauseMark() yet: bytes may still arrive while the pause is pending, so
    // DownloadPausingState takes the mark when Pause comes.
    case Status::Pausing:
        answer = target(kDownloadPausing);
        break;
    case Status::Resume:
        resumeMark(gameId);
        // Answers with itself, not null, so a resume can be told apart from an ignored status
        // although the state stays the same.
        answer = this;
        break;
    case Status::DownloadError:
        // The record is read before the failure is reported, so the target reflects the record as
        // it stood when the error arrived.
        answer = target(halfDownload(gameId) ? kDownloadError : kDownload);
        reportInstallResult(gameId, false);
        break;
    case Status::DownloadComplete:
        answer = target(kStart);
        reportInstallResult(gameId, true);
        break;
    // A cancel is neither success nor failure, so no install result is reported.
    case Status::DownloadCancel:
        answer = target(kDownload);
        break;
    // Installing and verifying are still under way, so the result is left to those states, which
    // report it when they see the end.
    case Status::DownloadInstall:
        answer = target(kDownloadInstalling);
        break;
    case Status::DownloadVerify:
        answer = target(kDownloadVerifying);
        break;
    default:
        break;
    }
    return announce(answer);
}

State *DownloadPausingState::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::Pause:
        pauseMark(gameId);
        return target(kDownloadPause);
    // The pause failed and the download goes on. Neither mark was touched, so the running rate
    // stretch simply continues.
    case Status::PauseError:
        return target(kDownloading);
    default:
        return nullptr;
    }
}

State *DownloadResumingState::OnDownloadStatus(Status status)
{
    if (status != Status::Resume)
        return nullptr;
    // The clock starts at the actual resume, not at the earlier Resuming, which keeps the waiting
    // time out of the rate.
    resumeMark(gameId);
    return target(kDownloading);
}

State *DownloadPauseState::OnDownloadStatus(Status status)
{
    switch (status) {
    // Start means carry on here: only the rate clock moves, startTime is kept and
    // sigGameDownloadStart is not sent. DownloadErrorState treats the same status as a new run.
    case Status::Start:
        resumeMark(gameId);
        return target(kDownloading);
    case Status::Resuming:
        return target(kDownloadResuming);
    default:
        return nullptr;
    }
}

State *DownloadInstallingState::OnDownloadStatus(Status status)
{
    // Installing can end at once or pass through verification. Success is reported by whichever
    // state receives DownloadComplete, so handing over to verification must not report anything.
    State *answer = nullptr;
    if (status == Status::DownloadComplete) {
        answer = target(kStart);
        reportInstallResult(gameId, true);
    } else if (status == Status::DownloadVerify) {
        answer = target(kDownloadVerifying);
    }
    return announce(answer);
}

State *DownloadVerifyingState::OnDownloadStatus(Status status)
{
    // Closes the run either way: a failure goes to the error or the plain state by the half
    // download record, a success to kStart, and both report a result.
    State *answer = nullptr;
    if (status == Status::DownloadError) {
        answer = target(halfDownload(gameId) ? kDownloadError : kDownload);
        reportInstallResult(gameId, false);
    } else if (status == Status::DownloadComplete) {
        answer = target(kStart);
        reportInstallResult(gameId, true);
    }
    return announce(answer);
}

State *DownloadErrorState::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::Start:
        // A start after an error counts as a new run, with both clocks reset and the start signal
        // sent, even when a half download is on record.
        beginDownload(gameId);
        return target(kDownloading);
    case Status::DownloadLoading:
        return target(kDownloadLoading);
    default:
        return nullptr;
    }
}

// ---- updates ----

State *UpdateState::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::Start:
        // Starts the clocks without sigGameDownloadStart. The signal with isUpdate true is sent
        // when the update starts from the loading, error, start or starting state.
        beginQuietly(gameId);
        return target(kUpdating);
    case Status::UpdateLoading:
        return target(kUpdateLoading);
    default:
        return nullptr;
    }
}

State *UpdateLoadingState::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::Start:
        beginUpdate(gameId);
        return target(kUpdating);
    case Status::DownloadError:
        // Updates share the half download record with first downloads; only the two targets
        // differ.
        return target(halfDownload(gameId) ? kUpdateError : kUpdate);
    default:
        return nullptr;
    }
}

State *UpdateLoadingState::RestoreTarget()
{
    return target(kUpdate);
}

State *UpdatingState::OnDownloadStatus(Status status)
{
    // Follows DownloadingState case by case with the update targets. Keep the two in step when a
    // status is added, apart from the extra mark on Pausing.
    State *answer = nullptr;
    switch (status) {
    case Status::Pause:
        pauseMark(gameId);
        answer = target(kUpdatePause);
        break;
    case Status::Pausing:
        // The mark is taken here and again when Pause arrives in UpdatePausingState, and the later
        // one wins. If the bytes grow from 500 to 520 in between, the next stretch starts from
        // 520.
        pauseMark(gameId);
        answer = target(kUpdatePausing);
        break;
    case Status::Resume:
        resumeMark(gameId);
        answer = this;
        break;
    case Status::DownloadError:
        answer = target(halfDownload(gameId) ? kUpdateError : kUpdate);
        reportInstallResult(gameId, false);
        break;
    case Status::DownloadComplete:
        answer = target(kStart);
        reportInstallResult(gameId, true);
        break;
    case Status::DownloadCancel:
        answer = target(kUpdate);
        break;
    case Status::DownloadInstall:
        answer = target(kUpdateInstalling);
        break;
    case Status::DownloadVerify:
        answer = target(kUpdateVerifying);
        break;
    default:
        break;
    }
    return announce(answer);
}

State *UpdatePausingState::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::Pause:
        pauseMark(gameId);
        return target(kUpdatePause);
    case Status::PauseError:
        return target(kUpdating);
    // The update can finish before the pause takes hold. The result has to be reported here, since
    // UpdatingState has already been left.
    case Status::DownloadComplete:
        reportInstallResult(gameId, true);
        return target(kStart);
    default:
        return nullptr;
    }
}

State *UpdateResumingState::OnDownloadStatus(Status status)
{
    if (status != Status::Resume)
        return nullptr;
    resumeMark(gameId);
    return target(kUpdating);
}

State *UpdatePauseState::OnDownloadStatus(Status status)
{
    switch (status) {
    // Both statuses continue the same run, so only the rate clock moves. Resuming instead goes
    // through the waiting state, which sets the clock later.
    case Status::Start:
    case Status::Resume:
        resumeMark(gameId);
        return target(kUpdating);
    case Status::Resuming:
        return target(kUpdateResuming);
    default:
        return nullptr;
    }
}

State *UpdateInstallingState::OnDownloadStatus(Status status)
{
    // Success is reported only on DownloadComplete; on DownloadVerify that duty passes to
    // UpdateVerifyingState.
    State *answer = nullptr;
    if (status == Status::DownloadComplete) {
        answer = target(kStart);
        reportInstallResult(gameId, true);
    } else if (status == Status::DownloadVerify) {
        answer = target(kUpdateVerifying);
    }
    return announce(answer);
}

State *UpdateVerifyingState::OnDownloadStatus(Status status)
{
    State *answer = nullptr;
    if (status == Status::DownloadError) {
        answer = target(halfDownload(gameId) ? kUpdateError : kUpdate);
        reportInstallResult(gameId, false);
    } else if (status == Status::DownloadComplete) {
        answer = target(kStart);
        reportInstallResult(gameId, true);
    }
    return announce(answer);
}

State *UpdateErrorState::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::Start:
        // Begins a new run and sends the start signal marked as an update.
        beginUpdate(gameId);
        return target(kUpdating);
    case Status::UpdateLoading:
        return target(kUpdateLoading);
    default:
        return nullptr;
    }
}

// ---- the installed game ----

State *StartState::OnDownloadStatus(Status status)
{
    // The hub of the machine: updates, uninstalling, checks and repairs branch off here, and most
    // of those paths lead back to it.
    State *answer = nullptr;
    switch (status) {
    case Status::Start:
        // The game is already installed, so a Start is taken as the start of an update and is
        // signalled as one.
        beginUpdate(gameId);
        answer = target(kUpdating);
        break;
    case Status::Uninstalling:
        answer = target(kUninstalling);
        break;
    case Status::Verify:
        answer = target(kVerifing);
        break;
    case Status::Repair:
        answer = target(kRepairing);
        break;
    case Status::Validate:
        answer = target(kValidating);
        break;
    case Status::Update:
        // An update left half done on an earlier occasion reappears as kUpdateError, a fresh one
        // as kUpdate.
        answer = target(halfDownload(gameId) ? kUpdateError : kUpdate);
        break;
    default:
        break;
    }
    return announce(answer);
}

State *StartState::OnGameState(ui::GameState state)
{
    switch (state) {
    case ui::Loading:
        return announce(target(kStarting));
    case ui::Offline:
        return announce(target(kOffline));
    default:
        return announce(nullptr);
    }
}

// Sends its signal directly instead of through announce(). Leave() is the counterpart; without the
// games model only the log line remains.
void StartState::Enter()
{
    SPDLOG_INFO("sigStartEnter:{}", gameId);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigStartEnter(gameId);
}

void StartState::Leave()
{
    SPDLOG_INFO("sigStartLeave:{}", gameId);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigStartLeave(gameId);
}

State *StartingState::OnDownloadStatus(Status status)
{
    // While the game is being launched, checks, crash checks and updates can still take over; each
    // has its own target.
    State *answer = nullptr;
    switch (status) {
    case Status::Start:
        beginUpdate(gameId);
        answer = target(kUpdating);
        break;
    // No install result is reported, unlike an error in DownloadingState; the game just returns to
    // kStart.
    case Status::DownloadError:
        answer = target(kStart);
        break;
    case Status::Verify:
        answer = target(kVerifing);
        break;
    case Status::Validate:
        answer = target(kValidating);
        break;
    case Status::CrashVerify:
        answer = target(kCrashVerify);
        break;
    case Status::Update:
        // Goes to kUpdate without looking at the half download record, where StartState would
        // choose between kUpdate and kUpdateError.
        answer = target(kUpdate);
        break;
    case Status::UpdateLoading:
        answer = target(kUpdateLoading);
        break;
    default:
        break;
    }
    return announce(answer);
}

State *StartingState::OnGameState(ui::GameState state)
{
    switch (state) {
    case ui::Started:
        return announce(target(kStarted));
    case ui::Closed:
        return announce(target(kStart));
    default:
        return announce(nullptr);
    }
}

// The fallback is announced here, while the other RestoreTarget() methods in this file return
// theirs silently.
State *StartingState::RestoreTarget()
{
    return announce(target(kStart));
}

State *StartedState::OnGameState(ui::GameState state)
{
    if (state != ui::Closed)
        return announce(nullptr);
    // Cleared on the way out, so that the hover of this run does not carry over if the object is
    // entered again.
    isHoverIn = false;
    return announce(target(kStart));
}

State *VerifingState::OnDownloadStatus(Status status)
{
    // Only the completed check moves on; any other status is announced as null and leaves the
    // choice of state alone.
    return announce(status == Status::VerifyComplete ? target(kStart) : nullptr);
}

State *ValidatingState::OnDownloadStatus(Status status)
{
    // The two endings differ: ValidateComplete goes on to kStarting, ValidateDone stops at kStart.
    // Damage found on the way arrives as Repair.
    switch (status) {
    case Status::Repair:
        return announce(target(kRepairing));
    case Status::ValidateComplete:
        return announce(target(kStarting));
    case Status::ValidateDone:
        return announce(target(kStart));
    default:
        return announce(nullptr);
    }
}

// ---- repairs ----

State *RepairState::OnDownloadStatus(Status status)
{
    switch (status) {
    // The first Start only reaches the loading state; a second one, handled by RepairLoadingState,
    // moves on to kRepairing and sets the clocks afresh.
    case Status::Start:
        beginDownload(gameId);
        return announce(target(kRepairLoading));
    case Status::RepairLoading:
        return announce(target(kRepairLoading));
    default:
        return announce(nullptr);
    }
}

State *RepairLoadingState::OnDownloadStatus(Status status)
{
    if (status != Status::Start)
        return nullptr;
    // Uses the ordinary download start, so listeners get the signal with isUpdate false.
    beginDownload(gameId);
    return target(kRepairing);
}

State *RepairLoadingState::RestoreTarget()
{
    return target(kRepair);
}

State *RepairingState::OnDownloadStatus(Status status)
{
    // Follows DownloadingState, but silently and with the repair flag in place of the download
    // flag.
    switch (status) {
    case Status::Pause:
        pauseMark(gameId);
        return target(kRepairPause);
    case Status::Pausing:
        return target(kRepairPausing);
    case Status::Resume:
        resumeMark(gameId);
        return this;
    // The braces are needed because a variable is initialised inside the case; later labels may
    // not jump past it. As with downloads, the target is chosen before the failure is reported.
    case Status::DownloadError: {
        State *const answer = target(halfRepair(gameId) ? kRepairError : kRepair);
        reportInstallResult(gameId, false);
        return answer;
    }
    case Status::DownloadCancel:
        return target(kRepair);
    case Status::DownloadInstall:
        return target(kRepairInstalling);
    case Status::DownloadVerify:
        return target(kRepairVerifying);
    // A finished repair returns to kStart without an install result.
    case Status::RepairComplete:
        return target(kStart);
    default:
        return nullptr;
    }
}

State *RepairPausingState::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::Pause:
        pauseMark(gameId);
        return target(kRepairPause);
    case Status::PauseError:
        return target(kRepairing);
    // The repair may finish while the pause is still pending, so completion is accepted here as
    // well.
    case Status::RepairComplete:
        return target(kStart);
    default:
        return nullptr;
    }
}

State *RepairResumingState::OnDownloadStatus(Status status)
{
    switch (status) {
    // Either status confirms that the repair is running again, and both restart the rate clock.
    case Status::Resume:
    case Status::Repair:
        resumeMark(gameId);
        return target(kRepairing);
    case Status::RepairComplete:
        return target(kStart);
    default:
        return nullptr;
    }
}

State *RepairPauseState::OnDownloadStatus(Status status)
{
    switch (status) {
    // Continues the paused repair: no new request is sent, unlike a Start in RepairErrorState.
    case Status::Start:
        resumeMark(gameId);
        return target(kRepairing);
    case Status::Resuming:
        return target(kRepairResuming);
    default:
        return nullptr;
    }
}

State *RepairInstallingState::OnDownloadStatus(Status status)
{
    switch (status) {
    // The install step of a repair ends with DownloadComplete, not RepairComplete, and reports no
    // install result.
    case Status::DownloadComplete:
        return target(kStart);
    case Status::DownloadVerify:
        return target(kRepairVerifying);
    default:
        return nullptr;
    }
}

State *RepairVerifyingState::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::DownloadError:
        return target(halfDownload(gameId) ? kRepairError : kRepairing);
    case Status::DownloadComplete:
        return target(kStart);
    default:
        return nullptr;
    }
}

State *RepairErrorState::OnDownloadStatus(Status status)
{
    switch (status) {
    case Status::Start:
        // Sends a new repair request to RepairModel and resets the clocks before the move to
        // kRepairing.
        repairRequest(gameId);
        return target(kRepairing);
    case Status::RepairLoading:
        return target(kRepairLoading);
    default:
        return nullptr;
    }
}

// ---- crash check, uninstall and removal ----

State *CrashVerifyState::OnDownloadStatus(Status status)
{
    // The outcome of the crash check decides the way on: repair, validation, an update, or back to
    // kStart when the check simply completes.
    switch (status) {
    case Status::Repair:
        return announce(target(kRepairing));
    case Status::Validate:
        return announce(target(kValidating));
    case Status::CrashVerifyComplete:
        return announce(target(kStart));
    case Status::Update:
        return announce(target(kUpdate));
    default:
        return announce(nullptr);
    }
}

State *CrashVerifyState::OnGameState(ui::GameState state)
{
    switch (state) {
    case ui::Started:
        return announce(target(kStarting));
    case ui::Closed:
        return announce(target(kStart));
    default:
        return announce(nullptr);
    }
}

State *UninstallingState::OnDownloadStatus(Status status)
{
    // Only Start leads out of this state, back to kStart; other statuses are announced as null.
    return announce(status == Status::Start ? target(kStart) : nullptr);
}

State *OfflineState::OnDownloadStatus(Status status)
{
    // Uninstalling an offline game goes to kRemoving, whereas StartState sends the same status to
    // kUninstalling.
    return announce(status == Status::Uninstalling ? target(kRemoving) : nullptr);
}

State *RemovingState::OnDownloadStatus(Status status)
{
    return announce(status == Status::Start ? target(kStart) : nullptr);
}

// Falls back to kOffline, the state that leads here, while a Start status leads to kStart.
State *RemovingState::RestoreTarget()
{
    return target(kOffline);
}

} // namespace fsm
