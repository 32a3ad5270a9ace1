/*
 * Runs the playback engine whose frame buffer and audio stream are shared across the process.
 * allocateFrame opens the media, points the frame into the shared buffer and starts the thread if
 * needed; run then starts the decoding threads and reads packets. Pictures go to the sink if one
 * is set and otherwise out through a signal. The video, audio and input mutexes are taken in that
 * order wherever the session is opened or closed, so no decoder works on a session that is being
 * replaced.
 */
#include "FfmpegWorkImpl.h"

#include "AudioWriter.h"
#include "OpenGLContex.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
}

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <optional>

using namespace media;

namespace {

constexpr size_t kLeastFrameBuffer = 12441600; // RGB24 of 3840 x 1080
constexpr qint64 kMaxBackOffMs = 1000;
const LogOrigins kEngineOrigins{"FfmpegWorkImpl::openVideo", "FfmpegWorkImpl::decodeVideoFrame",
                                "FfmpegWorkImpl::decodeAudioFrame"};

// The frame buffer and the audio output that every engine of the process shares.
struct Shared
{
    std::mutex bufferMutex;
    uint8_t *buffer = nullptr;
    size_t bufferSize = 0;

    std::mutex audioMutex;
    std::unique_ptr<AudioStream> audio;
    QIODevice *audioDevice = nullptr;
    // Counts the engines that acquired the stream; the last one to release it stops it.
    int holders = 0;
};

Shared &shared()
{
    static Shared *state = new Shared; // never released while the process runs
    return *state;
}

// Tries the rate first, then the channels, then the sample size, so 48000 Hz stereo with 32 bits
// wins over 48000 Hz mono with 16. Without a match the engine plays no sound.
std::optional<AudioFormat> supportedFormat()
{
    const AudioBackend &backend = AudioBackend::current();
    for (const int rate : {48000, 44100, 22050}) {
        for (const int channels : {2, 1}) {
            for (const int bits : {16, 24, 32}) {
                const AudioFormat format{rate, channels, bits};
                if (backend.isFormatSupported(format))
                    return format;
            }
        }
    }
    return std::nullopt;
}

qint64 sharedBytesFree()
{
    Shared &state = shared();
    std::lock_guard<std::mutex> lock(state.audioMutex);
    // Without a shared output every block counts as fitting.
    return state.audio ? state.audio->bytesFree() : std::numeric_limits<qint64>::max();
}

} // namespace

FfmpegWorkImpl *FfmpegWorkImpl::instance()
{
    static FfmpegWorkImpl *engine = new FfmpegWorkImpl; // lives until the process ends
    return engine;
}

// Goes by the shared buffer alone: true as long as none is allocated, false once allocateFrame has
// made one.
bool FfmpegWorkImpl::isAlive()
{
    Shared &state = shared();
    std::lock_guard<std::mutex> lock(state.bufferMutex);
    return state.buffer == nullptr;
}

size_t FfmpegWorkImpl::frameBufferSize()
{
    Shared &state = shared();
    std::lock_guard<std::mutex> lock(state.bufferMutex);
    return state.bufferSize;
}

FfmpegWorkImpl::FfmpegWorkImpl()
    : MediaPlayback(kEngineOrigins)
{
    acquireAudioDevice();
}

FfmpegWorkImpl::~FfmpegWorkImpl()
{
    m_stopped = true;
    m_interrupt.abort = true;
    joinVideoThread();
    joinAudioThread();
    wait(500);
    {
        std::lock_guard<std::mutex> lock(m_inputMutex);
        m_session.close();
    }
    m_session.releaseResampler();
    m_videoQueue.clear();
    m_audioQueue.clear();
    releaseAudioDevice();
}

void FfmpegWorkImpl::acquireAudioDevice()
{
    const std::optional<AudioFormat> format = supportedFormat();
    if (!format) {
        SPDLOG_ERROR("default play params not support,sample rate {};channels {};av format {}",
                     m_output.sampleRate, m_output.channelCount, int(AV_SAMPLE_FMT_S16));
        return;
    }
    Shared &state = shared();
    {
        std::unique_lock<std::mutex> lock(state.audioMutex);
        // The first engine creates the stream and later ones join it. A failed start returns
        // before the holder is counted and leaves m_audioDevice null, which is how
        // releaseAudioDevice knows that there is nothing to give back.
        if (!state.audio) {
            state.audio = AudioBackend::current().createStream(*format, audioBufferBytes(*format));
            state.audioDevice = state.audio->start();
            if (!state.audioDevice) {
                state.audio.reset();
                lock.unlock();
                SPDLOG_ERROR("Failed to acquire shared audio device");
                return;
            }
        }
        ++state.holders;
        m_audioDevice = state.audioDevice;
    }
    m_writer = std::make_shared<AudioWriter>(m_audioDevice);
    m_output = AudioFormat{format->sampleRate, format->channelCount, 16};
}

