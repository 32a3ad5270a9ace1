/*
 * Plays one media file with sound and hands out its pictures at a steady pace. The run method
 * opens the input, prepares the frame, sets the clocks, starts the two decoding threads and then
 * reads packets in its own thread through demuxLoop; videoLoop and audioLoop take them from
 * separate queues. Shared flags steer the threads: m_stopped ends the decoding loops, while
 * m_paused and m_suspended hold them. The input and the audio stream are released only after these
 * threads have been waited for.
 */
#include "FfmpegWork.h"

#include "AudioWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
}

#include <spdlog/spdlog.h>

#include <QVector>

using namespace media;

namespace {

const LogOrigins kPlayerOrigins{"FfmpegWork::openVideo", "FfmpegWork::decodeVideoFrame",
                                "FfmpegWork::decodeAudioFrame"};
const AudioFormat kPlayerFormat{48000, 2, 16};
// One second of kPlayerFormat: 48000 frames of 4 bytes.
constexpr int kPlayerAudioBuffer = 192000;

} // namespace

FfmpegWork::FfmpegWork()
    : MediaPlayback(kPlayerOrigins)
{}

FfmpegWork::~FfmpegWork()
{
    // Flags, threads, input and audio go in the same order as in stopByManual. The frame buffer
    // comes last because videoLoop decodes into it.
    m_stopped = true;
    m_interrupt.abort = true;
    joinVideoThread();
    joinAudioThread();
    wait();
    joinVideoThread();
    joinAudioThread();
    {
        std::lock_guard<std::mutex> input(m_inputMutex);
        m_session.close();
    }
    releaseAudioOutput();
    av_freep(&m_rgbBuffer);
}

bool FfmpegWork::isPlaying() const
{
    return !m_paused && !m_stopped;
}

bool FfmpegWork::requestStop()
{
    m_interrupt.abort = true; // the owner deletes the player next
    // Nothing is waited for here, so the threads may still be running when this returns.
    return m_stopped.exchange(true);
}

void FfmpegWork::stopByManual()
{
    m_stopped = true;
    m_interrupt.abort = true;
    SPDLOG_INFO("ffmpeg: about to join video thread.");
    joinVideoThread();
    SPDLOG_INFO("ffmpeg: about to join audio thread.");
    joinAudioThread();
    SPDLOG_INFO("ffmpeg: about to join demux thread.");
    wait();
    joinVideoThread(); // started by a run that was opening meanwhile
    joinAudioThread();
    SPDLOG_INFO("ffmpeg: about to release resouce.");
    {
        std::lock_guard<std::mutex> input(m_inputMutex);
        m_session.close();
    }
    releaseAudioOutput();
    m_interrupt.abort = false; // the next start may open again
}

QImage FfmpegWork::lastFrame() const
{
    std::lock_guard<std::mutex> lock(m_lastFrameMutex);
    return m_lastFrame;
}

void FfmpegWork::acquireAudioOutput()
{
    AudioBackend &backend = AudioBackend::current();
    if (!backend.isFormatSupported(kPlayerFormat)) {
        SPDLOG_ERROR("default play params not support,sample rate {};channels {};av format {}",
                     kPlayerFormat.sampleRate, kPlayerFormat.channelCount, int(AV_SAMPLE_FMT_S16));
        // m_audioDevice stays null, so audioLoop returns at once and the pictures play without
        // sound.
        return;
    }
    m_audio = backend.createStream(kPlayerFormat, kPlayerAudioBuffer);
    m_audioDevice = m_audio->start();
    if (!m_audioDevice)
        m_audio.reset();
    else
        m_output = kPlayerFormat;
}

void FfmpegWork::releaseAudioOutput()
{
    if (m_audio)
        m_audio->stop();
    m_audio.reset();
    m_audioDevice = nullptr;
}

bool FfmpegWork::allocateFrame()
{
    if (!ensureFrames())
        return false;
    // Another run may open media of another size, so the buffer is made anew. 1920 x 1080 in RGB24
    // without row padding takes 1920 * 1080 * 3 = 6220800 bytes; a size of zero or below counts as
    // a failed allocation.
    av_freep(&m_rgbBuffer);
    const int size
        = av_image_get_buffer_size(AV_PIX_FMT_RGB24, m_session.width(), m_session.height(), 1);
    m_rgbBuffer = size > 0 ? static_cast<uint8_t *>(av_malloc(size_t(size))) : nullptr;
    if (!m_rgbBuffer) {
        spdlog::default_logger_raw()->log(
            spdlog::source_loc{__FILE__, __LINE__, "FfmpegWork::allocateFrame"}, spdlog::level::err,
            "[Ffmpeg] av_malloc error");
        return false;
    }
    // m_rgb merely points into m_rgbBuffer, so its planes are valid only until that buffer is
    // freed.
    av_image_fill_arrays(m_rgb->data, m_rgb->linesize, m_rgbBuffer, AV_PIX_FMT_RGB24,
                         m_session.width(), m_session.height(), 1);
    return true;
}

