// Small video clips made with the ffmpeg program for the media tests.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace clips {

enum class Audio { None, Pcm44100Stereo, Aac48000Mono };

// 64 x 48 pictures at 25 fps whose red is 40 x the picture's number (0, 40 ... 160 for the
// five pictures of 0.2 s), stored losslessly, with the sound asked for. The path of the clip
// made in `folder`.
QString colours(const QString &folder, Audio audio, double seconds = 0.2);
// A 0.2 s 320 x 180 clip of ffmpeg's moving test pattern at 25 fps (H.264), without sound.
QString pattern(const QString &folder);
// One picture of the given size (MPEG-4 part 2).
QString still(const QString &folder, int width, int height);
// The clip's sound as signed 16-bit interleaved samples, as ffmpeg decodes it.
QByteArray pcm(const QString &clip);
// Runs ffmpeg with the arguments; true when it succeeded.
bool ffmpeg(const QStringList &arguments, QByteArray *output = nullptr);

// The picture number of a colours() picture: its red / 40.
inline int pictureNumber(const QImage &image)
{
    return (qRed(image.pixel(image.width() / 2, image.height() / 2)) + 20) / 40;
}

} // namespace clips
