/*
 * Paces one reading loop against a clock and fills two packet queues for two further threads.
 * demuxLoop uses the session only under m_inputMutex and lets go of it for its sleeps, so that
 * another thread can open or close the input in between; the generation taken with a packet then
 * shows whether it still belongs. Pausing and suspending set flags that the loop polls, and
 * leaving either state moves the clock base so that playback goes on from the last packet read.
 */
#include "MediaPlayback.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <spdlog/spdlog.h>

#include <algorithm>

namespace media {

MediaPlayback::MediaPlayback(const LogOrigins &origins)
    : m_session(origins, m_interrupt)
    , m_clock(PlayerClock::current())
{}

// Both threads must have been joined before this runs: they call the derived class's loops, and
// destroying a joinable std::thread terminates the process.
MediaPlayback::~MediaPlayback()
{
    av_frame_free(&m_picture);
    av_frame_free(&m_rgb);
    av_frame_free(&m_audioFrame);
}

void MediaPlayback::setUrl(const std::string &path)
{
    m_path = path;
}

void MediaPlayback::pause()
{
    if (m_paused.exchange(true))
        return;
    emit sigPlayStatusChanged();
}

void MediaPlayback::resume()
{
    if (!m_paused.exchange(false))
        return;
    rebaseClock();
    emit sigPlayStatusChanged();
}

void MediaPlayback::setSuspended(bool suspended)
{
    if (m_suspended.exchange(suspended) == suspended)
        return;
    if (!suspended)
        rebaseClock();
}

void MediaPlayback::setAudioMuted(bool muted)
{
    m_audioMuted = muted;
}

void MediaPlayback::rebaseClock()
{
    // With the clock at 50000 and the last packet at 12000 the base becomes 38000, so a packet at
    // 12040 is due at 50040.
    m_clockBase = m_clock->nowMs() - m_lastPacketTime;
}

bool MediaPlayback::ensureFrames()
{
    if (!m_picture)
        m_picture = av_frame_alloc();
    if (!m_rgb)
        m_rgb = av_frame_alloc();
    if (!m_audioFrame)
        m_audioFrame = av_frame_alloc();
    return m_picture && m_rgb && m_audioFrame;
}

void MediaPlayback::startDecodingThreads()
{
    if (!m_videoRunning) {
        // A thread whose loop has ended is still joinable, and assigning over a joinable
        // std::thread would terminate the process.
        if (m_videoThread.joinable())
            m_videoThread.join();
        // Set before the thread starts, so that demuxLoop cannot find both flags false and stop.
        m_videoRunning = true;
        m_videoThread = std::thread([this] {
            videoLoop();
            m_videoRunning = false;
        });
    }
    if (!m_audioRunning) {
        if (m_audioThread.joinable())
            m_audioThread.join();
        m_audioRunning = true;
        m_audioThread = std::thread([this] {
            audioLoop();
            m_audioRunning = false;
        });
    }
}

void MediaPlayback::joinVideoThread()
{
    if (m_videoThread.joinable())
        m_videoThread.join();
}

void MediaPlayback::joinAudioThread()
{
    if (m_audioThread.joinable())
        m_audioThread.join();
}

qint64 MediaPlayback::frameIntervalMs() const
{
    return std::max(1, m_frameInterval.load());
}

void MediaPlayback::idle()
{
    m_clock->sleepForMs(m_paused ? kIdleMs : frameIntervalMs());
}

void MediaPlayback::demuxLoop()
{
    while (!m_stopped) {
        if (!m_videoRunning && !m_audioRunning) {
            m_stopped = true;
            break;
        }
        if (m_paused || m_suspended) {
            idle();
            continue;
        }
        std::unique_lock<std::mutex> input(m_inputMutex);
        if (!m_session.isOpen()) {
            input.unlock();
            m_clock->sleepForMs(kIdleMs);
            continue;
        }
        AVPacket *packet = av_packet_alloc();
        int code = 0;
        const MediaSession::Read read = m_session.read(packet, &code);
        if (read != MediaSession::Read::Packet) {
            freePacket(packet);
            if (read == MediaSession::Read::Cancelled) {
                // Without an abort the read was cancelled for a waiting thread; the next turn
                // releases the lock and lets that thread in.
                if (m_interrupt.abort)
                    m_stopped = true; // the owner is stopping the player
                continue;
            }
            if (read == MediaSession::Read::EndOfFile && m_session.rewind(&code)) {
                // Lets the pictures read before the end be taken from the queue before it is
                // cleared, without holding up other users of the input.
                input.unlock();
                while (!m_videoQueue.isDrained() && !m_stopped)
                    m_clock->sleepForMs(frameIntervalMs());
                input.lock();
                m_videoQueue.clear();
                m_audioQueue.clear();
                m_session.requestFlush();
                m_clockBase = m_clock->nowMs();
                m_readFailures = 0;
                rewound();
                continue;
            }
            SPDLOG_ERROR("[Ffmpeg] av_seek_frame error, code:{}", code);
            ++m_readFailures;
            input.unlock();
            if (!readFailed())
                break;
            continue;
        }
        m_readFailures = 0;
        const qint64 time = m_session.packetTimeMs(packet);
        const quint64 generation = m_session.generation();
        m_lastPacketTime = time;
        input.unlock();
        // With base 10000 and clock 13900, a packet at 5000 is 1100 ms ahead and waits; at clock
        // 14000 it is 1000 ms ahead and passes.
        while (m_clockBase + time - m_clock->nowMs() >= 1001 && !m_stopped)
            m_clock->sleepForMs(frameIntervalMs());
        input.lock();
        if (m_stopped) {
            freePacket(packet);
            break;
        }
        if (generation != m_session.generation()) {
            freePacket(packet); // read from an input closed meanwhile
            continue;
        }
        // After a close without a reopen the generation is unchanged but both stream numbers are
        // -1, so the packet matches neither and is freed.
        if (packet->stream_index == m_session.videoStream() && m_videoRunning)
            m_videoQueue.push(packet);
        else if (packet->stream_index == m_session.audioStream() && m_audioRunning)
            m_audioQueue.push(packet);
        else
            freePacket(packet);
    }
}

} // namespace media
