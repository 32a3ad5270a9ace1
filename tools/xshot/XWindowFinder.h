// The X server's top-level windows as a screenshot tool sees them: found by title (and process),
// with their map state and size.
#pragma once

#include <QByteArray>
#include <QSize>

#include <xcb/xcb.h>

#include <string>

struct XWindow
{
    xcb_window_t id = 0;
    bool viewable = false;
    QSize size;
};

class XWindowFinder
{
public:
    // Connects to `display` (empty: $DISPLAY).
    explicit XWindowFinder(const std::string &display);
    ~XWindowFinder();
    XWindowFinder(const XWindowFinder &) = delete;
    XWindowFinder &operator=(const XWindowFinder &) = delete;

    bool connected() const { return m_connection && !xcb_connection_has_error(m_connection); }
    // The first top-level window whose _NET_WM_NAME is `title` and, when `pid` > 0, whose
    // _NET_WM_PID is `pid`, preferring a viewable one; id 0 when there is none.
    XWindow find(const QByteArray &title, qint64 pid) const;

private:
    QByteArray property(xcb_window_t window, const char *name, xcb_atom_t type) const;
    xcb_atom_t atom(const char *name) const;

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
};
