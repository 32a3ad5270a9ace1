// An unbounded queue of FFmpeg packets between the demux thread and a decoding thread; the
// queue owns the packets it holds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

struct AVPacket;

namespace media {

class PacketQueue
{
public:
    ~PacketQueue() { clear(); }

    void push(AVPacket *packet);
    // The first packet, or null when the queue is empty.
    AVPacket *take();
    // The first packet, waiting at most `wait` for one; null when none came.
    AVPacket *waitTake(std::chrono::milliseconds wait);
    // The packets waiting.
    size_t size() const;
    // Empty, and the last packet taken has been handled (finished() was called after it).
    bool isDrained() const;
    // The consumer has handled the packet it took last.
    void finished();
    // Frees every packet.
    void clear();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<AVPacket *> m_packets;
    bool m_inFlight = false;
};

} // namespace media
