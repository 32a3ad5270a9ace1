/*
 * Derives the install result from the config's flags and the stored byte count, and hands it to
 * the manager from within enter().
 */
#include "state/StateJudgeInstall.h"

#include "LauncherConfig.h"
#include "state/StateHost.h"

#include <spdlog/spdlog.h>

namespace {

qint64 receivedSize(LauncherConfig *config)
{
    return config->settings()
        .value(EditionSettings::Download, QStringLiteral("main/receive_size"), 0)
        .toLongLong();
}

} // namespace

StateJudgeInstall::StateJudgeInstall(StateHost *manager)
    : StateBase(manager, StateId::JudgeInstall, QStringLiteral("state_judgeInstall"))
{}

void StateJudgeInstall::enter()
{
    StateBase::enter();
    manager()->onJudgeInstallFinish(this, judge());
}

int StateJudgeInstall::judge()
{
    int result;
    if (config()->judgeIsInstall()) {
        result = config()->isExtendDownloadDone() || config()->isFullPack() ? 0 : 4;
    } else if (receivedSize(config()) == 0 && !config()->isFullPack()) {
        // Full-pack mode does not come here: with 0 bytes received it falls to the last branch and
        // gives 3.
        result = 1;
    } else {
        qint64 received = receivedSize(config());
        // After a false result the stored size is read afresh. With a first package of 1000 bytes,
        // 1000 received gives 3, and 600 on the second reading gives 2.
        if (!config()->checkAndDealFailFiles(name()))
            received = receivedSize(config());
        result = config()->isFullPack() || received == config()->getFirstPackageSize() ? 3 : 2;
    }
    SPDLOG_INFO("StateJudgeInstall install state: {}", result);
    return result;
}
