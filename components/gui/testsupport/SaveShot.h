// Pictures of widgets for review: `saveShot` grabs a shown, laid-out widget and writes
// <build dir>/screenshots/<test binary>/<name>.png, with an index.html per folder that shows every
// picture with its name. The folder comes from ZG_SCREENSHOT_DIR, which every widget test gets.
#pragma once

#include <gtest/gtest.h>

#include <QRect>
#include <QRgb>
#include <QString>

class QImage;
class QQuickWindow;
class QWidget;

// Fails when the folder is not set, the file cannot be written or read back, its size is not the
// widget's size times its device pixel ratio, it is one uniform colour, or the text of a shown,
// enabled label differs from the opaque colour under it by a contrast below 3:1 (the picture is
// written all the same).
::testing::AssertionResult saveShot(QWidget *widget, const QString &name);
// The same for a picture of `widget` taken otherwise (its window's grab of its area, which shows
// what its parents paint under it).
::testing::AssertionResult saveShot(QWidget *widget, const QImage &picture, const QString &name);
// The same for a shown QML window (a frameless pop-up of a QML view), grabbed from its scene.
::testing::AssertionResult saveShot(QQuickWindow *window, const QString &name);
// The same for a picture taken otherwise (another program's window on a virtual display).
::testing::AssertionResult saveShot(const QImage &picture, const QString &name);

// The colour most pixels of `area` have in `image`, with its alpha.
QRgb commonColour(const QImage &image, const QRect &area);
