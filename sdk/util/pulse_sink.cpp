// The sound sink over libpulse-simple.
#include "sound_sink.h"

#include <pulse/simple.h>

namespace {

// About 100 ms of output are queued ahead, so a stop takes effect quickly.
constexpr std::uint32_t kQueuedMilliseconds = 100;

class PulseSink : public SoundSink
{
public:
    ~PulseSink() override
    {
        if (m_stream)
            pa_simple_free(m_stream);
    }

    bool Open(const PcmFormat &format) override
    {
        pa_sample_spec spec;
        spec.format = format.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
        spec.rate = format.sampleRate;
        spec.channels = static_cast<std::uint8_t>(format.channels);
        pa_buffer_attr buffer;
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        buffer.tlength = format.sampleRate * format.bytesPerFrame() * kQueuedMilliseconds / 1000;
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = static_cast<std::uint32_t>(-1);
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        m_stream = pa_simple_new(nullptr, "tolv", PA_STREAM_PLAYBACK, nullptr, "UI sound", &spec,
                                 nullptr, &buffer, nullptr);
        return m_stream != nullptr;
    }

    bool Write(const char *data, std::size_t size) override
    {
        return m_stream && pa_simple_write(m_stream, data, size, nullptr) == 0;
    }

    void Drain() override
    {
        if (m_stream)
            pa_simple_drain(m_stream, nullptr);
    }

    void Stop() override
    {
        if (m_stream)
            pa_simple_flush(m_stream, nullptr);
    }

private:
    pa_simple *m_stream = nullptr;
};

} // namespace

std::unique_ptr<SoundSink> CreatePulseSink()
{
    return std::make_unique<PulseSink>();
}
