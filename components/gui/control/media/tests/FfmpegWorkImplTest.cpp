/*
 * Drives the background-video engine through FfmpegWorkWrap handles and checks what comes out of
 * it. A case usually installs a fake audio device, has a small clip generated, passes its address
 * to setUrl() and opens it with allocateFrame(). Pictures are then collected by a signal spy or a
 * frame sink, and sound is read from the fake device's record. The colour clips carry the
 * picture's number in its colour, so order, looping and loss show up in plain lists of numbers.
 */
#include "FfmpegWorkImpl.h"
#include "Clips.h"
#include "FfmpegWorkWrap.h"
#include "LogCapture.h"
#include "MediaFakes.h"
#include "OpenGLContex.h"
#include "OwnProcess.h"
#include "Sandbox.h"
#include "SaveShot.h"
#include "StallingServer.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace media;

namespace {

// The process has one engine, made by the first handle and kept. A case whose fakes the engine
// reads when it is made (an audio device, a clock), or that looks at the frame buffer from its
// start, runs in a process of its own; the other cases share the engine.
class EngineTest : public SandboxTest
{
protected:
    // Waits for pictures on the handle until `count` have come; their numbers in order.
    static QVector<int> pictures(QSignalSpy &spy, int count)
    {
        // The ten seconds apply to each wait for a further picture, not to the whole call. After a
        // timeout the shorter list is returned, so callers check its size.
        while (spy.count() < count) {
            if (!spy.wait(10000))
                break;
        }
        QVector<int> numbers;
        for (const QList<QVariant> &arguments : spy)
            numbers << clips::pictureNumber(arguments.at(0).value<QImage>());
        return numbers;
    }

    // The caller installs the audio fake first, because the handle made here creates the engine
    // that looks for a device. The log line is checked before setUrl(), so it has to come from
    // making the engine and not from opening the clip. Six pictures are one more than a pass has,
    // which shows that the clip also loops without an audio output.
    void playsSilently(const char *line)
    {
        const QString clip = clips::colours(path(), clips::Audio::Pcm44100Stereo);
        FfmpegWorkWrap handle;
        EXPECT_FALSE(handle.engine()->hasAudioDevice());
        EXPECT_TRUE(log.contains(line)) << log.text();
        QSignalSpy spy(&handle, &FfmpegWorkWrap::sigDecodedVideoData);
        handle.engine()->setUrl(clip.toStdString());
        ASSERT_TRUE(handle.engine()->allocateFrame());
        EXPECT_GE(pictures(spy, 6).size(), 6);
    }

    LogCapture log;
};

// Reads the number inside pushFrame(), while the image is still valid, and keeps nothing else of
// it. pushFrame() runs on the video thread and waitFor() on the test's, so the mutex guards the
// list between them.
class CountingSink : public OpenGLContex
{
public:
    void pushFrame(QImage image) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        numbers << clips::pictureNumber(image);
        arrived.notify_all();
    }
    // Returns a copy made under the lock. After ten seconds it returns what has come so far, which
    // may be fewer than `count`.
    QVector<int> waitFor(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait_for(lock, std::chrono::seconds(10), [&] { return numbers.size() >= count; });
        return numbers;
    }
    std::mutex mutex;
    std::condition_variable arrived;
    QVector<int> numbers;
};

// Holds the video thread at its first picture until the audio output has `bytes`: the rewind
// at the end of the clip waits for the video queue and then empties the audio queue, so audio
// still queued behind a fast video pass would be dropped.
class AudioGate : public OpenGLContex
{
public:
    AudioGate(FakeAudio::Record &record, int bytes)
        : m_record(record)
        , m_bytes(bytes)
    {}
    void pushFrame(QImage) override { FakeAudio::waitForBytes(m_record, m_bytes); }

private:
    // Held by reference: the record has to outlive the gate, and the gate has to be taken off the
    // engine with setFrameSink(nullptr) before it goes out of scope.
    FakeAudio::Record &m_record;
    int m_bytes;
};

} // namespace

