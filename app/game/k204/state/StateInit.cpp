/*
 * Starts loading the edition's lists on entry and turns the outcome into one of two manager calls.
 */
#include "state/StateInit.h"

#include "LauncherConfig.h"
#include "state/StateHost.h"

#include <spdlog/spdlog.h>

StateInit::StateInit(StateHost *manager)
    : StateBase(manager, StateId::Init, QStringLiteral("state_init"))
    , m_fetch(std::make_unique<QObject>())
{}

StateInit::~StateInit() = default;

void StateInit::enter()
{
    StateBase::enter();
    // The callback holds a bare this, so m_fetch must be the fetch's owner: it goes with the
    // state.
    config()->startInitData(m_fetch.get(), [this](bool loaded) { onInitData(loaded); });
}

void StateInit::onInitData(bool loaded)
{
    if (loaded) {
        SPDLOG_INFO("[StateInit] init success");
        manager()->onInitDataFinish(this);
    } else {
        SPDLOG_ERROR("[StateInit] init fail");
        manager()->onInitDataFail(this);
    }
}