void FfmpegWorkImpl::releaseAudioDevice()
{
    if (!m_audioDevice)
        return;
    Shared &state = shared();
    {
        std::lock_guard<std::mutex> lock(state.audioMutex);
        if (--state.holders == 0 && state.audio) {
            state.audio->stop();
            state.audio.reset();
            state.audioDevice = nullptr;
        }
    }
    m_writer->invalidate();
    m_audioDevice = nullptr;
}

void FfmpegWorkImpl::setFrameSink(OpenGLContex *sink)
{
    // Under the hand-over lock: once this returns, the old sink is called no more.
    std::lock_guard<std::mutex> handOver(m_handOverMutex);
    // Null is accepted: decodeVideoFrame then emits the pictures as a signal.
    m_sink = sink;
}

bool FfmpegWorkImpl::allocateFrame()
{
    {
        // Holding both decode mutexes keeps the decoding threads out while the session, the frame
        // and the queues change. closeInput takes the same locks in the same order; a different
        // order in one of them could deadlock.
        std::unique_lock<std::mutex> video(m_videoDecodeMutex);
        std::unique_lock<std::mutex> audio(m_audioDecodeMutex);
        std::unique_lock<std::mutex> input = lockInput(m_interrupt, m_inputMutex);
        if (!m_session.open(m_path))
            return false;
        if (!ensureFrames())
            return false;
        const int width = m_session.width();
        const int height = m_session.height();
        // 1920 x 1080 needs 6220800 bytes but gets the least size of 12441600; 3840 x 2160 needs
        // 24883200 and makes the buffer grow. It is not made smaller again.
        const size_t needed
            = std::max(size_t(av_image_get_buffer_size(AV_PIX_FMT_RGB24, width, height, 1)),
                       kLeastFrameBuffer);
        Shared &state = shared();
        {
            std::lock_guard<std::mutex> buffer(state.bufferMutex);
            if (state.bufferSize < needed) {
                av_free(state.buffer);
                // Set to 0 before allocating, so that after a failure the size matches the null
                // buffer and the next call tries again.
                state.bufferSize = 0;
                state.buffer = static_cast<uint8_t *>(av_malloc(needed));
                if (!state.buffer) {
                    SPDLOG_ERROR("[me] static av_malloc error");
                    return false;
                }
                state.bufferSize = needed;
            }
            // Done on each call, even when the buffer is kept, because the row lengths depend on
            // the width of the new media.
            av_image_fill_arrays(m_rgb->data, m_rgb->linesize, state.buffer, AV_PIX_FMT_RGB24,
                                 width, height, 1);
        }
        m_frameInterval = m_session.frameInterval();
        m_stopped = false;
        // A directly connected slot runs with the three mutexes held, so it must not call
        // closeInput or allocateFrame.
        emit sigPlayStatusChanged();
        // What is still queued was read from the previous media and must not reach the new
        // decoders.
        m_videoQueue.clear();
        m_audioQueue.clear();
    }
    m_paused = false;
    m_clockBase = m_clock->nowMs();
    m_lastPacketTime = 0;
    // A thread that is still running is kept; otherwise start() leads to run().
    if (!isRunning())
        start(QThread::InheritPriority);
    return true;
}

void FfmpegWorkImpl::setVolume(float volume)
{
    // decodeAudioFrame reads the volume once per packet, so a change is heard from the next
    // decoded packet on.
    m_volume = clampVolume(volume);
}

void FfmpegWorkImpl::closeInput()
{
    std::unique_lock<std::mutex> video(m_videoDecodeMutex);
    std::unique_lock<std::mutex> audio(m_audioDecodeMutex);
    std::unique_lock<std::mutex> input = lockInput(m_interrupt, m_inputMutex);
    m_session.close();
    m_videoQueue.clear();
    m_audioQueue.clear();
}

void FfmpegWorkImpl::run()
{
    SPDLOG_INFO("FfmpegWorkImpl run()");
    startDecodingThreads();
    demuxLoop();
}

