/*
 * Converts between logical and physical pixels about the top-left corner of a window's screen, and
 * answers monitor queries through a replaceable source. Calls go through `Monitors::source()`,
 * which picks the installed replacement or a static `ScreenMonitors`. That default in turn uses
 * the `Monitors` conversions for window rectangles, so both directions share one ratio and origin
 * per window. Without a window or screen the origin is (0, 0), and without a window the ratio is
 * 1.
 */
#include "Monitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <limits>

namespace platform {
namespace {

std::unique_ptr<MonitorSource> &installed()
{
    static std::unique_ptr<MonitorSource> source;
    return source;
}

QPoint screenOrigin(const QWindow *window)
{
    const QScreen *screen = window ? window->screen() : nullptr;
    return screen ? screen->geometry().topLeft() : QPoint();
}

qreal ratioOf(const QWindow *window)
{
    return window ? window->devicePixelRatio() : 1.0;
}

// Only the offset from the screen's corner is scaled. On a screen at (1920, 0) with ratio 1.5, a
// 400x300 rectangle at (2020, 100) becomes 600x450 at (2070, 150).
QRect physicalRect(const QScreen *screen, const QRect &logical)
{
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const QPoint topLeft = origin + (logical.topLeft() - origin) * ratio;
    return QRect(topLeft, logical.size() * ratio);
}

MonitorInfo infoOf(const QScreen *screen)
{
    MonitorInfo info;
    info.name = screen->name();
    info.rect = physicalRect(screen, screen->geometry());
    info.workArea = physicalRect(screen, screen->availableGeometry());
    info.dpi = int(std::lround(96.0 * screen->devicePixelRatio()));
    return info;
}

// Zero inside the rectangle. The differences are widened before squaring because 50000 squared no
// longer fits an int.
qint64 distanceSquared(const QRect &rect, QPoint point)
{
    const qint64 dx = point.x() < rect.left()    ? rect.left() - point.x()
                      : point.x() > rect.right() ? point.x() - rect.right()
                                                 : 0;
    const qint64 dy = point.y() < rect.top()      ? rect.top() - point.y()
                      : point.y() > rect.bottom() ? point.y() - rect.bottom()
                                                  : 0;
    return dx * dx + dy * dy;
}

} // namespace

MonitorSource &Monitors::source()
{
    static ScreenMonitors screens;
    const std::unique_ptr<MonitorSource> &replaced = installed();
    return replaced ? *replaced : static_cast<MonitorSource &>(screens);
}

void Monitors::setSource(std::unique_ptr<MonitorSource> source)
{
    installed() = std::move(source);
}

int Monitors::windowDpi(const QWindow *window)
{
    const std::optional<int> dpi = source().dpiForWindow(window);
    // A source may also answer zero or less, so callers can divide by the result.
    return dpi && *dpi > 0 ? *dpi : 96;
}

QPoint Monitors::toPhysical(const QWindow *window, QPoint logical)
{
    const QPoint origin = screenOrigin(window);
    return origin + (logical - origin) * ratioOf(window);
}

QPoint Monitors::toLogical(const QWindow *window, QPoint physical)
{
    const QPoint origin = screenOrigin(window);
    return origin + (physical - origin) / ratioOf(window);
}

QRect Monitors::toPhysical(const QWindow *window, const QRect &logical)
{
    return QRect(toPhysical(window, logical.topLeft()), logical.size() * ratioOf(window));
}

QRect Monitors::toLogical(const QWindow *window, const QRect &physical)
{
    return QRect(toLogical(window, physical.topLeft()), physical.size() / ratioOf(window));
}

std::optional<MonitorInfo> ScreenMonitors::monitorFromPoint(QPoint point) const
{
    const QScreen *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const qint64 distance = distanceSquared(physicalRect(screen, screen->geometry()), point);
        // The strict comparison keeps the earlier screen on a tie, and a point inside a screen
        // gives 0, which no later screen can beat.
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    if (!nearest)
        return std::nullopt;
    return infoOf(nearest);
}

std::optional<MonitorInfo> ScreenMonitors::monitorFromWindow(const QWindow *window) const
{
    if (!window)
        return std::nullopt;
    return monitorFromPoint(windowRect(window).center());
}

std::optional<int> ScreenMonitors::dpiForWindow(const QWindow *window) const
{
    return int(std::lround(96.0 * ratioOf(window)));
}

QRect ScreenMonitors::windowRect(const QWindow *window) const
{
    return window ? Monitors::toPhysical(window, window->frameGeometry()) : QRect();
}

bool ScreenMonitors::resizeWindow(QWindow *window, QSize size)
{
    // `isEmpty` also refuses a size with just one side at zero or below.
    if (!window || size.isEmpty())
        return false;
    window->resize(size / ratioOf(window));
    return true;
}

} // namespace platform
