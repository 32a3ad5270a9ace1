/*
 * Gathers independent helpers that draw SVG icons and query screens, folders and windows through
 * Qt. They share no state; only the screen size text is kept between calls, in a static local. The
 * helpers touch widgets, pixmaps or the cursor, so they need a running GUI application.
 */
#include "GuiUtil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <spdlog/spdlog.h>

#include <cmath>

namespace Util {

QPixmap svgPixmap(const QString &path, QSize size, qreal ratio)
{
    if (ratio <= 0)
        ratio = 1;
    // The buffer is sized in device pixels: 16x16 at ratio 1.5 gives 24x24.
    QPixmap pixmap(qRound(size.width() * ratio), qRound(size.height() * ratio));
    pixmap.fill(Qt::transparent);
    // With the ratio set, the painter works in logical units, so rendering into the 16x16
    // rectangle below fills all 24x24 pixels.
    pixmap.setDevicePixelRatio(ratio);
    if (path.isEmpty())
        return pixmap;
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

bool getDpiForMonitor(QScreen *monitor, int *dpiX, int *dpiY)
{
    if (!monitor || !dpiX || !dpiY)
        return false;
    *dpiX = static_cast<int>(std::lround(monitor->logicalDotsPerInchX()));
    *dpiY = static_cast<int>(std::lround(monitor->logicalDotsPerInchY()));
    return true;
}

QString screenResolution()
{
    // The lambda runs once, so moving the cursor or changing the screen later does not alter the
    // text.
    static const QString resolution = [] {
        const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        const QSize size = screen ? screen->size() : QSize(1024, 768);
        return QStringLiteral("%1X%2").arg(size.width()).arg(size.height());
    }();
    return resolution;
}

QString selectDirectory(QWidget *parent)
{
    const QString folder = QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("KIV", "select_dir"), QDir::homePath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        SPDLOG_WARN("[rp] user cancel select {}", folder.toStdString());
    else
        SPDLOG_INFO("[rp] select directory is {}", folder.toStdString());
    return folder;
}

QMainWindow *topLevelMainWindow()
{
    // With several main windows, the result depends on the order of Qt's list.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<QMainWindow *>(widget))
            return window;
    }
    return nullptr;
}

} // namespace Util
