/*
 * Hands each accepted ping from post() through a queue to run(), which sends it; m_mutex guards
 * the queue, the pending set and the stop flag that both sides share.
 */
#include "PingSender.h"

PingSender::PingSender(Send send)
    : m_send(std::move(send))
{}

PingSender::~PingSender()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool PingSender::post(const std::string &jfGameId, int clientIndex)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping || !m_pending.insert({jfGameId, clientIndex}).second)
            return false;
        m_queue.emplace_back(jfGameId, clientIndex);
        if (!m_thread.joinable())
            m_thread = std::thread(&PingSender::run, this);
    }
    m_wake.notify_one();
    return true;
}

void PingSender::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        const Client client = m_queue.front();
        m_queue.pop_front();
        // post() can queue other clients during the send, while this one stays in m_pending, so a
        // repeat for it returns false.
        lock.unlock();
        m_send(client.first, client.second);
        lock.lock();
        m_pending.erase(client);
    }
}
