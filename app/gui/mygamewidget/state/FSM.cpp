/*
 * Keeps one state machine per game and decides which of its 36 state objects is current. Reset
 * picks a state from the stored data, Restore steps back from an interrupted one, and Advance
 * offers an input to the current state and takes whatever state it answers. Reset and Restore
 * finish through Commit, which runs Leave and Enter itself; Advance leaves that to the state's
 * handler, which can do it through State::announce. The registries let StateGetter and behaviorFor
 * work from a bare game id, so machines must register on construction and unregister on
 * destruction.
 */
#include "FSM.h"

#include "DeclaredNames.h"
#include "DownloadBehavior.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepairModel.h"
#include "RepositoryModel.h"

#include <QTimer>

#include <spdlog/spdlog.h>

#include <memory>
#include <unordered_map>

namespace fsm {
namespace {

// Both registries are used on the GUI thread only.
struct Registries
{
    // A plain pointer without ownership: the destructor has to take it out before the machine
    // goes.
    std::unordered_map<int, FSM *> machines; // the newest live machine of each game
    std::unordered_map<int, int> liveMachines;
    std::unordered_map<int, std::unique_ptr<DownloadBehavior>> behaviors;
};

Registries &registries()
{
    static Registries instance;
    return instance;
}

} // namespace

DownloadBehavior &behaviorFor(int gameId)
{
    // The first request for a game creates its record. The record lives on the heap, so the
    // returned reference survives a rehash of the map and ends only when the game's last machine
    // is destroyed.
    std::unique_ptr<DownloadBehavior> &record = registries().behaviors[gameId];
    if (!record)
        record = std::make_unique<DownloadBehavior>();
    return *record;
}

State *StateGetter(int index, int gameId)
{
    const auto &machines = registries().machines;
    const auto it = machines.find(gameId);
    if (it == machines.end())
        return nullptr;
    State *state = it->second->state(index);
    if (!state)
        SPDLOG_ERROR("we got no state {} on game {}", index, gameId);
    return state;
}

FSM::FSM(int gameId)
    : m_gameId(gameId)
    , m_states{&m_download,
               &m_downloadLoading,
               &m_downloading,
               &m_downloadPausing,
               &m_downloadResuming,
               &m_downloadPause,
               &m_downloadInstalling,
               &m_downloadVerifying,
               &m_downloadError,
               &m_update,
               &m_updateLoading,
               &m_updating,
               &m_updatePausing,
               &m_updateResuming,
               &m_updatePause,
               &m_updateInstalling,
               &m_updateVerifying,
               &m_updateError,
               &m_start,
               &m_starting,
               &m_started,
               &m_verifing,
               &m_validating,
               &m_repair,
               &m_repairLoading,
               &m_repairing,
               &m_repairPausing,
               &m_repairResuming,
               &m_repairPause,
               &m_repairInstalling,
               &m_repairVerifying,
               &m_repairError,
               &m_crashVerify,
               &m_uninstalling,
               &m_offline,
               &m_removing}
{
    // The order of m_states is the index StateGetter takes, and it differs from the declaration
    // order: the resuming repair state comes before the paused one here. The addresses are valid
    // because the state members are declared, and so built, before the array.
    Registries &r = registries();
    r.machines[gameId] = this;
    ++r.liveMachines[gameId];
    for (State *state : m_states) {
        state->gameId = gameId;
        state->m_machine = this;
    }
    Reset();
}

FSM::~FSM()
{
    SPDLOG_WARN("FSM: about to destroy state machine and behavior on game {}.", m_gameId);
    Registries &r = registries();
    // With machines A and then B of one game, the entry points to B. Destroying A must leave it
    // there, hence the comparison with this.
    const auto registered = r.machines.find(m_gameId);
    if (registered != r.machines.end() && registered->second == this)
        r.machines.erase(registered);
    // Two live machines count 2; the first destruction leaves 1 and keeps the behavior record, the
    // second reaches 0 and drops both entries.
    if (--r.liveMachines[m_gameId] == 0) {
        r.liveMachines.erase(m_gameId);
        r.behaviors.erase(m_gameId);
    }
    SPDLOG_WARN("FSM: state machine and behavior on game {} has been removed.", m_gameId);
}

State *FSM::state(int index) const
{
    return index >= 0 && index < kStateCount ? m_states[std::size_t(index)] : nullptr;
}

void FSM::Reset()
{
    // Only the call from the constructor finds both pointers null, as every later path leaves
    // m_current set.
    const bool firstReset = !m_current && !m_last;
    if (m_current && m_last) {
        SPDLOG_WARN("Reset: reset status with last state {} and current state {} on game {}.",
                    m_last->name(), m_current->name(), m_gameId);
    }

    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString versionCode = repository ? repository->versionCode(m_gameId) : QString();
    const bool halfDownload = repository && repository->hasHalfDownloadFlag(m_gameId);
    const QString progressDesc
        = halfDownload ? repository->lastDownloadProgressDesc(m_gameId) : QString();

    // A stored version code outranks a half-finished download: such a game starts as Start, or as
    // RepairError when RepairModel still holds a state for it. The half-download flag counts only
    // without a version code, and only together with a progress text.
    if (!versionCode.isEmpty()) {
        const auto repair = ModelProvider::getModel<RepairModel>();
        m_current = repair && repair->readAppState(m_gameId) ? static_cast<State *>(&m_repairError)
                                                             : &m_start;
    } else {
        m_current = halfDownload && !progressDesc.isEmpty() ? static_cast<State *>(&m_downloadError)
                                                            : &m_download;
    }

    // Checked last so that a shut-down game ends up Offline whatever was chosen above.
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games && games->isGameShutdown(m_gameId)) {
        SPDLOG_INFO("[of] init with offline state");
        m_current = &m_offline;
    }

