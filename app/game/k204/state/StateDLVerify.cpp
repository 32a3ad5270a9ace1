#include "state/StateDLVerify.h"

#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "worker/WorkerDlVerify.h"

#include <spdlog/spdlog.h>

StateDLVerify::StateDLVerify(LauncherMgr *manager)
    : StateBase(manager, StateId::DLVerify, QStringLiteral("state_dlVerify"), true)
{}

StateDLVerify::~StateDLVerify() = default;

void StateDLVerify::enter()
{
    StateBase::enter();
    m_packageCount = config()->getPackageCount();
    m_worker = std::make_unique<WorkerDlVerify>(edition());
    m_worker->start();
}

void StateDLVerify::leave()
{
    StateBase::leave();
    if (m_worker)
        m_worker->stop();
}

void StateDLVerify::update()
{
    StateBase::update();
    if (!m_worker)
        return;
    const bool active = isActive();
    if (active)
        manager()->updateProgress(
            float(m_worker->progress()) / 100, 0,
            QStringLiteral("正在校验文件(<span style='color:#dd8927;'>%1</span>/%2)%3")
                .arg(m_fileNumber)
                .arg(m_packageCount)
                .arg(dotsText()));
    WorkerMessage message;
    if (!m_worker->takeMessage(message))
        return;
    if (WorkerCode::isError(message.code)) {
        manager()->onDlVerifyFail(this, message.code, message.msg, message.param);
        return;
    }
    switch (message.code) {
    case WorkerCode::Success:
        if (active)
            manager()->finish(this, StateId::Install);
        else
            SPDLOG_WARN("[StateDLVerify] verification finished after leave");
        break;
    case WorkerCode::VerifyFileNumber:
        m_fileNumber = message.param;
        break;
    case WorkerCode::ThreadEnded:
        manager()->onWorkerQuitFinish(this);
        break;
    default:
        break;
    }
}
