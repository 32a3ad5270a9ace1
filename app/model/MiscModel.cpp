#include "MiscModel.h"

void MiscModel::setZeroMQPorts(int pubPort, int subPort)
{
    std::lock_guard<std::mutex> lock(m_portsMutex);
    m_zmqPubPort = pubPort;
    m_zmqSubPort = subPort;
    m_zmqInited = true;
}

bool MiscModel::isZmqInited() const
{
    std::lock_guard<std::mutex> lock(m_portsMutex);
    return m_zmqInited;
}

QStringList MiscModel::zmqPortArgs() const
{
    std::lock_guard<std::mutex> lock(m_portsMutex);
    return {QStringLiteral("--subport:%1").arg(m_zmqPubPort),
            QStringLiteral("--pubport:%1").arg(m_zmqSubPort)};
}

void MiscModel::setUpgradeReady(bool ready)
{
    m_upgradeReady = ready;
}
