// A system tray on a display, as a desktop panel gives one: it owns the tray selection of screen
// 0 and embeds each icon that asks to dock, side by side from its own top-left corner. Its thread
// answers the X server while the test waits on other things.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class TrayHost
{
public:
    TrayHost(const QString &display, QPoint at);
    ~TrayHost();
    TrayHost(const TrayHost &) = delete;
    TrayHost &operator=(const TrayHost &) = delete;

    bool ready() const { return m_window != 0; }
    // The screen area of the first docked icon; empty while none is docked.
    QRect firstIcon() const;

private:
    void run();
    void dock(xcb_window_t icon);
    void undock(xcb_window_t icon);

    static constexpr int kIconSize = 24;

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_opcode = 0;
    xcb_atom_t m_xembed = 0;
    xcb_atom_t m_stop = 0;
    QPoint m_at;
    mutable std::mutex m_mutex;
    std::vector<xcb_window_t> m_icons;
    std::thread m_thread;
};
