// The background-video engine: one per process, made by the first FfmpegWorkWrap and kept until
// the process ends. It opens a media path (a local file, or an http/https URL), reads packets on
// its own thread, decodes pictures and sound on two more, hands every picture (RGB24) to the
// frame sink or, without one, to sigDecodedVideoData, writes the sound to the audio output that
// all engines share, and rewinds at the end of the media. Public operations are for the GUI
// thread.
#pragma once

#include "MediaPlayback.h"

#include <atomic>
#include <memory>
#include <mutex>

class OpenGLContex;

namespace media {
class AudioWriter;
}

class FfmpegWorkImpl : public media::MediaPlayback
{
    Q_OBJECT

public:
    // The process's engine, made on first use.
    static FfmpegWorkImpl *instance();
    // True while the shared frame buffer has not been allocated: sinks drop every frame then.
    static bool isAlive();
    // The shared frame buffer's size in bytes; 0 before the first open.
    static size_t frameBufferSize();

    ~FfmpegWorkImpl() override;

    // The sink that receives the pictures; null hands them to sigDecodedVideoData. After the
    // call the previous sink is no longer called.
    void setFrameSink(OpenGLContex *sink);
    // Opens the media path and starts playing; false when it cannot be opened.
    bool allocateFrame();
    // At most 1.0 and at least 0 (not-a-number is 0).
    void setVolume(float volume);
    float volume() const { return m_volume.load(); }
    // Closes the input; the threads keep running and idle.
    void closeInput();
    bool hasAudioDevice() const { return m_audioDevice != nullptr; }

protected:
    void run() override;
    bool readFailed() override;
    void rewound() override;
    void videoLoop() override;
    void audioLoop() override;

private:
    FfmpegWorkImpl();

    void acquireAudioDevice();
    void releaseAudioDevice();
    void decodeVideoFrame(AVPacket *packet);
    void decodeAudioFrame(AVPacket *packet);

    std::atomic<OpenGLContex *> m_sink{nullptr};
    std::shared_ptr<media::AudioWriter> m_writer;
    std::atomic<float> m_volume{1.0f};
    std::mutex m_handOverMutex;
    std::mutex m_audioDecodeMutex;
    std::mutex m_videoDecodeMutex;
    std::mutex m_audioWriteMutex;
};
