// Sounds through a recording sink: decoding, volume, the 99-chunk limit, cutting off, the
// notifiers, and a machine without a sound server.
#include "LogPipe.h"
#include "audio_mgr.h"
#include "text_convert.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>

namespace {

// What one sink was given.
struct SinkRecord
{
    PcmFormat format;
    std::vector<std::string> chunks;
    bool drained = false;
    bool stopped = false;
};

// Records every sink it makes; a gate can hold the writes of one sink until the test opens it.
class SinkRecorder
{
public:
    SoundSinkFactory factory()
    {
        return [this] { return std::unique_ptr<SoundSink>(new Sink(*this)); };
    }

    // The first write of sink `index` waits until openGate().
    void holdSink(std::size_t index) { m_held = index; }
    void waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_holding; });
    }
    void openGate()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gateOpen = true;
        m_changed.notify_all();
    }
    // Waits until `count` sinks have ended (drained or stopped).
    void waitUntilEnded(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] {
            return static_cast<std::size_t>(
                       std::count_if(m_sinks.begin(), m_sinks.end(),
                                     [](const SinkRecord &s) { return s.drained || s.stopped; }))
                   >= count;
        });
    }
    std::vector<SinkRecord> sinks() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sinks;
    }

private:
    class Sink : public SoundSink
    {
    public:
        explicit Sink(SinkRecorder &recorder)
            : m_recorder(recorder)
        {}
        bool Open(const PcmFormat &format) override
        {
            std::lock_guard<std::mutex> lock(m_recorder.m_mutex);
            m_index = m_recorder.m_sinks.size();
            m_recorder.m_sinks.push_back({format, {}, false, false});
            return true;
        }
        bool Write(const char *data, std::size_t size) override
        {
            std::unique_lock<std::mutex> lock(m_recorder.m_mutex);
            m_recorder.m_sinks[m_index].chunks.emplace_back(data, size);
            if (m_index == m_recorder.m_held && !m_recorder.m_gateOpen) {
                m_recorder.m_holding = true;
                m_recorder.m_changed.notify_all();
                m_recorder.m_changed.wait(lock, [this] { return m_recorder.m_gateOpen; });
            }
            return true;
        }
        void Drain() override { mark(&SinkRecord::drained); }
        void Stop() override { mark(&SinkRecord::stopped); }

    private:
        void mark(bool SinkRecord::*flag)
        {
            std::lock_guard<std::mutex> lock(m_recorder.m_mutex);
            m_recorder.m_sinks[m_index].*flag = true;
            m_recorder.m_changed.notify_all();
        }
        SinkRecorder &m_recorder;
        std::size_t m_index = 0;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SinkRecord> m_sinks;
    std::size_t m_held = SIZE_MAX;
    bool m_holding = false;
    bool m_gateOpen = false;
};

