#include "dpi_source.h"

#include <QGuiApplication>
#include <QScreen>

int QtDpiSource::LogicalDpiX() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 96;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? int(screen->logicalDotsPerInchX() + 0.5) : 96;
}
