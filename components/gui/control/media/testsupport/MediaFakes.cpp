/*
 * Replaces the sound device and the player's clock in media tests, so that a test can see what was
 * written and no playback time has to pass. The backend, the streams it creates, their devices and
 * the test share one Record, kept alive by shared pointers even after the backend is gone. Writes
 * go through the device into the Record under its mutex and wake the threads waiting for bytes.
 * The clock moves its own time forward by each requested sleep and logs the request for the test
 * to read.
 */
#include "MediaFakes.h"

#include <QIODevice>

#include <thread>

namespace media {
namespace {

class RecordingDevice : public QIODevice
{
public:
    explicit RecordingDevice(std::shared_ptr<FakeAudio::Record> record)
        : m_record(std::move(record))
    {
        // QIODevice::write refuses data while a device is closed, so it is opened here, before a
        // stream hands it out.
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        {
            std::lock_guard<std::mutex> lock(m_record->mutex);
            m_record->bytes.append(data, int(size));
        }
        // Notified after the lock is released, so a woken waiter can take the mutex at once.
        m_record->grown.notify_all();
        return size;
    }

private:
    std::shared_ptr<FakeAudio::Record> m_record;
};

class FakeStream : public AudioStream
{
public:
    FakeStream(std::shared_ptr<FakeAudio::Record> record, int bufferSize, bool noDevice)
        : m_record(record)
        , m_device(record)
        , m_bufferSize(bufferSize)
        , m_noDevice(noDevice)
    {}

    // A null device is how the tests imitate a machine without sound output.
    QIODevice *start() override { return m_noDevice ? nullptr : &m_device; }
    // The whole buffer is reported free however much was written, so a writer never has to wait
    // for room.
    qint64 bytesFree() const override { return m_bufferSize; }
    int bufferSize() const override { return m_bufferSize; }
    void reset() override
    {
        std::lock_guard<std::mutex> lock(m_record->mutex);
        ++m_record->resets;
    }
    void stop() override {}

private:
    std::shared_ptr<FakeAudio::Record> m_record;
    RecordingDevice m_device;
    int m_bufferSize;
    bool m_noDevice;
};

} // namespace

std::shared_ptr<FakeAudio::Record> FakeAudio::install(QVector<AudioFormat> formats, bool noDevice)
{
    auto fake = std::make_unique<FakeAudio>();
    fake->supported = std::move(formats);
    fake->noDevice = noDevice;
    // Taken before the move below, which leaves `fake` empty.
    std::shared_ptr<Record> record = fake->record;
    AudioBackend::install(std::move(fake));
    return record;
}

bool FakeAudio::isFormatSupported(const AudioFormat &format) const
{
    return supported.contains(format);
}

std::unique_ptr<AudioStream> FakeAudio::createStream(const AudioFormat &format, int bufferSize)
{
    {
        // Both lists grow under one lock, so the same index in each describes the same stream.
        std::lock_guard<std::mutex> lock(record->mutex);
        record->streamFormats.append(format);
        record->bufferSizes.append(bufferSize);
    }
    return std::make_unique<FakeStream>(record, bufferSize, noDevice);
}

QByteArray FakeAudio::waitForBytes(Record &record, int count)
{
    std::unique_lock<std::mutex> lock(record.mutex);
    // The condition is tested before waiting, so bytes already there return at once. On a timeout
    // the result is shorter than `count`; it can also be longer.
    record.grown.wait_for(lock, std::chrono::seconds(10),
                          [&] { return record.bytes.size() >= count; });
    return record.bytes;
}

void FakeClock::sleepForMs(qint64 ms)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sleeps.append(ms);
    }
    m_slept.notify_all();
    m_now += ms;
    // No real time passes, so the yield gives other threads a chance to run when a player loops
    // over sleeps.
    std::this_thread::yield();
}

void FakeClock::sleepUntilMs(qint64 deadline)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deadlines.append(deadline);
    }
    // Time only moves forward here: at 1000000 a deadline of 1000040 sets the clock to 1000040,
    // while one of 999990 changes nothing. A failed exchange reloads `now`, so an advance made by
    // another thread meanwhile is not undone.
    qint64 now = m_now.load();
    while (now < deadline && !m_now.compare_exchange_weak(now, deadline)) {
    }
}

QVector<qint64> FakeClock::sleeps() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sleeps;
}

QVector<qint64>
FakeClock::waitForSleeps(const std::function<bool(const QVector<qint64> &)> &done) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // `done` runs with m_mutex held, so it must not call sleeps() or deadlines() on this clock:
    // the mutex is not recursive.
    m_slept.wait_for(lock, std::chrono::seconds(10), [&] { return done(m_sleeps); });
    return m_sleeps;
}

QVector<qint64> FakeClock::deadlines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deadlines;
}

} // namespace media
