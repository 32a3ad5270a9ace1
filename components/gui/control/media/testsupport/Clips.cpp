/*
 * Generates the test clips by running the ffmpeg program on its built-in sources, so that no media
 * files have to be stored. The clip functions build an argument list, write into the given folder
 * and return the path, or an empty string when ffmpeg fails. pcm() goes the other way and reads a
 * finished clip's sound back as raw samples. All of them run through ffmpeg(), which blocks until
 * the program ends.
 */
#include "Clips.h"

#include <QDir>
#include <QProcess>

namespace clips {

// Succeeds only when the program ends by itself with code 0 within 60 seconds. -y overwrites an
// existing file, without which ffmpeg would ask; -v error keeps its log down to errors. Standard
// output is stored even when the run fails.
bool ffmpeg(const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(QStringLiteral(ZG_FFMPEG),
                  QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")}
                      + arguments);
    if (!process.waitForFinished(60000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString colours(const QString &folder, Audio audio, double seconds)
{
    // Indexed by the value of `audio`, so the order has to follow the enum. The length is part of
    // the file name too, so clips of different lengths can share a folder.
    const QString names[]
        = {QStringLiteral("colours"), QStringLiteral("colours-pcm"), QStringLiteral("colours-aac")};
    const QString path
        = QDir(folder).filePath(QStringLiteral("%1-%2.nut").arg(names[int(audio)]).arg(seconds));
    const QString length = QString::number(seconds);
    // Picture N gets the red value 40 x N and no green or blue. At 25 pictures a second, 0.2
    // seconds give five pictures with red 0, 40, 80, 120 and 160, far enough apart to tell their
    // numbers.
    QStringList arguments{
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("color=black:s=64x48:r=25:d=%1,format=rgb24,geq=r='40*N':g='0':b='0'")
            .arg(length)};
    // The sine source is a second input, so these arguments have to come before the output options
    // and the path.
    if (audio == Audio::Pcm44100Stereo)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=f=440:r=44100:d=%1").arg(length) << QStringLiteral("-ac")
                  << QStringLiteral("2") << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le");
    if (audio == Audio::Aac48000Mono)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=f=440:r=48000:d=%1").arg(length) << QStringLiteral("-ac")
                  << QStringLiteral("1") << QStringLiteral("-c:a") << QStringLiteral("aac");
    // Raw RGB keeps the colours exact; a lossy codec could shift the values that carry the picture
    // numbers.
    arguments << QStringLiteral("-c:v") << QStringLiteral("rawvideo") << QStringLiteral("-pix_fmt")
              << QStringLiteral("rgb24") << path;
    return ffmpeg(arguments) ? path : QString();
}

QString pattern(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("pattern.mp4"));
    const QStringList arguments{QStringLiteral("-f"),
                                QStringLiteral("lavfi"),
                                QStringLiteral("-i"),
                                QStringLiteral("testsrc2=s=320x180:r=25:d=0.2"),
                                QStringLiteral("-c:v"),
                                QStringLiteral("libx264"),
                                QStringLiteral("-pix_fmt"),
                                QStringLiteral("yuv420p"),
                                path};
    return ffmpeg(arguments) ? path : QString();
}

// 0.04 seconds at 25 pictures a second are a single picture, which keeps even large sizes quick to
// make.
QString still(const QString &folder, int width, int height)
{
    const QString path
        = QDir(folder).filePath(QStringLiteral("still-%1x%2.nut").arg(width).arg(height));
    const QStringList arguments{
        QStringLiteral("-f"),
        QStringLiteral("lavfi"),
        QStringLiteral("-i"),
        QStringLiteral("color=blue:s=%1x%2:r=25:d=0.04").arg(width).arg(height),
        QStringLiteral("-c:v"),
        QStringLiteral("mpeg4"),
        path};
    return ffmpeg(arguments) ? path : QString();
}

QByteArray pcm(const QString &clip)
{
    // Stays empty when ffmpeg yields nothing; the result of the run is not passed on, so callers
    // check for an empty array. The final "-" sends the samples to standard output, without a file
    // header.
    QByteArray samples;
    ffmpeg({QStringLiteral("-i"), clip, QStringLiteral("-f"), QStringLiteral("s16le"),
            QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), QStringLiteral("-")},
           &samples);
    return samples;
}

} // namespace clips