TEST_F(EngineTest, PicturesComeInOrderAndTheClipLoopsFromItsFirstPicture)
{
    FakeAudio::install({});
    const QString clip = clips::colours(path(), clips::Audio::Pcm44100Stereo);
    ASSERT_FALSE(clip.isEmpty());
    FfmpegWorkWrap handle;
    QSignalSpy spy(&handle, &FfmpegWorkWrap::sigDecodedVideoData);
    FfmpegWorkImpl *engine = handle.engine();
    engine->setUrl(clip.toStdString());
    ASSERT_TRUE(engine->allocateFrame());

    // A pass has five pictures, so eleven cover two full passes and the start of a third: both
    // rewinds have to begin again at 0, with no picture dropped or repeated.
    const QVector<int> numbers = pictures(spy, 11);
    ASSERT_GE(numbers.size(), 11);
    EXPECT_EQ(numbers.mid(0, 11), (QVector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0}));
    // Every emitted picture is the engine's copy: the first is intact after the others.
    EXPECT_EQ(clips::pictureNumber(spy.at(0).at(0).value<QImage>()), 0);
    EXPECT_EQ(clips::pictureNumber(spy.at(3).at(0).value<QImage>()), 3);
    // False here, with a clip opened and playing; TheSharedFrameBufferGrowsAndNeverShrinks reads
    // true on an engine that has opened nothing yet.
    EXPECT_FALSE(FfmpegWorkImpl::isAlive());
}

TEST_F(EngineTest, ASinkGetsThePicturesInsteadOfTheSignal)
{
    FakeAudio::install({});
    const QString clip = clips::colours(path(), clips::Audio::None);
    FfmpegWorkWrap handle;
    QSignalSpy spy(&handle, &FfmpegWorkWrap::sigDecodedVideoData);
    CountingSink sink;
    // Set before allocateFrame(), or the first pictures could go out as signals and the sink's
    // list would not start at 0.
    handle.engine()->setFrameSink(&sink);
    handle.engine()->setUrl(clip.toStdString());
    ASSERT_TRUE(handle.engine()->allocateFrame());
    EXPECT_EQ(sink.waitFor(6).mid(0, 6), (QVector<int>{0, 1, 2, 3, 4, 0}));
    // A signal still queued for this thread would be delivered here, so the zero below means that
    // none was sent and not that it is late.
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
    handle.engine()->setFrameSink(nullptr); // the sink is called no more once this returns
}

TEST_F(EngineTest, AVideoOnlyClipLogsTheMissingStreamOncePerOpenAndPlays)
{
    FakeAudio::install({});
    const QString clip = clips::colours(path(), clips::Audio::None);
    FfmpegWorkWrap handle;
    QSignalSpy spy(&handle, &FfmpegWorkWrap::sigDecodedVideoData);
    handle.engine()->setUrl(clip.toStdString());
    ASSERT_TRUE(handle.engine()->allocateFrame());
    EXPECT_EQ(pictures(spy, 2).mid(0, 2), (QVector<int>{0, 1}));
    handle.engine()->pause();
    ASSERT_TRUE(handle.engine()->allocateFrame());
    // One line for each of the two allocateFrame() calls; the missing stream is reported again
    // when the same clip is reopened, but not for every picture.
    EXPECT_EQ(log.count("[Ffmpeg] av_find_best_stream error"), 2) << log.text();
}

TEST_F(EngineTest, TwoHandlesShareOneEngineAndADeletedHandleFallsSilent)
{
    FakeAudio::install({});
    const QString clip = clips::colours(path(), clips::Audio::None);
    FfmpegWorkWrap first;
    auto *second = new FfmpegWorkWrap;
    // Both handles lead to the same engine object, so opening the clip through the first makes
    // pictures arrive on the second as well.
    EXPECT_EQ(first.engine(), second->engine());
    QSignalSpy firstSpy(&first, &FfmpegWorkWrap::sigDecodedVideoData);
    QSignalSpy secondSpy(second, &FfmpegWorkWrap::sigDecodedVideoData);
    first.engine()->setUrl(clip.toStdString());
    ASSERT_TRUE(first.engine()->allocateFrame());
    ASSERT_FALSE(pictures(firstSpy, 1).isEmpty());
    ASSERT_FALSE(pictures(secondSpy, 1).isEmpty());

    QSignalSpy destroyed(second, &QObject::destroyed);
    delete second;
    // The spy counts from its creation, so three further pictures mean waiting for `before` + 3.
    // Anything above `before` shows that deleting one handle did not stop the engine.
    const int before = firstSpy.count();
    EXPECT_GT(pictures(firstSpy, before + 3).size(), before) << "the engine plays on";
    EXPECT_EQ(destroyed.count(), 1);
}

