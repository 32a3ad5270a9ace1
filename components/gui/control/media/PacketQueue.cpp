/*
 * Hands packets from one thread to another under a single mutex. push() appends and wakes a
 * waiting consumer; take() and waitTake() remove the first packet, give its ownership to the
 * caller and mark it in flight until finished() is called. isDrained() therefore stays false while
 * that packet is still being handled, even with the deque empty.
 */
#include "PacketQueue.h"

#include "MediaSession.h"

namespace media {

void PacketQueue::push(AVPacket *packet)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.push_back(packet);
    }
    m_arrived.notify_all();
}

AVPacket *PacketQueue::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_packets.empty())
        return nullptr;
    AVPacket *packet = m_packets.front();
    m_packets.pop_front();
    m_inFlight = true;
    return packet;
}

AVPacket *PacketQueue::waitTake(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_arrived.wait_for(lock, wait, [this] { return !m_packets.empty(); }))
        return nullptr;
    AVPacket *packet = m_packets.front();
    m_packets.pop_front();
    m_inFlight = true;
    return packet;
}

size_t PacketQueue::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packets.size();
}

bool PacketQueue::isDrained() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packets.empty() && !m_inFlight;
}

void PacketQueue::finished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inFlight = false;
}

void PacketQueue::clear()
{
    // Swapped out under the lock and freed after it, so freeing does not hold up the other
    // threads. A packet in flight is not touched.
    std::deque<AVPacket *> packets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        packets.swap(m_packets);
    }
    for (AVPacket *packet : packets)
        freePacket(packet);
}

} // namespace media
