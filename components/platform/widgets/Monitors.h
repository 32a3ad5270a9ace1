// Windows' monitor and window-rectangle calls for frameless windows and pop-ups:
// MonitorFromPoint/MonitorFromWindow (MONITOR_DEFAULTTONEAREST) with GetMonitorInfoW,
// GetDpiForWindow (looked up at run time, so it may be missing), GetWindowRect and
// SetWindowPos (resize in place, no activation, no z-order change). Everything is in physical
// pixels: a screen keeps its top-left corner and its size is the logical size times its ratio.
// A failed query answers std::nullopt, as the Windows calls answer NULL or FALSE.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QWindow;

namespace platform {

struct MonitorInfo
{
    QString name;   // the device name, equal to the QScreen's name
    QRect rect;     // the monitor's rectangle
    QRect workArea; // the rectangle without the task bars
    int dpi = 96;   // the monitor's horizontal DPI
};

class MonitorSource
{
public:
    virtual ~MonitorSource() = default;

    // The monitor nearest to a point; nullopt when the query fails.
    virtual std::optional<MonitorInfo> monitorFromPoint(QPoint point) const = 0;
    // The monitor holding the window's centre, else the nearest one.
    virtual std::optional<MonitorInfo> monitorFromWindow(const QWindow *window) const = 0;
    // GetDpiForWindow: round(96 x the window's ratio); nullopt when the function is missing.
    virtual std::optional<int> dpiForWindow(const QWindow *window) const = 0;
    // The native window's outer rectangle.
    virtual QRect windowRect(const QWindow *window) const = 0;
    // Resizes the native window, keeping its top-left corner; false when refused.
    virtual bool resizeWindow(QWindow *window, QSize size) = 0;
};

class Monitors
{
public:
    // The source in use: the application's screens unless a test installed another.
    static MonitorSource &source();
    // Replaces the source (tests); null puts back the application's screens.
    static void setSource(std::unique_ptr<MonitorSource> source);

    // The window's DPI: 96 when GetDpiForWindow is missing or answers 0.
    static int windowDpi(const QWindow *window);

    // Logical <-> physical for a point or rectangle on the window's screen.
    static QPoint toPhysical(const QWindow *window, QPoint logical);
    static QPoint toLogical(const QWindow *window, QPoint physical);
    static QRect toPhysical(const QWindow *window, const QRect &logical);
    static QRect toLogical(const QWindow *window, const QRect &physical);
};

// The application's screens as monitors.
class ScreenMonitors : public MonitorSource
{
public:
    std::optional<MonitorInfo> monitorFromPoint(QPoint point) const override;
    std::optional<MonitorInfo> monitorFromWindow(const QWindow *window) const override;
    std::optional<int> dpiForWindow(const QWindow *window) const override;
    QRect windowRect(const QWindow *window) const override;
    bool resizeWindow(QWindow *window, QSize size) override;
};

} // namespace platform
