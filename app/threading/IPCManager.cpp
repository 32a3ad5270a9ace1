/*
 * Brings up one IpcRelay on demand and holds back downloads until its ports are known. A download
 * or repair request reaches createPlugin, the relay's sigPorts leads to announcePorts, and that
 * posts the remaining work to the GUI thread. m_relay tells whether a relay exists and
 * m_portsKnown whether its ports have come; together they decide if a download request creates,
 * waits or starts at once.
 */
#include "IPCManager.h"

#include "GameRegularModel.h"
#include "IpcRelay.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "Runner.h"

#include <spdlog/spdlog.h>

IPCManager::IPCManager() = default;

IPCManager::~IPCManager()
{
    quitPlugin();
}

void IPCManager::connectSignals()
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    if (!misc)
        return;
    connect(misc.get(), &MiscModel::sigInitZmqReq, this, &IPCManager::onInitZmq);
    connect(misc.get(), &MiscModel::sigInitZmqFromRepair, this, &IPCManager::onInitZmqFromRepair);
}

void IPCManager::quitPlugin()
{
    if (!m_relay)
        return;
    // Clearing the pointer afterwards makes a second call, such as the destructor's, return early;
    // deleteLater leaves the deletion to the event loop.
    m_relay->quit();
    m_relay->deleteLater();
    m_relay = nullptr;
}

// With ids 5, 7 and 5 again before the ports arrive, 5 creates the relay, 7 is only listed and the
// repeat is ignored; the ports then start 5 and 7. A later 9 starts directly.
void IPCManager::onInitZmq(int gameId)
{
    if (m_downloadGameIds.contains(gameId))
        return;
    m_downloadGameIds.append(gameId);
    if (m_portsKnown) {
        // Asked for while the announcement was on its way: the channel is up, start it now.
        startDownloads({gameId});
        return;
    }
    if (m_relay)
        return;
    spdlog::info("[IPCManager]About to initlize IpcRelay.");
    createPlugin(gameId, &IPCManager::onZeroMQPorts);
    spdlog::info("[IPCManager]IpcRelay initlized.");
}

// The repair's id is not listed, so no download is started for it; the announcement carries it
// only if this request created the relay.
void IPCManager::onInitZmqFromRepair(int gameId)
{
    if (m_relay)
        return;
    spdlog::info("[IPCManager]About to initlize IpcRelay from repair.{}", gameId);
    createPlugin(gameId, &IPCManager::onZeroMQPortsFromRepair);
    spdlog::info("[IPCManager]IpcRelay initlized form repari {}.", gameId);
}

void IPCManager::onZeroMQPorts(int pubPort, int subPort)
{
    announcePorts(pubPort, subPort);
}

void IPCManager::onZeroMQPortsFromRepair(int pubPort, int subPort)
{
    announcePorts(pubPort, subPort);
}

void IPCManager::createPlugin(int firstGameId, void (IPCManager::*portsSlot)(int, int))
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    if (!misc)
        return;
    m_firstGameId = firstGameId;
    m_relay = new IpcRelay;
    misc->setRelayToken(m_relay->token());
    connect(m_relay, &IpcRelay::sigEvent, misc.get(), &MiscModel::sigDownlaodAck);
    connect(m_relay, &IpcRelay::sigPorts, this, portsSlot);
    connect(misc.get(), &MiscModel::sigDownloadReq, m_relay,
            QOverload<int, int, QString>::of(&IpcRelay::onOperation));
}

void IPCManager::announcePorts(int pubPort, int subPort)
{
    if (m_portsKnown)
        return;
    m_portsKnown = true;
    // The list is copied into the step, because m_downloadGameIds belongs to the worker thread and
    // may grow before the step runs.
    Runner::runInMainThread([pubPort, subPort, gameIds = m_downloadGameIds, id = m_firstGameId] {
        const auto misc = ModelProvider::getModel<MiscModel>();
        if (!misc)
            return;
        misc->setZeroMQPorts(pubPort, subPort);
        startDownloads(gameIds);
        emit misc->sigZeroMQPorts(pubPort, subPort, id);
    });
}

void IPCManager::startDownloads(const QList<int> &gameIds)
{
    Runner::runInMainThread([gameIds] {
        const auto games = ModelProvider::getModel<GameRegularModel>();
        if (!games)
            return;
        for (const int gameId : gameIds)
            games->startDownloader(gameId);
    });
}
