#include "state/StateDLVerify.h"

#include <spdlog/spdlog.h>

StateDLVerify::StateDLVerify(StateHost *manager)
    : PackageWorkerState(manager, StateId::DLVerify, QStringLiteral("state_dlVerify"),
                         QStringLiteral("正在校验文件(<span style='color:#dd8927;'>%1</span>/%2)%3"),
                         WorkerCode::VerifyFileNumber)
{}

void StateDLVerify::onSuccess(bool active)
{
    if (active)
        manager()->finish(this, StateId::Install);
    else
        SPDLOG_WARN("[StateDLVerify] verification finished after leave");
}

void StateDLVerify::onMessage(const WorkerMessage &message)
{
    if (WorkerCode::isError(message.code))
        manager()->onDlVerifyFail(this, message.code, message.msg, message.param);
}
