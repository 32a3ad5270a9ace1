#include "state/StateInit.h"

#include "LauncherConfig.h"
#include "LauncherMgr.h"

#include <spdlog/spdlog.h>

StateInit::StateInit(LauncherMgr *manager)
    : StateBase(manager, StateId::Init, QStringLiteral("state_init"))
{}

void StateInit::enter()
{
    StateBase::enter();
    if (config()->initData()) {
        SPDLOG_INFO("[StateInit] init success");
        manager()->onInitDataFinish();
    } else {
        SPDLOG_ERROR("[StateInit] init fail");
        manager()->onInitDataFail();
    }
}
