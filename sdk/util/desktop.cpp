#include "desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The running Qt GUI application when the calling thread is its thread.
QGuiApplication *guiApplication()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return application && QThread::currentThread() == application->thread() ? application
                                                                            : nullptr;
}

// The centre of an X11 window in root coordinates; false when there is no display or window.
bool windowCentre(std::uint64_t window, QPoint &centre)
{
    if (window == 0 || window > UINT32_MAX || !std::getenv("DISPLAY"))
        return false;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(
        xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return false;
    const auto id = static_cast<xcb_window_t>(window);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), id), nullptr),
        std::free);
    if (!geometry)
        return false;
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(
            connection.get(),
            xcb_translate_coordinates(connection.get(), id, geometry->root, 0, 0), nullptr),
        std::free);
    if (!origin)
        return false;
    centre = QPoint(origin->dst_x + geometry->width / 2, origin->dst_y + geometry->height / 2);
    return true;
}

} // namespace

std::vector<MonitorInfo> QtMonitorSource::monitors() const
{
    std::vector<MonitorInfo> monitors;
    if (!guiApplication())
        return monitors;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        MonitorInfo monitor;
        monitor.handle = reinterpret_cast<std::uintptr_t>(screen);
        monitor.rect = {geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                        geometry.top() + geometry.height()};
        monitor.modeWidth = static_cast<std::int32_t>(geometry.width() * screen->devicePixelRatio());
        monitor.modeHeight =
            static_cast<std::int32_t>(geometry.height() * screen->devicePixelRatio());
        monitors.push_back(monitor);
    }
    return monitors;
}

std::uintptr_t QtMonitorSource::monitorOfWindow(std::uint64_t window) const
{
    QPoint centre;
    if (!guiApplication() || !windowCentre(window, centre))
        return 0;
    return reinterpret_cast<std::uintptr_t>(QGuiApplication::screenAt(centre));
}

bool CopyTextToClipboard(std::uint64_t, const std::u16string &text)
{
    if (!guiApplication())
        return false;
    QGuiApplication::clipboard()->setText(
        QString::fromUtf16(text.data(), static_cast<int>(text.size())));
    return true;
}
