// Fakes for the media tests: an audio backend that supports the formats a test names and
// records what is written, and a clock whose sleeps return at once.
#pragma once

#include "AudioOutput.h"
#include "PlayerClock.h"

#include <QByteArray>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace media {

class FakeAudio : public AudioBackend
{
public:
    struct Record
    {
        mutable std::mutex mutex;
        std::condition_variable grown;
        QByteArray bytes;
        QVector<AudioFormat> streamFormats;
        QVector<int> bufferSizes;
        int resets = 0;
    };

    QVector<AudioFormat> supported;
    bool noDevice = false;

    // Installs a fake backend with these formats and answers its record.
    static std::shared_ptr<Record> install(QVector<AudioFormat> formats, bool noDevice = false);

    bool isFormatSupported(const AudioFormat &format) const override;
    std::unique_ptr<AudioStream> createStream(const AudioFormat &format, int bufferSize) override;

    // The bytes written so far, waiting up to 10 s for at least `count`.
    static QByteArray waitForBytes(Record &record, int count);

    std::shared_ptr<Record> record = std::make_shared<Record>();
};

class FakeClock : public PlayerClock
{
public:
    qint64 nowMs() const override { return m_now.load(); }
    void sleepForMs(qint64 ms) override;
    void sleepUntilMs(qint64 deadline) override;

    QVector<qint64> sleeps() const;
    // Waits up to 10 s until `done` holds for the sleeps so far; answers them.
    QVector<qint64> waitForSleeps(const std::function<bool(const QVector<qint64> &)> &done) const;
    QVector<qint64> deadlines() const;

private:
    std::atomic<qint64> m_now{1000000};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_slept;
    QVector<qint64> m_sleeps;
    QVector<qint64> m_deadlines;
};

} // namespace media