TEST_F(EngineTest, PauseAndResumeSignalOnlyChanges)
{
    inOwnProcess([this] {
        FakeAudio::install({});
        FfmpegWorkWrap handle;
        QSignalSpy status(&handle, &FfmpegWorkWrap::sigPlayStatusChanged);
        FfmpegWorkImpl *engine = handle.engine();
        // A new engine is not paused, so this resume() changes nothing and of the three calls only
        // the first pause() signals. The case needs a new engine: one left paused by another case
        // would signal here too and give a count of 2.
        engine->resume();
        engine->pause();
        engine->pause();
        QCoreApplication::processEvents();
        EXPECT_EQ(status.count(), 1);
        engine->resume();
        engine->resume();
        QCoreApplication::processEvents();
        EXPECT_EQ(status.count(), 2);
    });
}

TEST_F(EngineTest, TheSharedFrameBufferGrowsAndNeverShrinks)
{
    inOwnProcess([this] {
        FakeAudio::install({});
        FfmpegWorkWrap handle;
        FfmpegWorkImpl *engine = handle.engine();
        EXPECT_TRUE(FfmpegWorkImpl::isAlive());
        struct Case
        {
            int width, height;
            size_t bytes;
        };
        // A picture of 1280 x 720 at three bytes a pixel needs 2764800 bytes, so the first row
        // shows a buffer larger than its clip requires. 4096 x 2160 x 3 = 26542080 exceeds that
        // and makes the buffer grow. The third row returns to the small clip and still expects the
        // large size. The rows depend on this order and on a new engine.
        for (const Case &c :
             {Case{1280, 720, 12441600}, Case{4096, 2160, 26542080}, Case{1280, 720, 26542080}}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
            const QString clip = clips::still(path(), c.width, c.height);
            ASSERT_FALSE(clip.isEmpty());
            engine->pause();
            engine->setUrl(clip.toStdString());
            ASSERT_TRUE(engine->allocateFrame());
            EXPECT_EQ(FfmpegWorkImpl::frameBufferSize(), c.bytes);
        }
    });
}

TEST_F(EngineTest, VolumeIsStoredClamped)
{
    FakeAudio::install({});
    FfmpegWorkWrap handle;
    // A value above the range, one below it and one inside it, which has to come back unchanged.
    for (const auto &[volume, stored] :
         {std::pair{2.5f, 1.0f}, std::pair{-1.0f, 0.0f}, std::pair{0.5f, 0.5f}}) {
        handle.engine()->setVolume(volume);
        EXPECT_EQ(handle.engine()->volume(), stored);
    }
}

TEST_F(EngineTest, TheOutputTakesTheDevicesFormatAndPcmIsWrittenByteForByte)
{
    inOwnProcess([this] {
        // The device offers exactly the clip's own format, so no resampling may alter the samples
        // and the written bytes can be compared with those ffmpeg extracts from the same clip.
        const auto record = FakeAudio::install({{44100, 2, 16}});
        const QString clip = clips::colours(path(), clips::Audio::Pcm44100Stereo);
        const QByteArray expected = clips::pcm(clip);
        ASSERT_FALSE(expected.isEmpty());
        FfmpegWorkWrap handle;
        FfmpegWorkImpl *engine = handle.engine();
        ASSERT_TRUE(engine->hasAudioDevice());
        EXPECT_EQ(engine->outputFormat(), (AudioFormat{44100, 2, 16}));
        // 300 ms at 44100 Hz, two channels and two bytes a sample are 52920 bytes, rounded up to
        // 13 x 4096 = 53248.
        EXPECT_EQ(record->bufferSizes, QVector<int>{53248});
        // Set before the clip opens, so that the first picture already waits for the whole sound
        // of a pass.
        AudioGate gate(*record, expected.size());
        engine->setFrameSink(&gate);
        engine->setUrl(clip.toStdString());
        ASSERT_TRUE(engine->allocateFrame());
        const QByteArray written = FakeAudio::waitForBytes(*record, expected.size());
        // The clip loops, so the record may already hold part of another pass; only its beginning
        // is compared.
        EXPECT_TRUE(written.startsWith(expected));
        engine->setFrameSink(nullptr);
    });
}

