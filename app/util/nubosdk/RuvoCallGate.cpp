#include "RuvoCallGate.h"

RuvoCallGate &RuvoCallGate::instance()
{
    static RuvoCallGate gate;
    return gate;
}

RuvoCallGate::Entry::Entry() : m_entered(instance().enter()) {}

RuvoCallGate::Entry::~Entry()
{
    if (m_entered)
        instance().leave();
}

bool RuvoCallGate::enter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed)
        return false;
    ++m_inFlight;
    return true;
}

void RuvoCallGate::leave()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_inFlight == 0)
        m_idle.notify_all();
}

void RuvoCallGate::close()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_closed = true;
    m_idle.wait(lock, [this] { return m_inFlight == 0; });
}

void RuvoCallGate::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = false;
}

bool RuvoCallGate::closing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closed;
}