    // Deferred so that the constructor can return before Enter and the announcement run. With this
    // as context the call is dropped if the machine is destroyed first.
    if (firstReset)
        QTimer::singleShot(0, this, &FSM::Commit);
    else
        Commit();
}

void FSM::Restore()
{
    // Kept for the log line, since Commit makes m_last and m_current the same state.
    State *const previous = m_current;
    State *const target = m_current->RestoreTarget();
    if (!target) {
        SPDLOG_ERROR("Restore: current state is {} on game {}", m_current->name(), m_gameId);
        return;
    }
    m_current = target;
    Commit();
    SPDLOG_INFO("Restore: restore state from {} to {} on game {}.", previous->name(),
                m_current->name(), m_gameId);
}

void FSM::Commit()
{
    if (m_last)
        m_last->Leave();
    if (m_current)
        m_current->Enter();
    // After a commit last and current are equal, so cameFromResuming is true only if the committed
    // state is itself a resuming one.
    m_last = m_current;
    announce();
}

void FSM::Advance(CGDownloadCode::DownloadStatus status)
{
    advance(status, &State::OnDownloadStatus, "CGDownloadCode::DownloadStatus");
}

void FSM::Advance(ui::GameState state)
{
    advance(state, &State::OnGameState, "ui::GameState");
}

template<class Input>
void FSM::advance(Input input, State *(State::*handler)(Input), const char *inputType)
{
    if (!m_current) {
        SPDLOG_WARN("Advance: current state is null, cannot do transition on game {}.", m_gameId);
        return;
    }
    // A handler that answers through State::announce has already run Leave and Enter when it
    // returns, so during those calls the machine still reports the old state as current.
    State *const answer = (m_current->*handler)(input);
    if (!answer) {
        SPDLOG_ERROR("Advance: current state is {}, we do not accept {}::{} on game {}",
                     m_current->name(), inputType, enum_value_to_name(input), m_gameId);
        return;
    }
    // A state that answers itself also becomes the last state. A resuming state is therefore
    // remembered only until the next accepted input.
    m_last = m_current;
    m_current = answer;
    announce();
    SPDLOG_INFO("Advance: advance state from {} to {} with {}::{} on game {}", m_last->name(),
                m_current->name(), inputType, enum_value_to_name(input), m_gameId);
}

void FSM::announce()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigUpdateFSMState(m_gameId);
}

bool FSM::isClickable(int value) const
{
    // No null check is needed in these forwards: Reset picks a state in the constructor, and later
    // assignments only store non-null ones.
    return m_current->isClickable(value);
}
bool FSM::allowUpdate() const
{
    return m_current->allowUpdate();
}
void FSM::setHoverState(bool hover)
{
    m_current->setHoverState(hover);
}
int FSM::uiStateId() const
{
    return m_current->uiStateId();
}

bool FSM::isStart() const
{
    return m_current == &m_start;
}
bool FSM::isStartOrDownload() const
{
    return m_current == &m_start || m_current == &m_download;
}
bool FSM::isStartOrUpdate() const
{
    return m_current == &m_start || m_current == &m_update;
}

bool FSM::isDownloadOrUpdatePending() const
{
    return m_current == &m_download || m_current == &m_downloadLoading || m_current == &m_update
           || m_current == &m_updateLoading;
}

bool FSM::cameFromResuming() const
{
    return m_last == &m_downloadResuming || m_last == &m_updateResuming;
}

bool FSM::isNotInstalled() const
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // A missing repository counts as not installed.
    return !repository || repository->versionCode(m_gameId).isEmpty();
}

void State::StateChange()
{
    // A refusal or an answer of the same state runs neither Leave nor Enter.
    if (!next || next == this)
        return;
    Leave();
    next->Enter();
    SPDLOG_INFO("StateChange from {} to {}", name(), next->name());
}

State *State::target(StateIndex index) const
{
    // Goes through the owning machine and not StateGetter, which would give the newer machine's
    // state when two exist for one game.
    return m_machine->state(index);
}

State *State::announce(State *answer)
{
    // Stored even when null, so that a refusal cannot repeat the change to an earlier answer.
    next = answer;
    StateChange();
    return answer;
}

State *State::OnDownloadStatus(CGDownloadCode::DownloadStatus)
{
    // The base refuses every input; a state accepts one by overriding the handler.
    return nullptr;
}
State *State::OnGameState(ui::GameState)
{
    return nullptr;
}
State *State::RestoreTarget()
{
    return nullptr;
}

} // namespace fsm
