/*
 * Puts Qt Multimedia behind the stream and backend interfaces and works out buffer sizes. The
 * support check and the stream both translate their format through toQt, so what was checked is
 * what gets opened.
 */
#include "AudioOutput.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>

#include <algorithm>

namespace media {
namespace {

QAudioFormat toQt(const AudioFormat &format)
{
    QAudioFormat qt;
    qt.setSampleRate(format.sampleRate);
    qt.setChannelCount(format.channelCount);
    qt.setSampleSize(format.sampleSize);
    qt.setCodec(QStringLiteral("audio/pcm"));
    qt.setByteOrder(QAudioFormat::LittleEndian);
    qt.setSampleType(QAudioFormat::SignedInt);
    return qt;
}

class QtAudioStream : public AudioStream
{
public:
    QtAudioStream(const AudioFormat &format, int bufferSize)
        : m_output(QAudioDeviceInfo::defaultOutputDevice(), toQt(format))
    {
        // QAudioOutput takes a new buffer size only before start().
        m_output.setBufferSize(bufferSize);
    }

    // The returned device belongs to m_output and must not be used once this stream is destroyed.
    QIODevice *start() override { return m_output.start(); }
    qint64 bytesFree() const override { return m_output.bytesFree(); }
    int bufferSize() const override { return m_output.bufferSize(); }
    void reset() override { m_output.reset(); }
    void stop() override { m_output.stop(); }

private:
    QAudioOutput m_output;
};

class QtAudioBackend : public AudioBackend
{
public:
    bool isFormatSupported(const AudioFormat &format) const override
    {
        const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
        return !device.isNull() && device.isFormatSupported(toQt(format));
    }

    std::unique_ptr<AudioStream> createStream(const AudioFormat &format, int bufferSize) override
    {
        return std::make_unique<QtAudioStream>(format, bufferSize);
    }
};

std::unique_ptr<AudioBackend> &installedBackend()
{
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

} // namespace

AudioBackend &AudioBackend::current()
{
    static QtAudioBackend qt;
    const std::unique_ptr<AudioBackend> &replaced = installedBackend();
    // A reference to an installed backend ends with the next install(), which destroys that
    // backend; callers should fetch it anew.
    return replaced ? *replaced : static_cast<AudioBackend &>(qt);
}

void AudioBackend::install(std::unique_ptr<AudioBackend> backend)
{
    installedBackend() = std::move(backend);
}

int audioBufferBytes(const AudioFormat &format)
{
    // Adding 9 rounds the tenths up. 48000 Hz, stereo, 16 bits: 48000 * 4 * 3 / 10 = 57600,
    // rounded up to 15 * 4096 = 61440. With 24 bits it is 86400, then 90112, and the upper limit
    // makes it 65536.
    const qint64 bytes = (qint64(format.sampleRate) * format.bytesPerFrame() * 3 + 9) / 10;
    const qint64 rounded = (bytes + 4095) / 4096 * 4096;
    return int(std::clamp<qint64>(rounded, 4096, 65536));
}

} // namespace media
