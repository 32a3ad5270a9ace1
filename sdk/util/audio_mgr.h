// Short sound feedback of the library's windows: a click when a button is clicked, an alert when
// a notice window opens. One sound plays at a time on the worker "AudioMgrImplWorker"; a newer
// sound cuts off the one playing. Without a sound server nothing plays and nothing is logged.
#pragma once

#include "framework_thread.h"
#include "sound_sink.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class AudioMgrImpl
{
public:
    // The object with its worker, not yet started; each sound gets a sink from `sinks`.
    static std::shared_ptr<AudioMgrImpl> Create(SoundSinkFactory sinks = CreatePulseSink);
    // Stops the worker after the queued tasks.
    ~AudioMgrImpl();
    AudioMgrImpl(const AudioMgrImpl &) = delete;
    AudioMgrImpl &operator=(const AudioMgrImpl &) = delete;

    bool Start();
    // Cuts off the sound playing and queues the file (a RIFF PCM WAV of 8 or 16 bits); nothing
    // is queued while the worker does not run.
    void PlayFile(const std::u16string &path);
    // Volume from 0 (silent) to 1 (full), for the sounds queued after it.
    void SetVolume(double volume);

    // At most this many chunks of 50 ms play of one sound (about 5 s).
    static constexpr int kMaxChunks = 99;

private:
    explicit AudioMgrImpl(SoundSinkFactory sinks);
    void Play(const std::u16string &path);
    void ApplyVolume(double volume);

    const SoundSinkFactory m_sinks;
    std::atomic<bool> m_interrupt{false};
    // Worker only: hundredths of a decibel, -10000 silent.
    std::int32_t m_volume = 0;
    qbase::FrameworkThread m_worker{"AudioMgrImplWorker"};
};

class AudioMgr
{
public:
    explicit AudioMgr(std::shared_ptr<AudioMgrImpl> impl);
    // The process's facade, made on first use (its worker not started).
    static AudioMgr &GetInstance();

    bool Start();
    // The sound folder; the file names are appended to it directly.
    void SetSoundPath(const std::u16string &folder);
    void PlaySoundFile(const std::u16string &path);
    void SetVolume(double volume);
    void PlayClickSound();
    void PlayAlertSound();

private:
    std::u16string SoundPath();

    std::shared_ptr<AudioMgrImpl> m_impl;
    std::mutex m_folderLock;
    std::u16string m_folder; // guarded by m_folderLock
};

// The click sound of every window of the library: a "click" from a button plays it. The window
// base of the window kit attaches the listener, unless audio is turned off.
class AudioClickNotifier
{
public:
    explicit AudioClickNotifier(AudioMgr &audio = AudioMgr::GetInstance())
        : m_audio(audio)
    {}
    static AudioClickNotifier &Instance();

    void Notify(const std::string &type, bool senderIsButton);

private:
    AudioMgr &m_audio;
};

// The notice window's notifications: a "windowinit" plays the alert sound; the window then passes
// every notification on to the window kit's standard handler.
void NoticeWindowNotify(AudioMgr &audio, const std::string &type, bool senderIsButton);
