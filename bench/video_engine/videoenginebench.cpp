// The background-video engine playing a generated 1920 x 1080, 30 fps H.264 clip with stereo
// AAC sound (48 kHz) through a handle into a frame sink and an audio device that both discard
// what they get, side by side with the ffmpeg program decoding the same file in real time to
// RGB24 (`ffmpeg -re -i clip -vf format=rgb24 -f null -`). Reports:
// - the engine's CPU seconds per media second while playing (it plays in real time) and per
//   second while paused;
// - the process's peak resident set;
// - the largest video queue (packets read ahead and not yet decoded), in media milliseconds;
// - ffmpeg's CPU seconds per media second.
//
//   videoenginebench [clip seconds, default 10] [paused seconds, default 5]
#include "../common/RunProgram.h"
#include "AudioOutput.h"
#include "FfmpegWorkImpl.h"
#include "FfmpegWorkWrap.h"
#include "OpenGLContex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

constexpr int kFramesPerSecond = 30;

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &time) {
        return double(time.tv_sec) + double(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class DiscardingDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override { return length; }
};

// A default device that plays 48 kHz stereo 16-bit and takes every block at once.
class DiscardingAudio : public media::AudioBackend
{
public:
    bool isFormatSupported(const media::AudioFormat &format) const override
    {
        return format == media::AudioFormat{};
    }
    std::unique_ptr<media::AudioStream> createStream(const media::AudioFormat &,
                                                     int bufferSize) override
    {
        return std::make_unique<Stream>(bufferSize);
    }

private:
    class Stream : public media::AudioStream
    {
    public:
        explicit Stream(int bufferSize)
            : m_bufferSize(bufferSize)
        {}
        QIODevice *start() override
        {
            m_device.open(QIODevice::WriteOnly);
            return &m_device;
        }
        qint64 bytesFree() const override { return m_bufferSize; }
        int bufferSize() const override { return m_bufferSize; }
        void reset() override {}
        void stop() override { m_device.close(); }

    private:
        const int m_bufferSize;
        DiscardingDevice m_device;
    };
};

class DiscardingSink : public OpenGLContex
{
public:
    void pushFrame(QImage) override { ++pictures; }
    std::atomic<long> pictures{0};
};

// Polls the engine's video queue every millisecond until stopped; keeps the largest length and
// its own CPU time, which the figures leave out.
class QueueSampler
{
public:
    explicit QueueSampler(const FfmpegWorkImpl &engine)
        : m_thread([this, &engine] {
            while (!m_stop) {
                m_largest = std::max(m_largest.load(), engine.queuedVideoPackets());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            m_cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        })
    {}
    // Stops; the sampler's CPU seconds.
    double stop()
    {
        m_stop = true;
        m_thread.join();
        return m_cpu;
    }
    size_t largest() const { return m_largest; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_largest{0};
    double m_cpu = 0;
    std::thread m_thread;
};

void sleepSeconds(int seconds)
{
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int clipSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int pausedSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    const QString length = QString::number(clipSeconds);
    if (!bench::runProgram(
            QStringLiteral("ffmpeg"),
            {"-v",
             "error",
             "-f",
             "lavfi",
             "-i",
             QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=%2")
                 .arg(kFramesPerSecond)
                 .arg(length),
             "-f",
             "lavfi",
             "-i",
             QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(length),
             "-ac",
             "2",
             "-c:v",
             "libx264",
             "-pix_fmt",
             "yuv420p",
             "-c:a",
             "aac",
             "-shortest",
             clip})) {
        std::fprintf(stderr, "the clip could not be made with ffmpeg\n");
        return 1;
    }

    media::AudioBackend::install(std::make_unique<DiscardingAudio>());
    FfmpegWorkWrap handle;
    FfmpegWorkImpl *engine = handle.engine();
    DiscardingSink sink;
    engine->setFrameSink(&sink);
    handle.setUrl(clip.toStdString());

    QueueSampler sampler(*engine);
    QElapsedTimer wall;
    wall.start();
    const double playStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    if (!engine->allocateFrame()) {
        std::fprintf(stderr, "the engine could not open the clip\n");
        return 1;
    }
    sleepSeconds(clipSeconds);
    const double playCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - playStart - sampler.stop();
    const double playWall = double(wall.nsecsElapsed()) / 1e9;
    const long pictures = sink.pictures;

    engine->pause();
    const double pauseStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    wall.restart();
    sleepSeconds(pausedSeconds);
    const double pauseCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - pauseStart;
    const double pauseWall = double(wall.nsecsElapsed()) / 1e9;
    engine->closeInput();
    engine->setFrameSink(nullptr);

    rusage self{};
    getrusage(RUSAGE_SELF, &self);

    const double childrenBefore = childrenCpuSeconds();
    const bool referenceRan
        = bench::runProgram(QStringLiteral("ffmpeg"), {"-v", "error", "-re", "-i", clip, "-vf",
                                                       "format=rgb24", "-f", "null", "-"});
    const double referenceCpu = childrenCpuSeconds() - childrenBefore;

    std::printf("clip: %d s, 1920x1080 %d fps H.264, AAC stereo 48 kHz; audio device: %s\n",
                clipSeconds, kFramesPerSecond,
                engine->hasAudioDevice() ? "discarding, 48 kHz stereo 16-bit" : "none");
    std::printf("engine playing      %6.3f CPU s per media s (%.1f s, %ld pictures)\n",
                playCpu / playWall, playWall, pictures);
    std::printf("engine paused       %6.4f CPU s per s (%.1f s)\n", pauseCpu / pauseWall,
                pauseWall);
    std::printf("peak RSS            %6.1f MiB\n", double(self.ru_maxrss) / 1024.0);
    const size_t queued = sampler.largest();
    std::printf("largest video queue %6.0f media ms (%zu packets)\n",
                double(queued) * 1000.0 / kFramesPerSecond, queued);
    if (referenceRan)
        std::printf("ffmpeg -re          %6.3f CPU s per media s\n", referenceCpu / clipSeconds);
    else
        std::printf("ffmpeg -re          could not be run\n");
    return 0;
}
