// A monitor source for tests: a list of monitors, a switch that makes every query fail, a DPI
// answer (or a missing GetDpiForWindow), window rectangles that a test sets, and a record of the
// native resizes asked for. Installed with Monitors::setSource.
#pragma once

#include "Monitors.h"

#include <QHash>
#include <QVector>

namespace platform {

class FakeMonitors : public MonitorSource
{
public:
    QVector<MonitorInfo> monitors;
    bool failQueries = false;
    std::optional<int> dpi = 96;               // nullopt: GetDpiForWindow is missing
    QHash<const QWindow *, QRect> windowRects; // else the window's own rectangle
    QVector<QSize> resizes;

    std::optional<MonitorInfo> monitorFromPoint(QPoint point) const override;
    std::optional<MonitorInfo> monitorFromWindow(const QWindow *window) const override;
    std::optional<int> dpiForWindow(const QWindow *window) const override;
    QRect windowRect(const QWindow *window) const override;
    bool resizeWindow(QWindow *window, QSize size) override;
};

// Installs a FakeMonitors for the scope and puts the application's screens back after it.
class FakeMonitorsScope
{
public:
    FakeMonitorsScope();
    ~FakeMonitorsScope();
    FakeMonitors &operator*() const { return *m_fake; }
    FakeMonitors *operator->() const { return m_fake; }

private:
    FakeMonitors *m_fake;
};

} // namespace platform
