// One state of a game's state machine (FSM.h): which state follows on a download status or a game
// state, and what the game's main button shows while it is current.
//
// Every machine holds one object of each of the 36 state classes (States.h), numbered by
// StateIndex; a state's transitions name their targets by that number and resolve them in their
// own machine. A transition answers the next state, or null when the state refuses the input.
#pragma once

#include "DownloadStatus.h"
#include "GameState.h"

#include <QString>

#include <string>

namespace fsm {

class FSM;

enum StateIndex : int {
    kDownload = 0,
    kDownloadLoading = 1,
    kDownloading = 2,
    kDownloadPausing = 3,
    kDownloadResuming = 4,
    kDownloadPause = 5,
    kDownloadInstalling = 6,
    kDownloadVerifying = 7,
    kDownloadError = 8,
    kUpdate = 9,
    kUpdateLoading = 10,
    kUpdating = 11,
    kUpdatePausing = 12,
    kUpdateResuming = 13,
    kUpdatePause = 14,
    kUpdateInstalling = 15,
    kUpdateVerifying = 16,
    kUpdateError = 17,
    kStart = 18,
    kStarting = 19,
    kStarted = 20,
    kVerifing = 21,
    kValidating = 22,
    kRepair = 23,
    kRepairLoading = 24,
    kRepairing = 25,
    kRepairPausing = 26,
    kRepairResuming = 27,
    kRepairPause = 28,
    kRepairInstalling = 29,
    kRepairVerifying = 30,
    kRepairError = 31,
    kCrashVerify = 32,
    kUninstalling = 33,
    kOffline = 34,
    kRemoving = 35,
};
constexpr int kStateCount = 36;

// Objects are members of their machine and never deleted through this base.
class State
{
public:
    // Transitions. An announcing handler sets `next` to its answer and runs StateChange.
    virtual State *OnDownloadStatus(CGDownloadCode::DownloadStatus status);
    virtual State *OnGameState(ui::GameState state);
    virtual void Enter() {}
    virtual void Leave() {}
    // Where Restore steps back to from a state that waits for an operation, or null.
    virtual State *RestoreTarget();

    // Whether the view model acts on a click; the argument is not used.
    virtual bool isClickable(int) const = 0;
    // Whether a newly found update may take the button into Update.
    virtual bool allowUpdate() const { return false; }

    // Presentation: resource paths (empty keeps the button's current image), the interface state
    // id the widget and the view model branch on, and the log name.
    virtual bool allowThirdPartyLogin() const { return false; }
    virtual bool allowStopGame() const { return false; }
    virtual void setHoverState(bool) {}
    virtual QString textImage() const { return {}; }
    virtual QString iconImage() { return {}; }
    virtual QString hoverTextImage() const { return {}; }
    virtual QString hoverIconImage() const { return {}; }
    virtual int uiStateId() const = 0;
    virtual std::string name() const = 0;
    // Takes the current-size text of a running transfer's progress report.
    virtual void setProgress(const QString &) {}

    // Announces the move to `next`: Leave of this state, Enter of `next`, and a log line; nothing
    // when `next` is null or this state.
    void StateChange();

    int gameId = 0;
    bool isHoverIn = false;
    State *next = nullptr;

protected:
    State() = default;
    ~State() = default;
    State(const State &) = delete;
    State &operator=(const State &) = delete;

    // The state of that index in this state's own machine.
    State *target(StateIndex index) const;
    // Sets `next` to the answer and announces it.
    State *announce(State *answer);

private:
    friend class FSM;
    FSM *m_machine = nullptr;
};

} // namespace fsm
