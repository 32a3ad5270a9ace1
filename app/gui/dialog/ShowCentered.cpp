#include "ShowCentered.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint centeredOn(const QRect &screen, const QSize &size)
{
    return {screen.left() + (screen.width() - size.width()) / 2,
            screen.top() + (screen.height() - size.height()) / 2};
}

void showCenteredOnCursorScreen(QWidget *window)
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window->move(centeredOn(screen->geometry(), window->size()));
    window->showNormal();
    window->raise();
    window->activateWindow();
}
