/*
 * Answers monitor, DPI and geometry queries from plain fields that a test fills in, so that code
 * under test meets whatever screen layout the test describes. A window query runs through
 * windowRect to a centre point and on to monitorFromPoint, so one list and one failure switch
 * steer both lookups. The scope class hands the fake over as the current source and resets the
 * source when it ends.
 */
#include "FakeMonitors.h"

#include <QWindow>

#include <limits>

namespace platform {

std::optional<MonitorInfo> FakeMonitors::monitorFromPoint(QPoint point) const
{
    if (failQueries || monitors.isEmpty())
        return std::nullopt;
    const MonitorInfo *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const MonitorInfo &monitor : monitors) {
        const QRect &r = monitor.rect;
        // Distance to the rectangle along one axis, 0 inside it: with left 0 and right 99, x = 120
        // gives max(-120, 0, 21) = 21. Widening to 64 bits comes before the subtraction so that
        // far-off coordinates cannot overflow.
        const qint64 dx
            = std::max({qint64(r.left()) - point.x(), qint64(0), qint64(point.x()) - r.right()});
        const qint64 dy
            = std::max({qint64(r.top()) - point.y(), qint64(0), qint64(point.y()) - r.bottom()});
        // Strictly less, so of two equally near monitors the earlier in the list wins.
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &monitor;
        }
    }
    return *nearest;
}

std::optional<MonitorInfo> FakeMonitors::monitorFromWindow(const QWindow *window) const
{
    return monitorFromPoint(windowRect(window).center());
}

std::optional<int> FakeMonitors::dpiForWindow(const QWindow *) const
{
    return dpi;
}

QRect FakeMonitors::windowRect(const QWindow *window) const
{
    if (windowRects.contains(window))
        return windowRects.value(window);
    return window ? Monitors::toPhysical(window, window->frameGeometry()) : QRect();
}

bool FakeMonitors::resizeWindow(QWindow *window, QSize size)
{
    // Recorded before the checks, so a refused request shows up too.
    resizes.append(size);
    if (!window || size.isEmpty())
        return false;
    window->resize(size / window->devicePixelRatio());
    return true;
}

FakeMonitorsScope::FakeMonitorsScope()
{
    auto fake = std::make_unique<FakeMonitors>();
    // The pointer is taken before the move leaves `fake` empty.
    m_fake = fake.get();
    Monitors::setSource(std::move(fake));
}

FakeMonitorsScope::~FakeMonitorsScope()
{
    Monitors::setSource(nullptr);
}

} // namespace platform
