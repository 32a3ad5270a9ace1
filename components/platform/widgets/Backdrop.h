// Translucent frameless windows (a dialog's shadow margin, the dimming layer of a modal dialog, a
// menu's rounded corners) count on the desktop's compositing manager to blend them over what lies
// beneath, as the desktop window manager always does on Windows. On an X display without one,
// their transparent pixels show black. `TranslucentBackdrops`, installed on the application,
// paints under the content of each translucent dialog window the picture of the screen beneath
// it, taken as the dialog shows, so it looks the same either way.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <functional>
#include <unordered_map>

class QRect;
class QScreen;
class QWidget;

namespace platform {

// Whether a compositing manager owns the X display's selection "_NET_WM_CM_S<screen>"; true when
// there is no X display to ask (the other platforms blend translucent windows themselves).
bool compositingManagerRunning();
// On the xcb platform without a compositing manager.
bool translucencyNeedsBackdrop();

// The picture of what `screen` shows in `area` (screen coordinates, cut to the screen).
struct ScreenPicture
{
    QPixmap pixmap; // null where there is no screen or it gives no picture
    QPoint at;      // its top-left corner on the screen
};
ScreenPicture grabScreen(QScreen *screen, const QRect &area);

class TranslucentBackdrops : public QObject
{
public:
    // Paints under every translucent dialog window that shows while `needed` holds.
    explicit TranslucentBackdrops(std::function<bool()> needed
                                  = &platform::translucencyNeedsBackdrop,
                                  QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The picture painted under `window` while it shows; null when none is.
    QPixmap picture(const QWidget *window) const;

private:
    void capture(QWidget *window);

    std::function<bool()> m_needed;
    std::unordered_map<const QObject *, ScreenPicture> m_pictures;
};

} // namespace platform
