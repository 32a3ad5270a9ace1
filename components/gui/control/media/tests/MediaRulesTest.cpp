/*
 * Checks the pure rules shared by the players, with no clip, device or thread: the interval
 * between pictures, the size of the audio buffer and the volume. Each case runs a table of inputs
 * and expected results, and SCOPED_TRACE names the row that fails.
 */
#include "AudioOutput.h"
#include "MediaSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace media;

TEST(MediaRules, FrameIntervalFromTheAverageFrameRate)
{
    struct Case
    {
        int numerator, denominator, interval;
    };
    // The interval is cut to whole milliseconds: 30000/1001 gives 33.37 and so 33, 60/1 gives
    // 16.67 and so 16. A zero in either place yields 16 instead of a division by zero.
    for (const Case &c : {Case{25, 1, 40}, Case{30000, 1001, 33}, Case{60, 1, 16}, Case{0, 1, 16},
                          Case{1, 0, 16}, Case{0, 0, 16}}) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        EXPECT_EQ(frameIntervalMs(c.numerator, c.denominator), c.interval);
    }
}

TEST(MediaRules, AudioBufferIs300MsRoundedTo4096Within4096And65536)
{
    struct Case
    {
        AudioFormat format;
        int bytes;
    };
    // 48000 Hz stereo 16-bit needs 57600 bytes for 300 ms, rounded up to 15 x 4096 = 61440. The
    // 8-bit row needs 2400 and gets the minimum; the last two need 115200 and 86400 and are held
    // at 65536.
    for (const Case &c :
         {Case{{48000, 2, 16}, 61440}, Case{{44100, 2, 16}, 53248}, Case{{22050, 1, 16}, 16384},
          Case{{8000, 1, 16}, 8192}, Case{{8000, 1, 8}, 4096}, Case{{48000, 2, 32}, 65536},
          Case{{48000, 2, 24}, 65536}}) {
        SCOPED_TRACE(std::to_string(c.format.sampleRate) + "/"
                     + std::to_string(c.format.channelCount) + "/"
                     + std::to_string(c.format.sampleSize));
        EXPECT_EQ(audioBufferBytes(c.format), c.bytes);
    }
}

TEST(MediaRules, VolumeIsClampedToZeroToOne)
{
    struct Case
    {
        float volume, stored;
    };
    // NaN compares false with every number, so a plain pair of comparisons could let it through;
    // it has to become 0.
    for (const Case &c : {Case{2.5f, 1.0f}, Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.0f, 0.0f},
                          Case{-1.0f, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          Case{-std::numeric_limits<float>::infinity(), 0.0f}}) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(clampVolume(c.volume), c.stored);
    }
}

TEST(MediaRules, TheVolumeScalesEverySampleTruncatingTowardZero)
{
    const QVector<qint16> samples{-32768, -3, -1, 0, 1, 3, 32767};
    struct Case
    {
        float volume;
        QVector<qint16> expected;
    };
    // Halving -3 gives -1.5 and has to become -1, where rounding down would give -2.
    for (const Case &c : {Case{0.5f, {-16384, -1, 0, 0, 0, 1, 16383}}, Case{1.0f, samples},
                          Case{0.0f, {0, 0, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.volume);
        // Copies the samples, since applyVolume() changes the block in place and `samples` serves
        // the next rows.
        QByteArray block(reinterpret_cast<const char *>(samples.data()),
                         samples.size() * int(sizeof(qint16)));
        applyVolume(block, clampVolume(c.volume));
        const auto *scaled = reinterpret_cast<const qint16 *>(block.constData());
        EXPECT_EQ(QVector<qint16>(scaled, scaled + samples.size()), c.expected);
    }
}
