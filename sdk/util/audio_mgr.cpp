#include "audio_mgr.h"

#include "file_util.h"
#include "task.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::int32_t kSilent = -10000;
constexpr std::uint32_t kChunkMilliseconds = 50;

std::uint32_t readLE(const std::string &bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The format and the samples of a RIFF PCM WAV of 8 or 16 bits; false for anything else.
bool decodeWav(const std::string &file, PcmFormat &format, std::string &samples)
{
    if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0)
        return false;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::string id = file.substr(at, 4);
        const std::size_t size = readLE(file, at + 4, 4);
        const std::size_t body = at + 8;
        if (size > file.size() - body)
            return false;
        if (id == "fmt " && size >= 16) {
            format.channels = static_cast<std::uint16_t>(readLE(file, body + 2, 2));
            format.sampleRate = readLE(file, body + 4, 4);
            format.bitsPerSample = static_cast<std::uint16_t>(readLE(file, body + 14, 2));
            haveFormat = readLE(file, body, 2) == 1 && format.channels >= 1
                         && format.channels <= 8 && format.sampleRate >= 1000
                         && format.sampleRate <= 384000
                         && (format.bitsPerSample == 8 || format.bitsPerSample == 16);
        } else if (id == "data") {
            if (!haveFormat)
                return false;
            samples = file.substr(body, size - size % format.bytesPerFrame());
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

void scale(std::string &samples, const PcmFormat &format, double factor)
{
    if (format.bitsPerSample == 8) {
        for (char &c : samples) {
            const double value = (static_cast<unsigned char>(c) - 128) * factor;
            c = static_cast<char>(std::clamp(std::lround(value), -128L, 127L) + 128);
        }
        return;
    }
    for (std::size_t at = 0; at + 1 < samples.size(); at += 2) {
        std::int16_t sample;
        std::memcpy(&sample, &samples[at], 2);
        sample = static_cast<std::int16_t>(std::clamp(std::lround(sample * factor), -32768L, 32767L));
        std::memcpy(&samples[at], &sample, 2);
    }
}

} // namespace

std::shared_ptr<AudioMgrImpl> AudioMgrImpl::Create(SoundSinkFactory sinks)
{
    return std::shared_ptr<AudioMgrImpl>(new AudioMgrImpl(std::move(sinks)));
}

AudioMgrImpl::AudioMgrImpl(SoundSinkFactory sinks)
    : m_sinks(std::move(sinks))
{}

AudioMgrImpl::~AudioMgrImpl()
{
    m_worker.Stop();
}

bool AudioMgrImpl::Start()
{
    return m_worker.Start();
}

void AudioMgrImpl::PlayFile(const std::u16string &path)
{
    m_interrupt = true;
    m_worker.PostTask(qbase::NewRunnableFunction([this, path] { Play(path); }));
}

void AudioMgrImpl::SetVolume(double volume)
{
    m_worker.PostTask(qbase::NewRunnableFunction([this, volume] { ApplyVolume(volume); }));
}

void AudioMgrImpl::ApplyVolume(double volume)
{
    const double clamped = std::clamp(volume, 0.0, 1.0);
    m_volume = clamped <= 0.0
                   ? kSilent
                   : std::max(kSilent, static_cast<std::int32_t>(std::log10(clamped) * 4000));
}

void AudioMgrImpl::Play(const std::u16string &path)
{
    if (m_volume < kSilent + 1)
        return;
    m_interrupt = false;
    std::string file;
    PcmFormat format;
    std::string samples;
    if (!qbase::ReadFileToString(path, file) || !decodeWav(file, format, samples))
        return;
    std::unique_ptr<SoundSink> sink = m_sinks ? m_sinks() : nullptr;
    if (!sink || !sink->Open(format))
        return;
    if (m_volume != 0)
        scale(samples, format, std::pow(10.0, m_volume / 2000.0));

    const std::size_t chunk = std::max<std::size_t>(
        format.bytesPerFrame(),
        format.sampleRate * kChunkMilliseconds / 1000 * format.bytesPerFrame());
    std::size_t played = 0;
    for (int wait = 0; wait < kMaxChunks && played < samples.size() && !m_interrupt; ++wait) {
        const std::size_t size = std::min(chunk, samples.size() - played);
        if (!sink->Write(samples.data() + played, size))
            break;
        played += size;
    }
    if (played == samples.size())
        sink->Drain();
    else
        sink->Stop();
}

AudioMgr::AudioMgr(std::shared_ptr<AudioMgrImpl> impl)
    : m_impl(std::move(impl))
{}

AudioMgr &AudioMgr::GetInstance()
{
    static AudioMgr instance(AudioMgrImpl::Create());
    return instance;
}

bool AudioMgr::Start()
{
    return m_impl && m_impl->Start();
}

void AudioMgr::SetSoundPath(const std::u16string &folder)
{
    std::lock_guard<std::mutex> lock(m_folderLock);
    m_folder = folder;
}

void AudioMgr::PlaySoundFile(const std::u16string &path)
{
    if (m_impl)
        m_impl->PlayFile(path);
}

void AudioMgr::SetVolume(double volume)
{
    if (m_impl)
        m_impl->SetVolume(volume);
}

std::u16string AudioMgr::SoundPath()
{
    std::lock_guard<std::mutex> lock(m_folderLock);
    return m_folder;
}

void AudioMgr::PlayClickSound()
{
    PlaySoundFile(SoundPath() + u"UI_Click.wav");
}

void AudioMgr::PlayAlertSound()
{
    PlaySoundFile(SoundPath() + u"UI_Alert.wav");
}

AudioClickNotifier &AudioClickNotifier::Instance()
{
    static AudioClickNotifier instance;
    return instance;
}

void AudioClickNotifier::Notify(const std::string &type, bool senderIsButton)
{
    if (type == "click" && senderIsButton)
        m_audio.PlayClickSound();
}

void NoticeWindowNotify(AudioMgr &audio, const std::string &type, bool)
{
    if (type == "windowinit")
        audio.PlayAlertSound();
}
