#include "state/StateDLPrepare.h"

#include "LauncherReport.h"
#include "state/StateHost.h"
#include "worker/WorkDlPrepare.h"

#include <spdlog/spdlog.h>

StateDLPrepare::StateDLPrepare(StateHost *manager)
    : StateBase(manager, StateId::DLPrepare, QStringLiteral("state_dlPrepare"))
{}

StateDLPrepare::~StateDLPrepare()
{
    WorkerBase::releaseAfterRun(std::move(m_worker));
}

void StateDLPrepare::enter()
{
    StateBase::enter();
    m_worker = std::make_shared<WorkDlPrepare>(edition());
    m_worker->start();
    manager()->notifyDLPrepareInit();
}

void StateDLPrepare::leave()
{
    StateBase::leave();
    if (m_worker)
        m_worker->stop();
}

void StateDLPrepare::update()
{
    StateBase::update();
    WorkerMessage message;
    if (!m_worker || !m_worker->takeMessage(message))
        return;
    const bool error = WorkerCode::isError(message.code);
    if (error || message.code == WorkerCode::ReportRequest) {
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_ERROR"), message.msg,
                           QStringLiteral("StateDlPrepare"), 40, message.reason);
        SPDLOG_ERROR("[StateDlPrepare] msg:{}, param:{}", message.msg.toStdString(),
                     message.reason.toStdString());
    }
    if (error) {
        manager()->fail(this, message.code, message.msg, {});
    } else if (message.code == WorkerCode::StartInstallSync && isActive()) {
        manager()->startInstallSync();
    } else if (message.code == WorkerCode::Success) {
        manager()->finish(this, StateId::Download);
    }
}
