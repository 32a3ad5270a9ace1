/*
 * Does no work of its own: the manager is told to go on before enter() has even returned.
 */
#include "state/StateSelfUpdate.h"

#include "state/StateHost.h"

#include <spdlog/spdlog.h>

StateSelfUpdate::StateSelfUpdate(StateHost *manager)
    : StateBase(manager, StateId::SelfUpdate, QStringLiteral("state_selfUpdate"))
{}

void StateSelfUpdate::enter()
{
    StateBase::enter();
    SPDLOG_INFO("enter self update, no need to self update");
    manager()->onSelfUpdateStateSlot(this);
}
