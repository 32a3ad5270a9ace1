#include "state/StateInstall.h"

#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "worker/WorkerInstall.h"

#include <spdlog/spdlog.h>

StateInstall::StateInstall(LauncherMgr *manager)
    : StateBase(manager, StateId::Install, QStringLiteral("state_install"), true)
{}

StateInstall::~StateInstall() = default;

void StateInstall::enter()
{
    StateBase::enter();
    m_packageCount = config()->getPackageCount();
    m_worker = std::make_unique<WorkerInstall>(edition());
    m_worker->start();
}

void StateInstall::leave()
{
    StateBase::leave();
    if (m_worker)
        m_worker->stop();
}

void StateInstall::update()
{
    StateBase::update();
    if (!m_worker)
        return;
    const bool active = isActive();
    if (active)
        manager()->updateProgress(
            float(m_worker->progress()) / 100, 0,
            QStringLiteral("正在安装(<span style='color:#dd8927;'>%1</span>/%2)%3")
                .arg(m_fileNumber)
                .arg(m_packageCount)
                .arg(dotsText()));
    WorkerMessage message;
    if (!m_worker->takeMessage(message))
        return;
    switch (message.code) {
    case WorkerCode::Success:
        if (!active) {
            SPDLOG_WARN("[StateInstall] install complete after leave");
            break;
        }
        SPDLOG_INFO("[StateInstall] install complete");
        manager()->finish(this, StateId::Patch);
        break;
    case WorkerCode::InstallFileNumber:
        m_fileNumber = message.param;
        break;
    case WorkerCode::ThreadEnded:
        manager()->onWorkerQuitFinish(this);
        break;
    case WorkerCode::SevenZipSizeError:
    case WorkerCode::ExtractError:
        manager()->onInstallSizeFail(this, message.code, message.msg, message.param);
        break;
    default:
        if (WorkerCode::isError(message.code))
            manager()->fail(this, message.code, message.msg, message.param);
        break;
    }
}
