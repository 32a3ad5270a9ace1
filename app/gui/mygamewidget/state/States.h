// The 36 states of a game's state machine, in index order (State.h). Transitions are in
// States.cpp, looks in StatePresentation.cpp.
#pragma once

#include "State.h"

namespace fsm {

// Where a game that is not installed begins. It also listens to the game state, so that a game
// found closed moves to kStart without a download.
class DownloadState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    State *OnGameState(ui::GameState state) override;
    // The argument is ignored, here and in the other states, so the answer depends on the state
    // alone.
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 1; }
    std::string name() const override { return "DownloadState"; }
};

// Waits between the request and the actual start of a download, hence not clickable. It overrides
// neither image method and so relies on what State provides.
class DownloadLoadingtate final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    // Marks a state that is only passed through: it names the state to fall back to. The update,
    // repair, starting and removing counterparts do the same.
    State *RestoreTarget() override;
    bool isClickable(int) const override { return false; }
    // The id is not unique: several waiting states return 16, so it cannot be used to tell the
    // states apart. name() differs for each class.
    int uiStateId() const override { return 16; }
    // The string has the same spelling as the class, so a search or comparison must use it
    // exactly.
    std::string name() const override { return "DownloadLoadingtate"; }
};

// The centre of the first download: pausing, installing, verifying, errors and completion all
// leave from here.
class DownloadingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 2; }
    std::string name() const override { return "DownloadingState"; }
    // Overridden only here and in RepairingState; UpdatingState keeps the behaviour of State.
    void setProgress(const QString &currentSize) override;
};

// Covers the gap between asking for a pause and its confirmation. Clicks are refused meanwhile,
// and a failed pause returns to DownloadingState.
class DownloadPausingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return false; }
    QString iconImage() override;
    int uiStateId() const override { return 18; }
    std::string name() const override { return "DownloadPausingState"; }
};

// Covers the gap between asking to resume and the Resume status, the only one that leads out.
// Clicks are refused until then.
class DownloadResumingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return false; }
    QString iconImage() override;
    int uiStateId() const override { return 19; }
    std::string name() const override { return "DownloadResumingState"; }
};

// A resting state, so it is clickable again. From here the download goes on directly with Start or
// by way of DownloadResumingState.
class DownloadPauseState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 3; }
    std::string name() const override { return "DownloadPauseState"; }
};

// Stays clickable, unlike the short waiting states. The id 11 is shared with the installing states
// of updates and repairs.
class DownloadInstallingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString iconImage() override;
    int uiStateId() const override { return 11; }
    std::string name() const override { return "DownloadInstallingState"; }
};

// The last step before kStart, entered from downloading or installing. It shares its id with
// UpdateVerifyingState, while the repair counterpart has its own.
class DownloadVerifyingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 27; }
    std::string name() const override { return "DownloadVerifyingState"; }
};

// Reached from a running download only when a half download is on record; otherwise an error there
// leads back to DownloadState.
class DownloadErrorState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 5; }
    std::string name() const override { return "DownloadErrorState"; }
};

// An update is due but not running. Unlike DownloadState it does not override OnGameState, so game
// states get the handling of State.
class UpdateState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 6; }
    std::string name() const override { return "UpdateState"; }
};

// The update counterpart of the download loading state, with two differences: it is clickable and
// supplies its own text and icon.
class UpdateLoadingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    State *RestoreTarget() override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 16; }
    std::string name() const override { return "UpdateLoadingState"; }
};

// Mirrors DownloadingState for an installed game; a cancel or an error with nothing on record
// returns to UpdateState, not to DownloadState.
class UpdatingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 7; }
    std::string name() const override { return "UpdatingState"; }
};

// Besides the pause and its failure this state accepts completion, because an update may finish
// before the pause takes effect.
class UpdatePausingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return false; }
    QString iconImage() override;
    // The download counterpart returns 18 here, so code that tests the id sees a pausing update as
    // one of the states sharing 16.
    int uiStateId() const override { return 16; }
    std::string name() const override { return "UpdatePausingState"; }
};

// Not clickable while the resume is pending; only Resume leads on to UpdatingState.
class UpdateResumingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return false; }
    QString iconImage() override;
    int uiStateId() const override { return 16; }
    std::string name() const override { return "UpdateResumingState"; }
};

// Clickable resting point of an update. It accepts Resume directly as well as Start.
class UpdatePauseState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 8; }
    std::string name() const override { return "UpdatePauseState"; }
};

// Has an icon of its own but no text override. It leads to kStart or to UpdateVerifyingState.
class UpdateInstallingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString iconImage() override;
    int uiStateId() const override { return 11; }
    std::string name() const override { return "UpdateInstallingState"; }
};

// Entered from updating or installing; on an error the half download record decides between
// UpdateErrorState and UpdateState.
class UpdateVerifyingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 27; }
    std::string name() const override { return "UpdateVerifyingState"; }
};

// Also entered straight from StartState, when an update is reported and a half download is still
// on record.
class UpdateErrorState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 10; }
    std::string name() const override { return "UpdateErrorState"; }
};