TEST_F(EngineTest, AacIsResampledToTheOutputFormat)
{
    inOwnProcess([this] {
        const auto record = FakeAudio::install({{44100, 2, 16}});
        const QString clip = clips::colours(path(), clips::Audio::Aac48000Mono);
        ASSERT_FALSE(clip.isEmpty());
        FfmpegWorkWrap handle;
        handle.engine()->setUrl(clip.toStdString());
        ASSERT_TRUE(handle.engine()->allocateFrame());
        // About 0.2 s at 44100 Hz stereo 16-bit: 35280 bytes per pass.
        const QByteArray written = FakeAudio::waitForBytes(*record, 30000);
        // 30000 bytes fit within one pass, so the check does not depend on a rewind. A stereo
        // 16-bit frame has 4 bytes; a remainder would mean that a frame was written in part, which
        // would put later samples on the wrong channel.
        EXPECT_GE(written.size(), 30000);
        EXPECT_EQ(written.size() % 4, 0);
    });
}

TEST_F(EngineTest, MutedAudioIsDropped)
{
    inOwnProcess([this] {
        const auto record = FakeAudio::install({{44100, 2, 16}});
        const QString clip = clips::colours(path(), clips::Audio::Pcm44100Stereo);
        FfmpegWorkWrap handle;
        QSignalSpy spy(&handle, &FfmpegWorkWrap::sigDecodedVideoData);
        // Muted before the clip opens, so that not even its first block of sound may reach the
        // device.
        handle.engine()->setAudioMuted(true);
        handle.engine()->setUrl(clip.toStdString());
        ASSERT_TRUE(handle.engine()->allocateFrame());
        EXPECT_GE(pictures(spy, 11).size(), 11) << "two passes";
        // Eleven pictures mean two rewinds, so two passes of sound had their chance to be written.
        // Playback is still running, hence the lock on the record.
        std::lock_guard<std::mutex> lock(record->mutex);
        EXPECT_TRUE(record->bytes.isEmpty());
    });
}

TEST_F(EngineTest, WithoutASupportedFormatTheVideoPlaysSilently)
{
    inOwnProcess([this] {
        // The fake device offers no format at all, so the engine's request for 48000 Hz stereo
        // 16-bit has to fail.
        FakeAudio::install({});
        playsSilently("default play params not support,sample rate 48000;channels 2;av format 1");
    });
}

TEST_F(EngineTest, WhenStartingGivesNoDeviceTheVideoPlaysSilently)
{
    inOwnProcess([this] {
        // The format is offered this time, so the format check passes and the second argument
        // makes the start yield no device. The different log line tells the two failures apart.
        FakeAudio::install({{48000, 2, 16}}, true);
        playsSilently("Failed to acquire shared audio device");
    });
}

TEST_F(EngineTest, FailedReadsBackOffDoublingUpToOneSecond)
{
    inOwnProcess([this] {
        FakeAudio::install({});
        auto clock = std::make_shared<FakeClock>();
        // Installed before the handle, because the engine takes its clock when it is made. On the
        // system's clock the seven waits below would last 3240 ms in real time.
        PlayerClock::install(clock);
        const QString clip = clips::colours(path(), clips::Audio::None, 2);
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The connection breaks off in the middle of the clip.
        StallingServer server(bytes.left(bytes.size() / 2), bytes.size(), "video/x-nut", true);
        FfmpegWorkWrap handle;
        handle.engine()->setUrl(server.url("/clip.nut"));
        ASSERT_TRUE(handle.engine()->allocateFrame()) << log.text();

        // The wait doubles from 40 ms with each failed read. After 640 the next would be 1280,
        // which is capped at 1000, and it stays there.
        const QVector<qint64> expected{40, 80, 160, 320, 640, 1000, 1000};
        const auto backOffs = [](const QVector<qint64> &sleeps) {
            QVector<qint64> longer;
            for (const qint64 sleep : sleeps) {
                // Shorter sleeps are not back-offs and may fall between them, so they are left out
                // before the comparison.
                if (sleep >= 40)
                    longer << sleep;
            }
            return longer;
        };
        // The fake sleeps return at once, so more than seven back-offs may be recorded by the time
        // this returns; only the first seven are compared.
        const QVector<qint64> seen = clock->waitForSleeps(
            [&](const QVector<qint64> &sleeps) { return backOffs(sleeps).size() >= 7; });
        EXPECT_EQ(backOffs(seen).mid(0, expected.size()), expected) << log.text();
        EXPECT_TRUE(log.contains("[Ffmpeg] av_seek_frame error, code:"));
        handle.engine()->pause();
    });
}

