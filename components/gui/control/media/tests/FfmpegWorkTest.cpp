/*
 * Tests the player that runs its own threads, from setUrl() and start() to stopByManual() or the
 * end of playback. Each case makes its own player, so fakes and clocks installed beforehand apply
 * to it without a separate process. Signals pass through a Relay to spies, on which waitFor()
 * blocks; sound is read from the fake device's record. TearDown() removes the fakes, so that none
 * reaches the next case.
 */
#include "FfmpegWork.h"
#include "Clips.h"
#include "LogCapture.h"
#include "MediaFakes.h"
#include "Sandbox.h"
#include "StallingServer.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace media;

namespace {

// Receives the player's signals on the test's thread.
class Relay : public QObject
{
    Q_OBJECT

public:
    // The relay lives on the test's thread, so a signal emitted on a player thread is queued and
    // re-emitted here. A spy placed directly on the player would be filled from the emitting
    // thread while the test reads it.
    explicit Relay(FfmpegWork &player)
    {
        connect(&player, &FfmpegWork::sigPlayStatusChanged, this, &Relay::status);
        connect(&player, &FfmpegWork::sigDecodedVideoData, this, &Relay::picture);
    }

signals:
    void status();
    void picture(QImage image);
};

// Waits up to ten seconds for each further signal and returns false when one fails to come.
// Signals recorded before the call count too.
bool waitFor(QSignalSpy &spy, int count)
{
    while (spy.count() < count) {
        if (!spy.wait(10000))
            return false;
    }
    return true;
}

class PlayerTest : public SandboxTest
{
protected:
    // Offers the format the player asks for; a case that needs another installs its own fake over
    // this one.
    void SetUp() override { FakeAudio::install({{48000, 2, 16}}); }
    void TearDown() override
    {
        AudioBackend::install(nullptr);
        PlayerClock::install(nullptr);
    }

    LogCapture log;
};

} // namespace

TEST_F(PlayerTest, PictureNIsDueAtTheFrameClockBasePlusNIntervals)
{
    auto clock = std::make_shared<FakeClock>();
    PlayerClock::install(clock);
    const QString clip = clips::colours(path(), clips::Audio::None);
    FfmpegWork player;
    Relay relay(player);
    QSignalSpy pictures(&relay, &Relay::picture);
    player.setUrl(clip.toStdString());
    player.start();
    ASSERT_TRUE(waitFor(pictures, 7));
    player.stopByManual();

    // The fake sleeps return at once, so the timing is checked by the deadlines asked for and not
    // by elapsed time. They are read after the stop, when the player adds no more.
    const QVector<qint64> deadlines = clock->deadlines();
    ASSERT_GE(deadlines.size(), 7);
    // The first pass counts from the start; the rewind restarts the count.
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(deadlines[n] - deadlines[0], n * 40) << n;
    // Deadlines 0 to 4 belong to the first pass and are 0, 40, 80, 120 and 160 ms after its start
    // at 25 pictures a second. Deadline 5 starts the second pass from a new base, so it is not
    // compared with deadline 4, only with deadline 6.
    EXPECT_EQ(deadlines[6] - deadlines[5], 40);
    QVector<int> numbers;
    for (const QList<QVariant> &arguments : pictures)
        numbers << clips::pictureNumber(arguments.at(0).value<QImage>());
    EXPECT_EQ(numbers.mid(0, 7), (QVector<int>{0, 1, 2, 3, 4, 0, 1}));
}

