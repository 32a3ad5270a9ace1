#include "XWindowFinder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

XWindowFinder::XWindowFinder(const std::string &display)
    : m_connection(xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr))
{
    if (connected())
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

XWindowFinder::~XWindowFinder()
{
    xcb_disconnect(m_connection);
}

XWindow XWindowFinder::find(const QByteArray &title, qint64 pid) const
{
    XWindow found;
    if (!connected())
        return found;
    xcb_query_tree_reply_t *tree
        = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found.viewable; ++i) {
        if (property(children[i], "_NET_WM_NAME", atom("UTF8_STRING")) != title)
            continue;
        if (pid > 0) {
            const QByteArray owner = property(children[i], "_NET_WM_PID", XCB_ATOM_CARDINAL);
            std::uint32_t value = 0;
            if (owner.size() == sizeof value)
                std::memcpy(&value, owner.constData(), sizeof value);
            if (value != pid)
                continue;
        }
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            m_connection, xcb_get_geometry(m_connection, children[i]), nullptr);
        found.id = children[i];
        found.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        found.size = geometry ? QSize(geometry->width, geometry->height) : QSize();
        std::free(attributes);
        std::free(geometry);
    }
    std::free(tree);
    return found;
}

QByteArray XWindowFinder::property(xcb_window_t window, const char *name, xcb_atom_t type) const
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(name), type, 0, 1024),
        nullptr);
    QByteArray value;
    if (reply)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

xcb_atom_t XWindowFinder::atom(const char *name) const
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return value;
}