void put(std::string &out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A mono 16-bit WAV at 8000 Hz (400 samples a 50-ms chunk) of `samples` samples of `value`,
// with an extra chunk before "fmt ".
std::string wav(std::size_t samples, std::int16_t value = 10000)
{
    std::string data;
    for (std::size_t i = 0; i < samples; ++i)
        put(data, static_cast<std::uint16_t>(value), 2);
    std::string body = "WAVE";
    body += "LIST";
    put(body, 3, 4);
    body += std::string("abc") + '\0';
    body += "fmt ";
    put(body, 16, 4);
    put(body, 1, 2);     // PCM
    put(body, 1, 2);     // mono
    put(body, 8000, 4);  // rate
    put(body, 16000, 4); // bytes a second
    put(body, 2, 2);     // block
    put(body, 16, 2);    // bits
    body += "data";
    put(body, static_cast<std::uint32_t>(data.size()), 4);
    body += data;
    std::string file = "RIFF";
    put(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

std::int16_t firstSample(const SinkRecord &sink)
{
    std::int16_t sample = 0;
    std::memcpy(&sample, sink.chunks.at(0).data(), 2);
    return sample;
}

class AudioMgrTest : public SandboxTest
{
protected:
    std::u16string sound(const QString &name, const std::string &bytes)
    {
        return writeFile(name, QByteArray::fromStdString(bytes)).toStdU16String();
    }
    // Plays through a started manager that is stopped (its queue done) before returning.
    template<typename Steps>
    void withManager(Steps steps)
    {
        auto impl = AudioMgrImpl::Create(recorder.factory());
        ASSERT_TRUE(impl->Start());
        steps(*impl);
    }

    SinkRecorder recorder;
};

TEST_F(AudioMgrTest, WavDecodesAndPlaysInFiftyMillisecondChunks)
{
    const std::u16string path = sound("a.wav", wav(1000));
    withManager([&](AudioMgrImpl &audio) { audio.PlayFile(path); });
    const auto sinks = recorder.sinks();
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(sinks[0].format.sampleRate, 8000u);
    EXPECT_EQ(sinks[0].format.channels, 1u);
    EXPECT_EQ(sinks[0].format.bitsPerSample, 16u);
    ASSERT_EQ(sinks[0].chunks.size(), 3u);
    EXPECT_EQ(sinks[0].chunks[0].size(), 800u);
    EXPECT_EQ(sinks[0].chunks[2].size(), 400u);
    EXPECT_EQ(firstSample(sinks[0]), 10000) << "full volume leaves samples alone";
    EXPECT_TRUE(sinks[0].drained);
    EXPECT_FALSE(sinks[0].stopped);
}

TEST_F(AudioMgrTest, FilesThatAreNotPcmWavPlayNothing)
{
    std::string floatWav = wav(10);
    floatWav[32] = 3; // the format tag of "fmt ", after the 12-byte LIST chunk: IEEE float
    const std::u16string paths[] = {sound("text.wav", "not a sound"),
                                    sound("cut.wav", wav(100).substr(0, 60)),
                                    sound("float.wav", floatWav), u"/nonexistent/UI_Click.wav"};
    withManager([&](AudioMgrImpl &audio) {
        for (const std::u16string &path : paths)
            audio.PlayFile(path);
    });
    EXPECT_TRUE(recorder.sinks().empty());
}

TEST_F(AudioMgrTest, VolumeMapsToHundredthsOfADecibel)
{
    struct Case
    {
        double volume;
        std::int16_t sample; // 10000 scaled by 10^(trunc(log10(volume) * 4000) / 2000)
    };
    const Case cases[] = {{1.0, 10000}, {0.5, 2500}, {0.1, 100}, {0.01, 1}, {7.0, 10000}};
    const std::u16string path = sound("a.wav", wav(10));
    withManager([&](AudioMgrImpl &audio) {
        for (const Case &c : cases) {
            audio.SetVolume(c.volume);
            audio.PlayFile(path);
        }
        audio.SetVolume(0.0);
        audio.PlayFile(path);
        audio.SetVolume(-1.0);
        audio.PlayFile(path);
    });
    const auto sinks = recorder.sinks();
    ASSERT_EQ(sinks.size(), std::size(cases)) << "silent volumes load nothing";
    for (std::size_t i = 0; i < sinks.size(); ++i) {
        SCOPED_TRACE(cases[i].volume);
        EXPECT_EQ(firstSample(sinks[i]), cases[i].sample);
    }
}

TEST_F(AudioMgrTest, LongSoundIsReleasedAfterNinetyNineChunks)
{
    const std::u16string path = sound("long.wav", wav(400 * 150));
    withManager([&](AudioMgrImpl &audio) { audio.PlayFile(path); });
    const auto sinks = recorder.sinks();
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(sinks[0].chunks.size(), static_cast<std::size_t>(AudioMgrImpl::kMaxChunks));
    EXPECT_TRUE(sinks[0].stopped);
    EXPECT_FALSE(sinks[0].drained);
}

TEST_F(AudioMgrTest, NewerSoundCutsOffThePlayingOne)
{
    const std::u16string first = sound("first.wav", wav(4000));
    const std::u16string second = sound("second.wav", wav(1200));
    recorder.holdSink(0);
    withManager([&](AudioMgrImpl &audio) {
        audio.PlayFile(first);
        recorder.waitUntilHeld();
        audio.PlayFile(second);
        recorder.openGate();
    });
    const auto sinks = recorder.sinks();
    ASSERT_EQ(sinks.size(), 2u);
    EXPECT_EQ(sinks[0].chunks.size(), 1u) << "no chunk after the interruption";
    EXPECT_TRUE(sinks[0].stopped);
    EXPECT_EQ(sinks[1].chunks.size(), 3u);
    EXPECT_TRUE(sinks[1].drained);
}

TEST_F(AudioMgrTest, NothingPlaysBeforeStart)
{
    const std::u16string path = sound("a.wav", wav(10));
    {
        auto impl = AudioMgrImpl::Create(recorder.factory());
        impl->PlayFile(path);
        impl->SetVolume(0.5);
    }
    EXPECT_TRUE(recorder.sinks().empty());
}

TEST_F(AudioMgrTest, NotifiersPlayClickAndAlertFromTheSoundFolder)
{
    const std::string folder = path("sounds/").toStdString();
    sound("sounds/UI_Click.wav", wav(10, 111));
    sound("sounds/UI_Alert.wav", wav(10, 222));
    // An empty folder renders the bare name, which the working folder holds.
    std::ofstream("UI_Click.wav", std::ios::binary) << wav(10, 333);
    {
        AudioMgr audio(AudioMgrImpl::Create(recorder.factory()));
        ASSERT_TRUE(audio.Start());
        EXPECT_FALSE(audio.Start()) << "the worker runs already";
        AudioClickNotifier notifier(audio);
        notifier.Notify("click", false);
        notifier.Notify("windowinit", true);
        notifier.Notify("click", true);
        // Each sound ends before the next is queued, which would cut it off.
        recorder.waitUntilEnded(1);
        audio.SetSoundPath(Utf8ToWString(folder));
        notifier.Notify("click", true);
        recorder.waitUntilEnded(2);
        NoticeWindowNotify(audio, "click", true);
        NoticeWindowNotify(audio, "windowinit", false);
    }
    const auto sinks = recorder.sinks();
    ASSERT_EQ(sinks.size(), 3u);
    EXPECT_EQ(firstSample(sinks[0]), 333);
    EXPECT_EQ(firstSample(sinks[1]), 111);
    EXPECT_EQ(firstSample(sinks[2]), 222);
}

TEST_F(AudioMgrTest, WithoutASoundServerNothingPlaysAndNothingIsLogged)
{
    // The isolated home has no sound server (an empty runtime folder, no autospawned daemon).
    ::setenv("PULSE_SERVER", ("unix:" + path("no-server").toStdString()).c_str(), 1);
    const std::unique_ptr<SoundSink> sink = CreatePulseSink();
    PcmFormat format;
    format.sampleRate = 8000;
    format.channels = 1;
    format.bitsPerSample = 16;
    EXPECT_FALSE(sink->Open(format));

    LogPipe log(16);
    const std::u16string wavPath = sound("a.wav", wav(10));
    {
        auto impl = AudioMgrImpl::Create();
        ASSERT_TRUE(impl->Start());
        impl->PlayFile(wavPath);
    }
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
