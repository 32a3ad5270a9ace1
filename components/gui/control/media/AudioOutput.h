// The audio output the video players write to: the default output device of the system, in
// push mode. A narrow interface so that tests install a fake device (AudioOutput::setBackend,
// before the first player exists); the real one is Qt Multimedia's QAudioOutput.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QIODevice;

namespace media {

// A PCM format: codec "audio/pcm", little-endian, signed integer samples.
struct AudioFormat
{
    int sampleRate = 48000;
    int channelCount = 2;
    int sampleSize = 16; // bits

    int bytesPerFrame() const { return channelCount * sampleSize / 8; }
    bool operator==(const AudioFormat &other) const
    {
        return sampleRate == other.sampleRate && channelCount == other.channelCount
               && sampleSize == other.sampleSize;
    }
};

// One output stream of the default device.
class AudioStream
{
public:
    virtual ~AudioStream() = default;
    // Starts the stream; the device to write to, or null when there is no device.
    virtual QIODevice *start() = 0;
    virtual qint64 bytesFree() const = 0;
    virtual int bufferSize() const = 0;
    virtual void reset() = 0;
    virtual void stop() = 0;
};

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    // Whether the default output device plays the format.
    virtual bool isFormatSupported(const AudioFormat &format) const = 0;
    // A stream of the default device with the given buffer size in bytes.
    virtual std::unique_ptr<AudioStream> createStream(const AudioFormat &format, int bufferSize)
        = 0;

    // The backend in use: Qt Multimedia unless a test installed another.
    static AudioBackend &current();
    // Replaces the backend (tests, before the first player); null puts Qt Multimedia back.
    static void install(std::unique_ptr<AudioBackend> backend);
};

// The bytes of 300 ms of the format, rounded up to a multiple of 4096, within 4096 ... 65536.
int audioBufferBytes(const AudioFormat &format);

} // namespace media