TEST_F(PlayerTest, StopByManualBeforeAnyStartLogsItsFourLinesAndReturns)
{
    FfmpegWork player;
    player.stopByManual();
    const char *lines[]
        = {"ffmpeg: about to join video thread.", "ffmpeg: about to join audio thread.",
           "ffmpeg: about to join demux thread.", "ffmpeg: about to release resouce."};
    std::vector<std::string> seen;
    for (const LogCapture::Line &line : log.lines(spdlog::level::info))
        seen.push_back(line.text);
    // The whole list is compared, so the order of the lines matters and any other line at info
    // level would fail the case.
    EXPECT_EQ(seen, std::vector<std::string>(std::begin(lines), std::end(lines)));
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(PlayerTest, ARestartSignalsAndPlaysAgain)
{
    const QString clip = clips::colours(path(), clips::Audio::Pcm44100Stereo);
    FfmpegWork player;
    Relay relay(player);
    QSignalSpy status(&relay, &Relay::status);
    player.setUrl(clip.toStdString());
    player.start();
    ASSERT_TRUE(waitFor(status, 1));
    EXPECT_TRUE(player.isPlaying());
    player.stopByManual();
    EXPECT_FALSE(player.isPlaying());

    player.start();
    ASSERT_TRUE(waitFor(status, 2));
    EXPECT_TRUE(player.isPlaying());
    // Created after the second start has signalled, so pictures that arrived earlier do not
    // satisfy the wait.
    QSignalSpy pictures(&relay, &Relay::picture);
    EXPECT_TRUE(waitFor(pictures, 1));
    EXPECT_TRUE(log.contains("FfmpegWork run()"));
}

TEST_F(PlayerTest, WithoutTheFormatThePlayerPlaysSilently)
{
    // The player asks for 48000 Hz stereo 16-bit and does not fall back to the 44100 Hz offered
    // here, whereas the engine adopts the device's format. The empty streamFormats below shows
    // that no output was opened.
    const auto record = FakeAudio::install({{44100, 2, 16}});
    const QString clip = clips::colours(path(), clips::Audio::Pcm44100Stereo);
    FfmpegWork player;
    Relay relay(player);
    QSignalSpy pictures(&relay, &Relay::picture);
    player.setUrl(clip.toStdString());
    player.start();
    EXPECT_TRUE(waitFor(pictures, 6));
    player.stopByManual();
    EXPECT_TRUE(
        log.contains("default play params not support,sample rate 48000;channels 2;av format 1"));
    EXPECT_TRUE(record->streamFormats.isEmpty());
}

TEST_F(PlayerTest, PcmAt48000IsWrittenToItsOwnOutput)
{
    const auto record = FakeAudio::install({{48000, 2, 16}});
    const QString clip = clips::colours(path(), clips::Audio::Aac48000Mono);
    FfmpegWork player;
    player.setUrl(clip.toStdString());
    player.start();
    // A pass of about 0.2 s at 48000 Hz, two channels and two bytes a sample is 38400 bytes, so
    // 30000 arrive without a rewind. The clip's sound is mono AAC and has to be converted first.
    const QByteArray written = FakeAudio::waitForBytes(*record, 30000);
    player.stopByManual();
    EXPECT_GE(written.size(), 30000);
    // 192000 bytes are one second: 48000 x 2 x 2.
    EXPECT_EQ(record->bufferSizes, QVector<int>{192000});
}

TEST_F(PlayerTest, StopByManualReturnsWhileAReadStalls)
{
    const QString clip = clips::colours(path(), clips::Audio::None, 4);
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    StallingServer server(bytes.left(bytes.size() / 2), bytes.size());
    FfmpegWork player;
    Relay relay(player);
    QSignalSpy pictures(&relay, &Relay::picture);
    player.setUrl(server.url("/clip.nut"));
    player.start();
    ASSERT_TRUE(waitFor(pictures, 1));
    // The server holds the connection open until it is destroyed after this line, so only a
    // cancelled read can let the stop return.
    player.stopByManual(); // returns: the stalled read gives up
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(PlayerTest, APictureThatCannotBeDecodedEndsPlayback)
{
    // One second gives 25 raw pictures of 64 x 48 x 3 = 9216 bytes. Half of the file ends within a
    // picture, so whole pictures come first and the failure falls in the middle of playback.
    const QString clip = clips::colours(path(), clips::Audio::None, 1);
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Cut inside a picture: the last packet is short of a whole picture.
    const QString cut = writeFile(QStringLiteral("cut.nut"), bytes.left(bytes.size() / 2 + 100));
    FfmpegWork player;
    Relay relay(player);
    QSignalSpy status(&relay, &Relay::status);
    player.setUrl(cut.toStdString());
    player.start();
    // One signal for the start and one for the end, which the player reaches by itself:
    // stopByManual() has not been called yet.
    ASSERT_TRUE(waitFor(status, 2)) << log.text();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(log.contains("[Ffmpeg] avcodec_decode_video2 error, code:")) << log.text();
    EXPECT_TRUE(player.wait(10000)) << "the demux thread ends with the playback";
    // Has to return as well when the playback has already ended by itself.
    player.stopByManual();
}

#include "FfmpegWorkTest.moc"
