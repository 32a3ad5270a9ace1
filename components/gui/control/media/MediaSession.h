// What the background-video engine and the stand-alone player share: one opened media (input,
// decoders, picture scaler, frame interval), packet reading with the rewind at the end, picture
// and audio decoding, the audio conversion to the output format and the volume. Internal to the
// media library; the FFmpeg types stay out of the public headers.
#pragma once

#include "AudioOutput.h"

#include <QByteArray>
#include <QImage>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace media {

// A frame interval in milliseconds from an average frame rate: 1000 / rate truncated; 16 when
// the rate is 0 or its denominator is 0.
int frameIntervalMs(int numerator, int denominator);
// A volume as stored: at most 1.0, never below 0; not-a-number is 0.
float clampVolume(float volume);
// Multiplies every signed 16-bit sample by the volume, truncating toward zero.
void applyVolume(QByteArray &samples, float volume);

// Cancels a blocking read or open: answers "stop" while `abort` is set or a thread waits for
// the input.
struct InputInterrupt
{
    std::atomic<bool> abort{false};
    std::atomic<int> waiters{0};
};

// Counts the calling thread as waiting for the input while it lives.
class InputWait
{
public:
    explicit InputWait(InputInterrupt &interrupt)
        : m_interrupt(interrupt)
    {
        ++m_interrupt.waiters;
    }
    ~InputWait() { --m_interrupt.waiters; }

private:
    InputInterrupt &m_interrupt;
};

void freePacket(AVPacket *packet);

// Locks `input` counted as a waiter, so that a blocking read holding it gives up.
std::unique_lock<std::mutex> lockInput(InputInterrupt &interrupt, std::mutex &input);

// The functions the log lines of one owner name as their origin.
struct LogOrigins
{
    const char *openVideo;
    const char *decodeVideoFrame;
    const char *decodeAudioFrame;
};

class MediaSession
{
public:
    MediaSession(const LogOrigins &origins, InputInterrupt &interrupt);
    ~MediaSession();
    MediaSession(const MediaSession &) = delete;
    MediaSession &operator=(const MediaSession &) = delete;

    // Closes any open input and opens `path`; false with the error logged.
    bool open(const std::string &path);
    void close();
    bool isOpen() const { return m_input != nullptr; }
    // Changes at every open: a packet read before a reopen belongs to no decoder of the new one.
    quint64 generation() const { return m_generation; }

    enum class Read { Packet, EndOfFile, Cancelled, Error };
    // Reads the next packet into `packet`; the read's code in `code`.
    Read read(AVPacket *packet, int *code);
    // Seeks back to the start; false with the code in `code`.
    bool rewind(int *code);
    // Both decoders drop what they hold before their next packet (on their own threads).
    void requestFlush();
    // The packet's presentation time (else its decoding time) in milliseconds.
    qint64 packetTimeMs(const AVPacket *packet) const;

    int videoStream() const { return m_videoStream; }
    int audioStream() const { return m_audioStream; }
    bool hasVideoDecoder() const { return m_video != nullptr; }
    bool hasAudioDecoder() const { return m_audio != nullptr; }
    int width() const;
    int height() const;
    int frameInterval() const { return m_frameInterval; }

    // Decodes a video packet (freed here) and scales every picture into `rgb` (RGB24 of the
    // video's size), handing each to `deliver` as an image over `rgb`. A negative decoding
    // result is logged and answered false.
    bool decodePictures(AVPacket *packet, AVFrame *picture, AVFrame *rgb,
                        const std::function<void(const QImage &)> &deliver);
    // Decodes an audio packet (freed here) and converts every frame to `output`, handing each
    // block of samples to `deliver`. A decoding or conversion failure is logged and answered
    // false.
    bool decodeAudio(AVPacket *packet, AVFrame *frame, const AudioFormat &output,
                     const std::function<void(QByteArray)> &deliver);
    void releaseResampler();

private:
    void log(const char *origin, const std::string &text) const;
    bool openDecoder(int stream, AVCodecContext **context);
    bool convertAudio(AVFrame *frame, const AudioFormat &output, QByteArray *block);

    const LogOrigins m_origins;
    InputInterrupt &m_interrupt;
    AVFormatContext *m_input = nullptr;
    AVCodecContext *m_video = nullptr;
    AVCodecContext *m_audio = nullptr;
    SwsContext *m_scaler = nullptr;
    SwrContext *m_resampler = nullptr;
    int m_videoStream = -1;
    int m_audioStream = -1;
    int m_frameInterval = 0;
    quint64 m_generation = 0;
    std::atomic<bool> m_flushVideo{false};
    std::atomic<bool> m_flushAudio{false};
    // The input format the resampler was made for: signed 16-bit stereo 48000 at first.
    int m_lastFormat;
    int m_lastChannels = 2;
    int m_lastRate = 48000;
};

} // namespace media
