#include "ThreadEntry.h"

#include "GameManager.h"
#include "UpgradeManager.h"

ThreadEntry::ThreadEntry() = default;

ThreadEntry::~ThreadEntry() = default;

void ThreadEntry::onStart()
{
    createManagers();
}

void ThreadEntry::createManagers()
{
    m_gameManager = std::make_shared<GameManager>();
    m_gameManager->connectSignals();
    m_upgradeManager = std::make_shared<UpgradeManager>();
    m_upgradeManager->connectSignals();
}

void ThreadEntry::onfinished()
{
    m_gameManager.reset();
    m_upgradeManager.reset();
}
