// Images held in memory by an integer id, for QML views: "image://<name>/id=<n>" (or "<n>")
// shows the image stored under n. GUI thread.
#pragma once

#include <QHash>
#include <QImage>
#include <QQuickImageProvider>

class ImageProvider : public QQuickImageProvider
{
public:
    ImageProvider();

    // Stores a copy of `image` under `id`, replacing what was there.
    void setImage(const QImage &image, int id);

    // The image of the id text's number: the text after its first "=", or the whole text; a
    // text that is no decimal number names 0. An unknown id gets an empty image, then held.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QHash<int, QImage> m_images;
};
