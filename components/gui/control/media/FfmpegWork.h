// The stand-alone background-video player: one per owner, with its own threads, frame buffer
// and audio output. The owner starts it as a thread (it opens the media in `run`), pauses and
// resumes it, and ends it with stopByManual, after which it may set a new path and start again.
// Pictures are paced: picture n after the frame clock base is handed out at base + n x the frame
// interval, as a deep copy, through sigDecodedVideoData. A picture that cannot be decoded ends
// playback (sigPlayStatusChanged, isPlaying false).
#pragma once

#include "MediaPlayback.h"

#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>

class FfmpegWork : public media::MediaPlayback
{
    Q_OBJECT

public:
    FfmpegWork();
    ~FfmpegWork() override;

    // True while neither paused nor stopped.
    bool isPlaying() const;
    // Sets the stopped flag; answers whether it was set already.
    bool requestStop();
    // Stops the three threads, waiting for them, and releases the input and the audio device.
    void stopByManual();

protected:
    void run() override;
    void rebaseClock() override;
    bool readFailed() override;
    void rewound() override;
    void videoLoop() override;
    void audioLoop() override;

private:
    void acquireAudioOutput();
    void releaseAudioOutput();
    bool allocateFrame();
    void restartFrameClock();
    void endPlayback();
    QImage lastFrame() const;

    uint8_t *m_rgbBuffer = nullptr;
    std::atomic<qint64> m_frameClockBase{0};
    std::atomic<qint64> m_frameCount{0};
    mutable std::mutex m_lastFrameMutex;
    QImage m_lastFrame;
    std::unique_ptr<media::AudioStream> m_audio;
};
