/*
 * Serves stored images to QML from a hash, keyed by the number imageId reads out of the requested
 * text.
 */
#include "ImageProvider.h"

#include <QPixmap>

namespace {

int imageId(const QString &text)
{
    // In "id=12" the "=" is at index 2, so mid(3) leaves "12".
    const int equals = text.indexOf('=');
    return (equals < 0 ? text : text.mid(equals + 1)).toInt();
}

} // namespace

ImageProvider::ImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

void ImageProvider::setImage(const QImage &image, int id)
{
    m_images.insert(id, image);
}

QImage ImageProvider::requestImage(const QString &id, QSize *, const QSize &)
{
    return m_images[imageId(id)];
}

QPixmap ImageProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    return QPixmap::fromImage(requestImage(id, size, requestedSize));
}
