// Placing a top-level window in the middle of the screen the player is looking at.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner that centres a window of `size` on `screen` (integer halves).
QPoint centeredOn(const QRect &screen, const QSize &size);

// Centres `window` on the screen under the mouse cursor (the primary screen when none is), then
// shows it normal, raises and activates it. Without any screen it is only shown.
void showCenteredOnCursorScreen(QWidget *window);