void FfmpegWork::run()
{
    // stopByManual gives the device back, so a later run has to acquire it again.
    if (!m_audioDevice)
        acquireAudioOutput();
    {
        std::lock_guard<std::mutex> input(m_inputMutex);
        // The frame needs the picture size of the opened media, hence this order. After a failure
        // or an abort no decoding thread is started and m_stopped keeps its value.
        if (!m_session.open(m_path) || !allocateFrame() || m_interrupt.abort)
            return;
        m_frameInterval = m_session.frameInterval();
    }
    if (m_stopped.exchange(false))
        emit sigPlayStatusChanged();
    SPDLOG_INFO("FfmpegWork run()");
    // The clocks start after opening, so the time spent on it does not make the first pictures
    // late.
    m_clockBase = m_clock->nowMs();
    m_lastPacketTime = 0;
    restartFrameClock();
    startDecodingThreads();
    demuxLoop();
}

void FfmpegWork::restartFrameClock()
{
    m_frameClockBase = m_clock->nowMs();
    m_frameCount = 0;
}

void FfmpegWork::rebaseClock()
{
    MediaPlayback::rebaseClock();
    // The frame clock has to move along with the packet clock. Otherwise the due times would lie
    // in the past after a gap and the pictures would follow each other without a wait.
    restartFrameClock();
}

// Gives up at the first failed read: the stopped flag ends both decoding loops, and the packets
// still queued are dropped.
bool FfmpegWork::readFailed()
{
    m_stopped = true;
    m_videoQueue.clear();
    m_audioQueue.clear();
    return false;
}

void FfmpegWork::rewound()
{
    // Drops the sound still buffered from before the rewind.
    if (m_audio)
        m_audio->reset();
    restartFrameClock();
}

void FfmpegWork::endPlayback()
{
    // The exchange lets the signal out only on the change to stopped, even if playback is ended
    // twice.
    if (!m_stopped.exchange(true))
        emit sigPlayStatusChanged();
}

void FfmpegWork::videoLoop()
{
    while (!m_stopped) {
        if (m_suspended) {
            idle();
            continue;
        }
        // Each packet taken from this queue is followed by finished(), whether it is decoded or
        // skipped. Only a skipped one is freed here; one given to decodePictures is not touched
        // again.
        AVPacket *packet = m_paused ? nullptr : m_videoQueue.take();
        if (!packet) {
            m_clock->sleepForMs(kIdleMs);
            continue;
        }
        if (packet->stream_index != m_session.videoStream()) {
            freePacket(packet);
            m_videoQueue.finished();
            continue;
        }
        const bool decoded
            = m_session.decodePictures(packet, m_picture, m_rgb, [this](const QImage &image) {
                  {
                      std::lock_guard<std::mutex> lock(m_lastFrameMutex);
                      // The deep copy is made before the wait and under a lock that is not held
                      // while sleeping, so lastFrame() does not block for a whole interval.
                      m_lastFrame = image.copy();
                  }
                  // With a base of 1000, an interval of 40 ms and 3 pictures already out, the next
                  // one is due at 1120.
                  m_clock->sleepUntilMs(m_frameClockBase + m_frameCount * frameIntervalMs());
                  ++m_frameCount;
                  emit sigDecodedVideoData(lastFrame());
              });
        m_videoQueue.finished();
        if (!decoded) {
            endPlayback();
            break;
        }
    }
    m_videoQueue.clear();
}

void FfmpegWork::audioLoop()
{
    if (!m_audioDevice)
        return;
    AudioWriter writer(m_audioDevice);
    try {
        while (!m_stopped) {
            if (m_paused || m_suspended) {
                idle();
                continue;
            }
            AVPacket *packet = m_audioQueue.take();
            if (!packet) {
                m_clock->sleepForMs(kIdleMs);
                continue;
            }
            // Packets are taken and freed while muted too, so that old sound does not pile up in
            // the queue.
            if (m_audioMuted || packet->stream_index != m_session.audioStream()
                || !m_session.hasAudioDecoder()) {
                freePacket(packet);
                continue;
            }
            QVector<QByteArray> blocks;
            if (!m_session.decodeAudio(packet, m_audioFrame, m_output,
                                       [&blocks](QByteArray block) { blocks.append(block); }))
                break;
            for (const QByteArray &block : blocks) {
                // Waits until the whole block fits, because a push-mode device accepts only as
                // much as it has room for. The stopped flag ends the wait.
                while (m_audio && m_audio->bytesFree() < block.size() && !m_stopped)
                    m_clock->sleepForMs(kIdleMs);
                writer.write(block);
            }
        }
    } catch (const std::exception &error) {
        // Only the sound ends here: m_stopped is left alone, so the pictures go on.
        SPDLOG_ERROR("[Ffmpeg] audio thread ended: {}", error.what());
    }
    m_session.releaseResampler();
    m_audioQueue.clear();
}
