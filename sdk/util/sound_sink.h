// Stand-in for the sound output of the design's DirectShow filter graph: PCM samples written in
// chunks to the sound server. A write blocks while the output is full, so writes keep pace with
// playback. The Linux sink is libpulse-simple; without a sound server it does not open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct PcmFormat
{
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0; // 8 (unsigned) or 16 (signed, little-endian)

    std::uint32_t bytesPerFrame() const { return channels * (bitsPerSample / 8u); }
};

class SoundSink
{
public:
    virtual ~SoundSink() = default;
    // False when the output cannot be opened for the format (no sound server, say).
    virtual bool Open(const PcmFormat &format) = 0;
    // Queues the bytes, blocking while the output is full; false on failure.
    virtual bool Write(const char *data, std::size_t size) = 0;
    // Waits until what is queued has played.
    virtual void Drain() = 0;
    // Drops what is queued.
    virtual void Stop() = 0;
};

using SoundSinkFactory = std::function<std::unique_ptr<SoundSink>()>;

// A sink on the default PulseAudio server.
std::unique_ptr<SoundSink> CreatePulseSink();
