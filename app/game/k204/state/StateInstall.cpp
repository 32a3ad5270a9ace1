/*
 * Turns the install worker's results into manager calls: success leads to the patch state, size
 * and extraction errors take a failure call of their own, and other errors take the general one.
 */
#include "state/StateInstall.h"

#include <spdlog/spdlog.h>

StateInstall::StateInstall(StateHost *manager)
    : PackageWorkerState(manager, StateId::Install, QStringLiteral("state_install"),
                         QStringLiteral("正在安装(<span style='color:#dd8927;'>%1</span>/%2)%3"),
                         WorkerCode::InstallFileNumber)
{}

void StateInstall::onSuccess(bool active)
{
    // The worker may succeed while it is being stopped; finishing then would move a pipeline that
    // has already gone elsewhere.
    if (!active) {
        SPDLOG_WARN("[StateInstall] install complete after leave");
        return;
    }
    SPDLOG_INFO("[StateInstall] install complete");
    manager()->finish(this, StateId::Patch);
}

void StateInstall::onMessage(const WorkerMessage &message)
{
    switch (message.code) {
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
