// Translucent frameless windows (a dialog's shadow margin, the dimming layer of a modal dialog)
// count on the desktop's compositing manager to blend them over what lies beneath, as the desktop
// window manager always does on Windows. On an X display without one, their transparent pixels
// show black. A `Backdrop` on such a window paints, under the window's own content, the picture
// of the screen beneath it taken as it is shown, so the window looks the same either way.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <functional>

class QWidget;

namespace platform {

// Whether a compositing manager owns the X display's selection "_NET_WM_CM_S<screen>"; true when
// there is no X display to ask (the other platforms blend translucent windows themselves).
bool compositingManagerRunning();
// On the xcb platform without a compositing manager.
bool translucencyNeedsBackdrop();

class Backdrop : public QObject
{
public:
    // Paints under the top-level `window` (which owns it) whenever `needed` holds as it shows.
    explicit Backdrop(QWidget *window,
                      std::function<bool()> needed = &platform::translucencyNeedsBackdrop);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The picture taken at the last show; null when none is painted.
    const QPixmap &picture() const { return m_picture; }

private:
    void capture();

    QWidget *m_window;
    std::function<bool()> m_needed;
    QPixmap m_picture;
    QPoint m_pictureAt; // the picture's top-left corner on the screen
};

} // namespace platform
