// A game's state machine: turns download statuses and game states into the state of the game's
// main button, and announces every settled change with MyGamesModel::sigUpdateFSMState(gameId).
//
// The machine holds one object of each state class (States.h). It registers itself under its
// game id, so that StateGetter finds its states; while two machines of one game live, the newer is
// registered and each keeps resolving its own states. Everything runs on the GUI thread; nothing
// throws, and a refused input or failed look-up shows only in the log.
#pragma once

#include "States.h"

#include <QObject>

#include <array>

namespace fsm {

class FSM : public QObject
{
    Q_OBJECT

public:
    // Registers the machine under the game id and resets it; the first reset commits on the next
    // turn of the event loop.
    explicit FSM(int gameId);
    // Unregisters the machine; the game's DownloadBehavior goes with the last machine of the game.
    ~FSM() override;

    // Offers an input to the current state; a state answer becomes current (also the current
    // state itself) and is announced, a refusal is logged. Only declared values.
    void Advance(CGDownloadCode::DownloadStatus status);
    void Advance(ui::GameState state);
    // Chooses the state afresh from the stored keys, the download folder and the game library,
    // then commits.
    void Reset();
    // Steps back to the current state's RestoreTarget, then commits; logs an error without one.
    void Restore();
    // Leave of the last state, Enter of the current one, then the announcement.
    void Commit();

    // Forwarded to the current state.
    bool isClickable(int value) const;
    bool allowUpdate() const;
    void setHoverState(bool hover);
    int uiStateId() const;

    bool isStart() const;
    bool isStartOrDownload() const;
    bool isStartOrUpdate() const;
    // Download, DownloadLoadingtate, Update or UpdateLoading.
    bool isDownloadOrUpdatePending() const;
    // The last state was DownloadResuming or UpdateResuming.
    bool cameFromResuming() const;
    // No version code is stored for the game.
    bool isNotInstalled() const;

    int gameId() const { return m_gameId; }
    State *current() const { return m_current; }
    State *last() const { return m_last; }
    // The state of that index in this machine; null outside 0 to 35.
    State *state(int index) const;

private:
    template<class Input>
    void advance(Input input, State *(State::*handler)(Input), const char *inputType);
    void announce();

    const int m_gameId;
    State *m_current = nullptr;
    State *m_last = nullptr;

    DownloadState m_download;
    DownloadLoadingtate m_downloadLoading;
    DownloadingState m_downloading;
    DownloadPausingState m_downloadPausing;
    DownloadResumingState m_downloadResuming;
    DownloadPauseState m_downloadPause;
    DownloadInstallingState m_downloadInstalling;
    DownloadVerifyingState m_downloadVerifying;
    DownloadErrorState m_downloadError;
    UpdateState m_update;
    UpdateLoadingState m_updateLoading;
    UpdatingState m_updating;
    UpdatePausingState m_updatePausing;
    UpdateResumingState m_updateResuming;
    UpdatePauseState m_updatePause;
    UpdateInstallingState m_updateInstalling;
    UpdateVerifyingState m_updateVerifying;
    UpdateErrorState m_updateError;
    StartState m_start;
    StartingState m_starting;
    StartedState m_started;
    VerifingState m_verifing;
    ValidatingState m_validating;
    RepairState m_repair;
    RepairLoadingState m_repairLoading;
    RepairingState m_repairing;
    RepairPausingState m_repairPausing;
    RepairPauseState m_repairPause;
    RepairResumingState m_repairResuming;
    RepairErrorState m_repairError;
    RepairInstallingState m_repairInstalling;
    RepairVerifyingState m_repairVerifying;
    CrashVerifyState m_crashVerify;
    UninstallingState m_uninstalling;
    OfflineState m_offline;
    RemovingState m_removing;

    // By index.
    const std::array<State *, kStateCount> m_states;
};

// The state of that index in the machine registered for the game; null, without a log line, when
// no live machine is registered, and null with an error line for an index outside 0 to 35.
State *StateGetter(int index, int gameId);

} // namespace fsm