// The only state here that overrides Enter and Leave, so listeners can follow when a game becomes
// ready and when it stops being so.
class StartState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    State *OnGameState(ui::GameState state) override;
    void Enter() override;
    void Leave() override;
    bool isClickable(int) const override { return true; }
    // Only this state and StartingState override the permission to update; the others keep the
    // answer of State.
    bool allowUpdate() const override { return true; }
    // No other state here overrides this, so a new state that should permit the login needs its
    // own override.
    bool allowThirdPartyLogin() const override;
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 13; }
    std::string name() const override { return "StartState"; }
};

// Between the launch and the running game, hence not clickable. Both download statuses and game
// states can end it, and RestoreTarget() returns it to kStart.
class StartingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    State *OnGameState(ui::GameState state) override;
    State *RestoreTarget() override;
    bool isClickable(int) const override { return false; }
    bool allowUpdate() const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 16; }
    std::string name() const override { return "StartingState"; }
};

// The game is running. It overrides only the game state handler, so download statuses are handled
// by State, and the game closing is what leads out.
class StartedState final : public State
{
public:
    State *OnGameState(ui::GameState state) override;
    bool isClickable(int) const override { return true; }
    // Overridden only here, as is setHoverState(). The hover flag is cleared when the game closes.
    bool allowStopGame() const override;
    void setHoverState(bool hover) override;
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 15; }
    std::string name() const override { return "StartedState"; }
};

// Left only through VerifyComplete, which leads to kStart. The id 20 is its own, unlike that of
// ValidatingState.
class VerifingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 20; }
    std::string name() const override { return "VerifingState"; }
};

// Shares id 16 with the waiting states although it is clickable, so the id does not tell whether a
// click is accepted.
class ValidatingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 16; }
    std::string name() const override { return "ValidatingState"; }
};

// A repair is due but not running. A cancelled repair and an error without a half repair both come
// back here.
class RepairState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 21; }
    std::string name() const override { return "RepairState"; }
};

// Like the download loading state it refuses clicks and overrides no images. Its fallback is
// RepairState.
class RepairLoadingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    State *RestoreTarget() override;
    bool isClickable(int) const override { return false; }
    int uiStateId() const override { return 16; }
    std::string name() const override { return "RepairLoadingState"; }
};

// The running repair. Its handler answers silently, where those of DownloadingState and
// UpdatingState announce.
class RepairingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 22; }
    std::string name() const override { return "RepairingState"; }
    void setProgress(const QString &currentSize) override;
};

// Not clickable while the pause is pending. It leads to the paused repair, back to the running
// one, or to kStart if the repair finishes first.
class RepairPausingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return false; }
    QString iconImage() override;
    int uiStateId() const override { return 16; }
    std::string name() const override { return "RepairPausingState"; }
};

// Returns the same id as DownloadResumingState, while the update counterpart uses 16.
class RepairResumingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return false; }
    QString iconImage() override;
    int uiStateId() const override { return 19; }
    std::string name() const override { return "RepairResumingState"; }
};

// Clickable resting point of a repair, left by Start or Resuming.
class RepairPauseState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 23; }
    std::string name() const override { return "RepairPauseState"; }
};

// Shares its id with the other installing states, but its handler reports no install result.
class RepairInstallingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString iconImage() override;
    int uiStateId() const override { return 11; }
    std::string name() const override { return "RepairInstallingState"; }
};

// Has its own id, 29, where the download and update counterparts share 27; a test for verifying by
// id has to cover both values.
class RepairVerifyingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 29; }
    std::string name() const override { return "RepairVerifyingState"; }
};

// Entered from a running repair when a half repair is on record. A Start from here sends a new
// repair request.
class RepairErrorState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 25; }
    std::string name() const override { return "RepairErrorState"; }
};

// Entered from StartingState. It follows both the check and the game itself, so either a download
// status or a game state can end it.
class CrashVerifyState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    State *OnGameState(ui::GameState state) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 16; }
    std::string name() const override { return "CrashVerifyState"; }
};

// Entered from StartState; the removal of an offline game has its own state, RemovingState.
class UninstallingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 12; }
    std::string name() const override { return "UninstallingState"; }
};

// Reached when the game state turns Offline in DownloadState or StartState. Uninstalling is the
// only download status that moves it.
class OfflineState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    // This is the only state here with separate hover images; StartedState handles hovering
    // through setHoverState() instead.
    QString hoverTextImage() const override;
    QString hoverIconImage() const override;
    int uiStateId() const override { return 31; }
    std::string name() const override { return "OfflineState"; }
};

// The uninstall path of an offline game. Unlike UninstallingState it has a fallback, which returns
// it to kOffline.
class RemovingState final : public State
{
public:
    State *OnDownloadStatus(CGDownloadCode::DownloadStatus status) override;
    State *RestoreTarget() override;
    bool isClickable(int) const override { return true; }
    QString textImage() const override;
    QString iconImage() override;
    int uiStateId() const override { return 32; }
    // Begins with a small letter, unlike the class and the other names, so comparisons must match
    // it exactly.
    std::string name() const override { return "removingState"; }
};

} // namespace fsm
