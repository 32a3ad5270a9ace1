// What the background-video engine and the stand-alone player share: the media path, the opened
// media, the packet queues, the four flags and the two clock values, and the demux loop that
// reads packets at most about one second ahead of the clock and rewinds at the end. The players
// add their decoding threads and their answers to a failed read and to a rewind.
#pragma once

#include "AudioOutput.h"
#include "MediaSession.h"
#include "PacketQueue.h"
#include "PlayerClock.h"

#include <QImage>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace media {

class MediaPlayback : public QThread
{
    Q_OBJECT

public:
    ~MediaPlayback() override;

    // One implementation for the engine and the player.
    void setUrl(const std::string &path);
    void pause();
    void resume();
    void setSuspended(bool suspended);
    void setAudioMuted(bool muted);
    bool paused() const { return m_paused; }
    bool suspended() const { return m_suspended; }

    AudioFormat outputFormat() const { return m_output; }
    // The video packets read ahead and not yet taken by the video thread.
    size_t queuedVideoPackets() const { return m_videoQueue.size(); }

signals:
    void sigPlayStatusChanged();
    void sigDecodedVideoData(QImage image);

protected:
    explicit MediaPlayback(const LogOrigins &origins);

    // Re-bases the clocks so that the last packet read is due now.
    virtual void rebaseClock();
    // After a failed read or rewind (logged already): false ends the demux loop.
    virtual bool readFailed() = 0;
    // After a successful rewind, with the queues emptied.
    virtual void rewound() = 0;
    virtual void videoLoop() = 0;
    virtual void audioLoop() = 0;

    // Starts the video and audio threads unless they are running (joining ended ones).
    void startDecodingThreads();
    void joinVideoThread();
    void joinAudioThread();
    void demuxLoop();
    // Sleeps one turn of a paused (10 ms) or suspended (one frame interval) thread.
    void idle();
    qint64 frameIntervalMs() const;
    bool ensureFrames();

    std::string m_path;
    InputInterrupt m_interrupt;
    MediaSession m_session;
    PacketQueue m_videoQueue;
    PacketQueue m_audioQueue;
    AVFrame *m_picture = nullptr;
    AVFrame *m_rgb = nullptr;
    AVFrame *m_audioFrame = nullptr;
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_stopped{true};
    std::atomic<bool> m_audioMuted{false};
    std::atomic<bool> m_suspended{false};
    std::atomic<bool> m_videoRunning{false};
    std::atomic<bool> m_audioRunning{false};
    std::atomic<qint64> m_lastPacketTime{0};
    std::atomic<qint64> m_clockBase{0};
    std::atomic<int> m_frameInterval{0};
    int m_readFailures = 0; // failed reads or rewinds in a row (demux thread)
    AudioFormat m_output;
    QIODevice *m_audioDevice = nullptr;
    std::shared_ptr<PlayerClock> m_clock;
    std::mutex m_inputMutex;

private:
    std::thread m_videoThread;
    std::thread m_audioThread;
};

constexpr qint64 kIdleMs = 10;

} // namespace media
