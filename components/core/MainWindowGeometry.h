// Keeps the main window's size and place fitted to the screen it is shown on. The arithmetic is
// a pair of pure functions; the two widget operations apply it to the main window, which, with
// the preferred and the floor size, comes from the input source the application installs.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QScreen;
class QWidget;

class MainWindowGeometry
{
public:
    struct Inputs
    {
        QWidget *window = nullptr; // the main window, null when there is none
        QSize preferred;           // the stored default size
        QSize floor;               // the smallest size
    };
    static void setInputSource(std::function<Inputs()> source);

    // Sizes the main window within 90% of the available area of the screen under the cursor
    // (else the primary screen) and places it near the centre.
    static void applyInitialGeometry();
    // Pulls a window that does not fit back into the screen's available area; a maximised
    // window, a null screen or no main window are left alone. Logs the change.
    static void clampToCurrentScreen(QScreen *screen);

    // The first size and place in `available`: 90% of the area capped by the preferred size,
    // never below the floor; centred, 17 pixels right and 41 up, not above or left of the area.
    static QRect initialGeometry(const QRect &available, const QSize &preferred,
                                 const QSize &floor);
    struct Clamp
    {
        QSize size;
        QPoint topLeft;
    };
    // The current size fitted as above; the frame's corner stays when the fitted rectangle lies
    // in the area (edges may touch), otherwise it is centred in the area.
    static Clamp clampedGeometry(const QRect &available, const QPoint &frameTopLeft,
                                 const QSize &current, const QSize &floor);
};