TEST_F(EngineTest, CloseInputReturnsWhileAReadStalls)
{
    FakeAudio::install({});
    const QString clip = clips::colours(path(), clips::Audio::None, 4);
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Serves the head of the clip, claims the rest and never sends it.
    StallingServer server(bytes.left(bytes.size() / 2), bytes.size());
    FfmpegWorkWrap handle;
    QSignalSpy spy(&handle, &FfmpegWorkWrap::sigDecodedVideoData);
    handle.engine()->setUrl(server.url("/clip.nut"));
    ASSERT_TRUE(handle.engine()->allocateFrame());
    // A first picture shows that the clip opened and plays from the half that was served, so what
    // follows concerns a read in the middle of playback and not a failed open.
    ASSERT_FALSE(pictures(spy, 1).isEmpty());
    // The server keeps the connection open until the end of this scope, so neither data nor a
    // hang-up can end the read: only its cancellation lets this call return.
    handle.engine()->closeInput(); // returns: the stalled read gives up
    EXPECT_FALSE(log.contains("[Ffmpeg] av_seek_frame error")) << "a cancelled read is quiet";
}

TEST_F(EngineTest, OnlyPlainFilesAndWebAddressesOpen)
{
    FakeAudio::install({});
    const QString clip = clips::colours(path(), clips::Audio::None);
    const QString list = writeFile(QStringLiteral("list.m3u8"),
                                   "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile://"
                                       + clip.toUtf8() + "\n#EXT-X-ENDLIST\n");
    QFile playlist(list);
    ASSERT_TRUE(playlist.open(QIODevice::ReadOnly));
    StallingServer server(playlist.readAll(), -1, "application/vnd.apple.mpegurl");
    FfmpegWorkWrap handle;
    // The concat and subfile addresses lead to a clip that exists and plays, so their refusal is
    // due to the scheme and not to a missing file.
    for (const std::string &address :
         {"concat:" + clip.toStdString() + "|" + clip.toStdString(),
          "subfile:,start,0,end,0,:" + clip.toStdString(), std::string("ftp://127.0.0.1/clip.nut"),
          server.url("/list.m3u8")}) {
        SCOPED_TRACE(address);
        handle.engine()->setUrl(address);
        EXPECT_FALSE(handle.engine()->allocateFrame());
    }
    EXPECT_TRUE(log.contains("[Ffmpeg] avformat_open_input error, code:")) << log.text();
    // The same clip opens by its plain path, which shows that the clip is good and that four
    // failed opens leave the engine usable.
    handle.engine()->setUrl(clip.toStdString());
    EXPECT_TRUE(handle.engine()->allocateFrame());
}

// Shows the first picture in a label and saves a shot of it for viewing; the picture's content is
// not compared. The pattern clip is H.264 in yuv420p, so unlike the raw colour clips it needs real
// decoding and a colour conversion.
TEST_F(EngineTest, GalleryFirstPicture)
{
    FakeAudio::install({});
    const QString clip = clips::pattern(path());
    ASSERT_FALSE(clip.isEmpty());
    FfmpegWorkWrap handle;
    QSignalSpy spy(&handle, &FfmpegWorkWrap::sigDecodedVideoData);
    handle.engine()->setUrl(clip.toStdString());
    ASSERT_TRUE(handle.engine()->allocateFrame());
    ASSERT_TRUE(spy.wait(10000));
    handle.engine()->pause();
    QLabel picture;
    picture.setPixmap(QPixmap::fromImage(spy.at(0).at(0).value<QImage>()));
    picture.show();
    EXPECT_TRUE(saveShot(&picture, QStringLiteral("FfmpegWorkImpl-firstPicture")));
}
