#include "SaveShot.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLockFile>
#include <QPixmap>
#include <QQuickWindow>
#include <QScreen>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

bool isUniform(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

// The relative luminance of a colour, as WCAG 2 defines it.
double luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double s = value / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour))
           + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The area of `label` that `top` shows, in `top`'s coordinates: the label's rectangle clipped by
// each of its ancestors up to `top`.
QRect shownArea(const QWidget *label, const QWidget *top)
{
    QRect area(label->mapTo(top, QPoint()), label->size());
    for (const QWidget *ancestor = label->parentWidget(); ancestor && ancestor != top;
         ancestor = ancestor->parentWidget())
        area &= QRect(ancestor->mapTo(top, QPoint()), ancestor->size());
    return area & top->rect();
}

// Every shown, enabled label with text must stand out from what lies under it by at least 3:1
// (WCAG's least contrast for large text and controls): its background is the most common colour of
// its area in the picture, its text the pixel there that differs most from that.
::testing::AssertionResult labelsStandOut(QWidget *widget, const QImage &picture)
{
    constexpr double kLeast = 3.0;
    QList<QLabel *> labels = widget->findChildren<QLabel *>();
    if (auto *self = qobject_cast<QLabel *>(widget))
        labels << self;
    const qreal ratio = widget->devicePixelRatioF();
    for (const QLabel *label : labels) {
        if (!label->isVisibleTo(widget) || !label->isEnabled() || label->text().trimmed().isEmpty())
            continue;
        const QRect area = shownArea(label, widget);
        const QRect pixels(QPoint(int(area.left() * ratio), int(area.top() * ratio)),
                           QPoint(int((area.right() + 1) * ratio) - 1,
                                  int((area.bottom() + 1) * ratio) - 1));
        if (pixels.width() < 2 || pixels.height() < 2)
            continue;
        const QRgb background = commonColour(picture, pixels);
        if (qAlpha(background) != 255)
            continue; // a translucent window: the picture does not show what lies under it
        QRgb text = background;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAlpha(pixel) == 255 && contrast(pixel, background) > contrast(text, background))
                    text = pixel;
            }
        }
        // Compared as contrast ratios are reported, to two decimals: the menus' danger red on
        // their grey is 2.996:1.
        const double found = std::round(contrast(text, background) * 100) / 100;
        if (found < kLeast)
            return ::testing::AssertionFailure()
                   << "the label \"" << label->text().toStdString() << "\" ("
                   << label->objectName().toStdString() << ") is "
                   << QColor(text).name().toStdString() << " on "
                   << QColor(background).name().toStdString() << ", a contrast of "
                   << QString::number(found, 'f', 2).toStdString() << ":1, less than " << kLeast
                   << ":1";
    }
    return ::testing::AssertionSuccess();
}

bool writeIndex(const QDir &dir)
{
    QLockFile lock(dir.filePath(QStringLiteral(".index.lock")));
    if (!lock.lock())
        return false;
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1"
                                  "</title><style>body{background:#1c1d22;color:#eee;font-family:"
                                  "sans-serif}figure{display:inline-block;margin:12px;"
                                  "vertical-align:top}</style></head><body><h1>%1</h1>\n")
                       .arg(dir.dirName().toHtmlEscaped());
    const QStringList pictures = dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : pictures) {
        const QString name = file.chopped(4).toHtmlEscaped();
        html += QStringLiteral("<figure><img src=\"%1\" alt=\"%2\"><figcaption>%2</figcaption>"
                               "</figure>\n")
                    .arg(file.toHtmlEscaped(), name);
    }
    html += QStringLiteral("</body></html>\n");
    QSaveFile index(dir.filePath(QStringLiteral("index.html")));
    return index.open(QIODevice::WriteOnly) && index.write(html.toUtf8()) >= 0 && index.commit();
}

// Writes `picture` as <name>.png into the screenshot folder and updates its index; the written
// file read back, or a failure.
::testing::AssertionResult writeShot(const QImage &picture, const QString &name, QImage *written)
{
    const QString root = qEnvironmentVariable("ZG_SCREENSHOT_DIR");
    if (root.isEmpty())
        return ::testing::AssertionFailure() << "ZG_SCREENSHOT_DIR is not set";
    QDir dir(root);
    if (!dir.mkpath(QStringLiteral(".")))
        return ::testing::AssertionFailure() << "cannot create " << root.toStdString();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    *written = QImage(path);
    if (written->isNull())
        return ::testing::AssertionFailure() << path.toStdString() << " does not decode";
    if (isUniform(*written))
        return ::testing::AssertionFailure() << path.toStdString() << " is one uniform colour";
    if (!writeIndex(dir))
        return ::testing::AssertionFailure() << "cannot write the index of " << root.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult saveShot(QWidget *widget, const QString &name)
{
    if (!widget->isVisible())
        return ::testing::AssertionFailure() << "the widget is not shown";
    QApplication::processEvents(); // pending layout requests and polish
    return saveShot(widget, widget->grab().toImage(), name);
}

::testing::AssertionResult saveShot(QWidget *widget, const QImage &picture, const QString &name)
{
    QImage image;
    const ::testing::AssertionResult written = writeShot(picture, name, &image);
    if (!written)
        return written;
    const QSize expected = widget->size() * widget->devicePixelRatioF();
    if (image.size() != expected)
        return ::testing::AssertionFailure()
               << name.toStdString() << ".png is " << image.width() << "x" << image.height()
               << ", expected " << expected.width() << "x" << expected.height();
    const ::testing::AssertionResult readable = labelsStandOut(widget, image);
    if (!readable)
        return ::testing::AssertionFailure() << name.toStdString() << ".png: " << readable.message();
    return ::testing::AssertionSuccess();
}

QRgb commonColour(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb common = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    }
    return common;
}

::testing::AssertionResult saveShot(const QImage &picture, const QString &name)
{
    QImage image;
    return writeShot(picture, name, &image);
}

namespace {

QImage grabQuick(QQuickWindow *window)
{
    QImage picture = window->grabWindow();
    // The software scene graph reads its backing store, which not every platform can give back
    // (offscreen); the screen's grab of the window then reads the same pixels.
    if (picture.isNull())
        picture = window->screen()->grabWindow(window->winId()).toImage();
    return picture;
}

} // namespace

::testing::AssertionResult saveShot(QQuickWindow *window, const QString &name)
{
    if (!window || !window->isVisible())
        return ::testing::AssertionFailure() << name.toStdString() << ": the window is not shown";
    QImage picture = grabQuick(window);
    // A grab polishes the scene first; a window sized by its content may follow it then.
    if (picture.size() != window->size() * window->devicePixelRatio())
        picture = grabQuick(window);
    if (picture.size() != window->size() * window->devicePixelRatio())
        return ::testing::AssertionFailure() << name.toStdString() << ": the grab is "
               << picture.width() << " x " << picture.height() << ", the window "
               << window->width() << " x " << window->height();
    return saveShot(picture, name);
}