bool FfmpegWorkImpl::readFailed()
{
    // Waits one frame interval, doubling while the failures go on, at most 1 s; tries forever.
    const int doublings = std::min(m_readFailures - 1, 10);
    // With an interval of 40 ms the waits are 40, 80, 160, 320 and 640 ms, and from the sixth
    // failure on 1000 instead of 1280. Limiting the doublings to 10 keeps the shift small;
    // m_readFailures has to be at least 1, as a negative shift is undefined.
    m_clock->sleepForMs(std::min(frameIntervalMs() << doublings, kMaxBackOffMs));
    return true;
}

void FfmpegWorkImpl::rewound()
{
    Shared &state = shared();
    std::lock_guard<std::mutex> lock(state.audioMutex);
    // An engine that did not acquire the stream leaves it alone. For the others the reset drops
    // buffered sound of the one stream they share.
    if (state.audio && m_audioDevice)
        state.audio->reset();
}

void FfmpegWorkImpl::videoLoop()
{
    while (!m_stopped) {
        if (m_paused || m_suspended) {
            idle();
            continue;
        }
        // waitTake gives up after kIdleMs and returns null, so the flags are looked at again even
        // when no packets come.
        if (AVPacket *packet = m_videoQueue.waitTake(std::chrono::milliseconds(kIdleMs))) {
            decodeVideoFrame(packet);
            m_videoQueue.finished();
        }
    }
    m_videoQueue.clear();
}

void FfmpegWorkImpl::decodeVideoFrame(AVPacket *packet)
{
    std::lock_guard<std::mutex> decode(m_videoDecodeMutex);
    if (!m_session.hasVideoDecoder() || !m_picture
        || packet->stream_index != m_session.videoStream()) {
        freePacket(packet);
        return;
    }
    // Held through the whole decoding, which is what makes setFrameSink wait for a picture being
    // handed over. For the same reason pushFrame must not call setFrameSink.
    std::lock_guard<std::mutex> handOver(m_handOverMutex);
    m_session.decodePictures(packet, m_picture, m_rgb, [this](const QImage &image) {
        // The sink gets the picture without a copy. An undecodable packet does not end playback
        // here, since the result of decodePictures is not used.
        if (OpenGLContex *sink = m_sink.load())
            sink->pushFrame(image);
        else if (!m_stopped)
            emit sigDecodedVideoData(image.copy()); // queued receivers outlive the buffer
    });
}

void FfmpegWorkImpl::audioLoop()
{
    if (!m_audioDevice)
        return;
    try {
        while (!m_stopped) {
            if (m_paused || m_suspended) {
                idle();
                continue;
            }
            AVPacket *packet = m_audioQueue.waitTake(std::chrono::milliseconds(kIdleMs));
            if (!packet)
                continue;
            if (m_audioMuted)
                freePacket(packet);
            else
                decodeAudioFrame(packet);
        }
    } catch (const std::exception &error) {
        SPDLOG_ERROR("[Ffmpeg] audio thread stopped: {}", error.what());
        // Unlike a muted or missing device, an exception ends the whole playback: the flag stops
        // the video loop as well.
        m_stopped = true;
    }
    {
        // The resampler is used under this mutex in decodeAudioFrame, so it is released under it
        // too.
        std::lock_guard<std::mutex> decode(m_audioDecodeMutex);
        m_session.releaseResampler();
    }
    m_audioQueue.clear();
}

void FfmpegWorkImpl::decodeAudioFrame(AVPacket *packet)
{
    std::unique_lock<std::mutex> decode(m_audioDecodeMutex);
    if (packet->stream_index != m_session.audioStream() || !m_audioDevice
        || !m_session.hasAudioDecoder()) {
        freePacket(packet);
        return;
    }
    // The blocks are collected first so that the decode mutex can be let go while waiting for room
    // in the device.
    QVector<QByteArray> blocks;
    m_session.decodeAudio(packet, m_audioFrame, m_output,
                          [&blocks](QByteArray block) { blocks.append(std::move(block)); });
    const float volume = m_volume;
    std::lock_guard<std::mutex> write(m_audioWriteMutex);
    for (QByteArray &block : blocks) {
        applyVolume(block, volume);
        // Without this, allocateFrame and closeInput would be held up for as long as the device is
        // full. The write mutex stays locked, which keeps the blocks of one packet together.
        decode.unlock();
        // The room is asked for anew each time under the shared audio mutex, which is free during
        // the sleep. Setting m_stopped ends the wait.
        while (sharedBytesFree() < qint64(block.size()) && !m_stopped)
            m_clock->sleepForMs(kIdleMs);
        decode.lock();
        m_writer->write(block);
    }
}
