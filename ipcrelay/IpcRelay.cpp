/*
 * Hands the public calls on to one IPCImpl and repeats its two signals as the relay's own, so
 * callers need only its forward declaration.
 */
#include "IpcRelay.h"

#include "IPCImpl.h"

IpcRelay::IpcRelay(QObject *parent)
    : QObject(parent)
    , m_implRef(std::make_shared<IPCImpl>())
{
    m_impl = m_implRef.get();
    // Connected before start(), so that no signal sent once it runs is missed.
    connect(m_impl, &IPCImpl::sigEvent, this, &IpcRelay::sigEvent);
    connect(m_impl, &IPCImpl::sigPorts, this, &IpcRelay::sigPorts);
    m_impl->start();
}

IpcRelay::~IpcRelay()
{
    m_impl->quit();
    m_implRef.reset();
}

void IpcRelay::onOperation(int id, int command)
{
    m_impl->send(id, command);
}

void IpcRelay::onOperation(int id, int command, QString data)
{
    m_impl->send(id, command, data);
}

void IpcRelay::quit()
{
    m_impl->quit();
}

QByteArray IpcRelay::token() const
{
    return m_impl->token();
}
