#include "state/StateSelfUpdate.h"

#include "LauncherMgr.h"

#include <spdlog/spdlog.h>

StateSelfUpdate::StateSelfUpdate(LauncherMgr *manager)
    : StateBase(manager, StateId::SelfUpdate, QStringLiteral("state_selfUpdate"))
{}

void StateSelfUpdate::enter()
{
    StateBase::enter();
    SPDLOG_INFO("enter self update, no need to self update");
    manager()->onSelfUpdateStateSlot(this);
}
