// Draws the skin's images and tones from a list, one item a line:
//   <path> fill <w> <h> <#AARRGGBB> [radius]            a filled rectangle with round corners
//   <path> frame <w> <h> <#fill> <#border> <radius>     a nine-patch frame
//   <path> glyph <close|check|arrow|right|copy|info> <size> <#colour>
//   <path> spinner <frames> <size> <#colour>            frames "<path>_NN.png", NN from 00;
//                                                       a path with "##" takes NN there instead
//   <path> tone <hertz> <milliseconds>                  16-bit mono PCM WAV at 22050 Hz
// Blank lines and lines starting with "#" are skipped. Usage: draw_skin <list> <output folder>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Fill(int w, int h, QColor colour, qreal radius)
{
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0, 0, w, h), radius, radius);
    return image;
}

QImage Frame(int w, int h, QColor fill, QColor border, qreal radius)
{
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
    return image;
}

QImage Glyph(const QString &kind, int size, QColor colour)
{
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, std::max(1.5, size / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal a = size * 0.3;
    const qreal b = size * 0.7;
    QPainterPath path;
    if (kind == QLatin1String("close")) {
        path.moveTo(a, a);
        path.lineTo(b, b);
        path.moveTo(b, a);
        path.lineTo(a, b);
    } else if (kind == QLatin1String("check")) {
        path.moveTo(size * 0.25, size * 0.52);
        path.lineTo(size * 0.43, size * 0.7);
        path.lineTo(size * 0.76, size * 0.32);
    } else if (kind == QLatin1String("arrow")) {
        path.moveTo(size * 0.3, size * 0.4);
        path.lineTo(size * 0.5, size * 0.6);
        path.lineTo(size * 0.7, size * 0.4);
    } else if (kind == QLatin1String("right")) {
        path.moveTo(size * 0.4, size * 0.3);
        path.lineTo(size * 0.6, size * 0.5);
        path.lineTo(size * 0.4, size * 0.7);
    } else if (kind == QLatin1String("copy")) {
        // Two sheets: the front one, and the back one showing above and left of it.
        path.addRoundedRect(QRectF(size * 0.38, size * 0.38, size * 0.44, size * 0.44), 1, 1);
        path.moveTo(size * 0.28, size * 0.66);
        path.lineTo(size * 0.18, size * 0.66);
        path.lineTo(size * 0.18, size * 0.18);
        path.lineTo(size * 0.66, size * 0.18);
        path.lineTo(size * 0.66, size * 0.28);
    } else if (kind == QLatin1String("info")) {
        path.addEllipse(QRectF(size * 0.15, size * 0.15, size * 0.7, size * 0.7));
        path.moveTo(size * 0.5, size * 0.45);
        path.lineTo(size * 0.5, size * 0.68);
        path.moveTo(size * 0.5, size * 0.33);
        path.lineTo(size * 0.5, size * 0.34);
    } else {
        return {};
    }
    p.drawPath(path);
    return image;
}

QImage SpinnerFrame(int frame, int frames, int size, QColor colour)
{
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(2.0, size / 10.0);
    const QRectF arc(pen, pen, size - 2 * pen, size - 2 * pen);
    QColor track = colour;
    track.setAlpha(50);
    p.setPen(QPen(track, pen));
    p.drawEllipse(arc);
    p.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(arc, int(-frame * 360.0 / frames * 16), 100 * 16);
    return image;
}

QByteArray Tone(int hertz, int ms)
{
    constexpr int kRate = 22050;
    const int samples = kRate * ms / 1000;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto tag = [&out](const char *text) { out.writeRawData(text, 4); };
    tag("RIFF");
    out << quint32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2)
        << quint16(2) << quint16(16);
    tag("data");
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // A short fade at both ends keeps the tone from clicking.
        const double fade = std::min({1.0, i / 200.0, (samples - i) / 200.0});
        const double value = std::sin(2 * M_PI * hertz * i / kRate) * 0.4 * fade;
        out << qint16(value * 32767);
    }
    return wav;
}

bool Save(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool Save(const QString &path, const QImage &image)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return !image.isNull() && image.save(path, "PNG");
}

bool Draw(const QStringList &item, const QString &output)
{
    const QString path = output + '/' + item.value(0);
    const QString kind = item.value(1);
    const auto number = [&item](int i) { return item.value(i).toInt(); };
    const auto colour = [&item](int i) { return QColor(item.value(i)); };
    if (kind == QLatin1String("fill") && item.size() >= 5)
        return Save(path, Fill(number(2), number(3), colour(4), number(5)));
    if (kind == QLatin1String("frame") && item.size() == 7)
        return Save(path, Frame(number(2), number(3), colour(4), colour(5), number(6)));
    if (kind == QLatin1String("glyph") && item.size() == 5)
        return Save(path, Glyph(item.value(2), number(3), colour(4)));
    if (kind == QLatin1String("tone") && item.size() == 4)
        return Save(path, Tone(number(2), number(3)));
    if (kind == QLatin1String("spinner") && item.size() == 5) {
        const int frames = number(2);
        for (int i = 0; i < frames; ++i) {
            const QString frame = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString name = path.contains(QLatin1String("##"))
                                     ? QString(path).replace(QLatin1String("##"), frame)
                                     : path + QLatin1Char('_') + frame + QStringLiteral(".png");
            if (!Save(name, SpinnerFrame(i, frames, number(3), colour(4))))
                return false;
        }
        return frames > 0;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_skin <list> <output folder>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "draw_skin: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    QTextStream in(&list);
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (!Draw(line.split(' ', Qt::SkipEmptyParts), output)) {
            std::fprintf(stderr, "draw_skin: line %d cannot be drawn: %s\n", number,
                         qPrintable(line));
            return 1;
        }
    }
    return 0;
}
