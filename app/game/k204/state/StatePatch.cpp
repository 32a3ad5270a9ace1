/*
 * Runs the patch worker and translates its messages, one per update, into calls on the manager.
 * The updates must continue after leave(), because the worker's ThreadEnded message is what gives
 * the state back.
 */
#include "state/StatePatch.h"

#include "K204Model.h"
#include "LauncherConfig.h"
#include "state/StateHost.h"
#include "worker/WorkerPatch.h"

#include <spdlog/spdlog.h>

StatePatch::StatePatch(StateHost *manager)
    : StateBase(manager, StateId::Patch, QStringLiteral("state_patch"), true)
{}

StatePatch::~StatePatch() = default;

void StatePatch::enter()
{
    StateBase::enter();
    m_worker = std::make_unique<WorkerPatch>(edition(), manager()->getMessageWindow());
    m_worker->start();
    // In these cases the patch is announced at once; otherwise the notice waits for the worker's
    // PatchNeeded.
    if (!config()->isLauncherCmpVersion() || config()->isForcePatch())
        manager()->notifyPatchInit();
}

void StatePatch::leave()
{
    StateBase::leave();
    if (m_worker)
        m_worker->stop();
}

void StatePatch::setPatchOnly()
{
    if (m_worker)
        m_worker->setMode(WorkerPatch::KillClient);
}

void StatePatch::update()
{
    // No dots: the title's own texts fill the progress line.
    WorkerMessage message;
    if (!m_worker || !m_worker->takeMessage(message))
        return;
    if (message.code == WorkerCode::ThreadEnded) {
        // The model and its flag are read before onWorkerQuitFinish(), which may delete this
        // state; the signal after it uses these locals only.
        const auto title = model();
        const bool patchOnly = title && title->patchOnly;
        manager()->onWorkerQuitFinish(this);
        if (patchOnly)
            emit title->sigGamePatchOnlyFinish();
        return;
    }
    // Errors are passed on even after leave, unlike the steps below; fail() receives the state
    // along with them.
    if (WorkerCode::isError(message.code)) {
        manager()->fail(this, message.code, message.msg, message.param);
        return;
    }
    if (!isActive()) {
        SPDLOG_WARN("[StatePatch] worker step {} after leave", message.code);
        return;
    }
    switch (message.code) {
    case WorkerCode::Success:
        // Success does not finish the state: it starts the worker's check timer, and later
        // messages decide how the patch went on.
        m_worker->startCheckTimer();
        break;
    case WorkerCode::PatchNeeded:
        manager()->notifyPatchInit();
        break;
    case WorkerCode::PatchClientRunning:
        if (edition() != 0)
            manager()->notifyPatchFailCode();
        break;
    case WorkerCode::PatchClientEnded:
        manager()->onPatchCrashTimeout();
        break;
    case WorkerCode::PatchNotNeeded:
        manager()->onPatchCompleteSlot();
        break;
    default:
        break;
    }
}
