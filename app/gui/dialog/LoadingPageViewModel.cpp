#include "LoadingPageViewModel.h"

#include "MiscModel.h"
#include "ModelProvider.h"

LoadingPageViewModel::LoadingPageViewModel(Delegate *delegate, OnlineSource onlineSource,
                                           int timeoutMs)
    : m_delegate(delegate)
    , m_onlineSource(std::move(onlineSource))
    , m_timeoutMs(timeoutMs)
{}

void LoadingPageViewModel::start()
{
    m_online = m_onlineSource();
    connect(m_online.get(), &OnlineState::onlineStateChanged, this,
            &LoadingPageViewModel::onStateChanged);
    m_elapsed.start();
    m_timeout = std::make_unique<QTimer>();
    m_timeout->setInterval(m_timeoutMs);
    connect(m_timeout.get(), &QTimer::timeout, this, &LoadingPageViewModel::onTimeout);
    m_timeout->start();
    if (m_online->isOnline())
        askForCheck();
}

void LoadingPageViewModel::stopTimeout()
{
    m_stopped = true;
    if (m_timeout)
        m_timeout->stop();
    m_elapsed.invalidate();
}

void LoadingPageViewModel::onTimeout()
{
    m_timeout->stop();
    m_elapsed.invalidate();
    if (m_delegate)
        m_delegate->closePage();
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigLoadingTimeout();
}

void LoadingPageViewModel::onStateChanged(bool isOnline)
{
    if (isOnline && !m_stopped && m_elapsed.isValid() && m_elapsed.elapsed() < m_timeoutMs)
        askForCheck();
}

void LoadingPageViewModel::askForCheck()
{
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigCheckForceUpgrade();
}
