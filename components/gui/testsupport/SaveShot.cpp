#include "SaveShot.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLockFile>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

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

} // namespace

::testing::AssertionResult saveShot(QWidget *widget, const QString &name)
{
    const QString root = qEnvironmentVariable("ZG_SCREENSHOT_DIR");
    if (root.isEmpty())
        return ::testing::AssertionFailure() << "ZG_SCREENSHOT_DIR is not set";
    if (!widget->isVisible())
        return ::testing::AssertionFailure() << "the widget is not shown";
    QDir dir(root);
    if (!dir.mkpath(QStringLiteral(".")))
        return ::testing::AssertionFailure() << "cannot create " << root.toStdString();
    QApplication::processEvents(); // pending layout requests and polish
    const QPixmap picture = widget->grab();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        return ::testing::AssertionFailure() << "cannot write " << path.toStdString();

    const QImage image(path);
    if (image.isNull())
        return ::testing::AssertionFailure() << path.toStdString() << " does not decode";
    const QSize expected = widget->size() * widget->devicePixelRatioF();
    if (image.size() != expected)
        return ::testing::AssertionFailure()
               << path.toStdString() << " is " << image.width() << "x" << image.height()
               << ", expected " << expected.width() << "x" << expected.height();
    if (isUniform(image))
        return ::testing::AssertionFailure() << path.toStdString() << " is one uniform colour";
    if (!writeIndex(dir))
        return ::testing::AssertionFailure() << "cannot write the index of " << root.toStdString();
    return ::testing::AssertionSuccess();
}
