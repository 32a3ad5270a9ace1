#include "ThreadEntry.h"

#include "GameManager.h"
#include "IMManager.h"
#include "IPCManager.h"
#include "K204Manager.h"
#include "UpgradeManager.h"
#include "WebsocketManager.h"

ThreadEntry::ThreadEntry(int focusAppId)
    : m_focusAppId(focusAppId)
{}

ThreadEntry::~ThreadEntry() = default;

void ThreadEntry::onStart()
{
    createManagers();
}

void ThreadEntry::createManagers()
{
    m_imManager = std::make_shared<IMManager>();
    m_imManager->init();
    m_k204Managers.push_back(std::make_unique<K204Manager>());
    m_k204Managers.push_back(std::make_unique<K204PTRManager>());
    m_k204Managers.push_back(std::make_unique<K204OctManager>());
    m_k204Managers.push_back(std::make_unique<K204TwoManager>());
    for (const auto &manager : m_k204Managers)
        manager->connectSignals();
    m_gameManager = std::make_shared<GameManager>(m_focusAppId);
    m_gameManager->connectSignals();
    m_upgradeManager = std::make_shared<UpgradeManager>();
    m_upgradeManager->connectSignals();
    m_websocketManager = std::make_shared<WebsocketManager>();
    m_websocketManager->connectSignals();
    m_ipcManager = std::make_shared<IPCManager>();
    m_ipcManager->connectSignals();
}

void ThreadEntry::onfinished()
{
    if (m_ipcManager)
        m_ipcManager->quitPlugin();
    if (m_imManager)
        m_imManager->uninit();
    m_imManager.reset();
    m_gameManager.reset();
    m_upgradeManager.reset();
    m_websocketManager.reset();
    m_ipcManager.reset();
    m_k204Managers.clear();
}
