/*
 * Checks for a game program, then runs the start worker until the state is left.
 */
#include "state/StateStartGame.h"

#include "LauncherConfig.h"
#include "state/StateHost.h"
#include "worker/WorkerStartGame.h"

#include <QFileInfo>

StateStartGame::StateStartGame(StateHost *manager)
    : StateBase(manager, StateId::StartGame, QStringLiteral("state_startGame"))
{}

StateStartGame::~StateStartGame()
{
    WorkerBase::releaseAfterRun(std::move(m_worker));
}

void StateStartGame::enter()
{
    StateBase::enter();
    const auto exists = [](const QString &path) { return !path.isEmpty() && QFileInfo::exists(path); };
    // Either program is enough. When both are absent no worker is created, which is why leave()
    // and update() test the pointer.
    if (!exists(config()->getGameExePath()) && !exists(config()->getClientExePath())) {
        manager()->fail(this, WorkerCode::PatcherMissing, QStringLiteral("client no exit"), {});
        return;
    }
    m_worker = std::make_shared<WorkerStartGame>(edition());
    m_worker->start();
}

void StateStartGame::leave()
{
    StateBase::leave();
    if (m_worker)
        m_worker->stop();
}

void StateStartGame::update()
{
    StateBase::update();
    WorkerMessage message;
    // One message a tick is taken and dropped: the worker's results do not reach the manager from
    // here.
    if (m_worker)
        m_worker->takeMessage(message);
}
