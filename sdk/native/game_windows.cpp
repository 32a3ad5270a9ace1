#include "game_windows.h"

#include <QApplication>
#include <QSet>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

// The running Qt GUI application when the calling thread is its thread: Qt windows are read
// only there.
bool onQtGuiThread()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return application && QThread::currentThread() == application->thread();
}

// The windows of the library's own top-level widgets.
QSet<const QWindow *> libraryWindows()
{
    QSet<const QWindow *> windows;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return windows;
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->property(kLibraryWindowProperty).toBool() && widget->windowHandle())
            windows.insert(widget->windowHandle());
    }
    return windows;
}

// Only windows that have a native window are read: winId() would create one.
std::vector<QWindow *> nativeTopLevels()
{
    std::vector<QWindow *> windows;
    if (!onQtGuiThread())
        return windows;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->handle())
            windows.push_back(window);
    }
    return windows;
}

GameWindow describeQt(const QWindow *window)
{
    GameWindow entry;
    entry.handle = window->winId();
    entry.visible = window->isVisible();
    entry.minimised = window->windowStates() & Qt::WindowMinimized;
    entry.frame = window->frameGeometry();
    entry.restored = entry.frame; // Qt keeps a minimised window's normal geometry
    entry.caption = window->title().toStdString();
    return entry;
}

using Connection = std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)>;
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, std::free);
}

// One display connection with the atoms the window descriptions read.
class X11Display
{
public:
    X11Display()
        : m_connection(nullptr, xcb_disconnect)
    {
        if (!std::getenv("DISPLAY"))
            return;
        m_connection.reset(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(m_connection.get())) {
            m_connection.reset();
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(c())).data->root;
        m_clientList = atom("_NET_CLIENT_LIST");
        m_pid = atom("_NET_WM_PID");
        m_state = atom("_NET_WM_STATE");
        m_hidden = atom("_NET_WM_STATE_HIDDEN");
        m_name = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
    }

    explicit operator bool() const { return m_connection != nullptr; }

    std::vector<xcb_window_t> ClientsOfThisProcess() const
    {
        std::vector<xcb_window_t> own;
        for (const xcb_window_t id : Clients()) {
            const auto pid = values<std::uint32_t>(property(id, m_pid, XCB_ATOM_CARDINAL).get());
            if (!pid.empty() && pid.front() == std::uint32_t(::getpid()))
                own.push_back(id);
        }
        return own;
    }

    std::optional<GameWindow> Describe(xcb_window_t id) const
    {
        const auto geometry = owned(xcb_get_geometry_reply(c(), xcb_get_geometry(c(), id), nullptr));
        const auto origin = owned(xcb_translate_coordinates_reply(
            c(), xcb_translate_coordinates(c(), id, m_root, 0, 0), nullptr));
        const auto attributes = owned(
            xcb_get_window_attributes_reply(c(), xcb_get_window_attributes(c(), id), nullptr));
        if (!geometry || !origin || !attributes)
            return std::nullopt;
        GameWindow entry;
        entry.handle = id;
        for (const xcb_atom_t state :
             values<xcb_atom_t>(property(id, m_state, XCB_ATOM_ATOM).get()))
            entry.minimised = entry.minimised || state == m_hidden;
        // An iconified window is unmapped but, as a minimised window, still shown.
        entry.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE || entry.minimised;
        const int border = geometry->border_width;
        entry.frame = QRect(origin->dst_x - border, origin->dst_y - border,
                            geometry->width + 2 * border, geometry->height + 2 * border);
        entry.restored = entry.frame;
        entry.caption = text(property(id, m_name, m_utf8).get());
        if (entry.caption.empty())
            entry.caption = text(property(id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING).get());
        return entry;
    }

private:
    xcb_connection_t *c() const { return m_connection.get(); }

    // The window manager's client list; on a server without one, where no window is reparented
    // into a frame, the root's children are the clients.
    std::vector<xcb_window_t> Clients() const
    {
        const auto list = property(m_root, m_clientList, XCB_ATOM_WINDOW);
        if (list && list->type != XCB_ATOM_NONE)
            return values<xcb_window_t>(list.get());
        const auto tree = owned(xcb_query_tree_reply(c(), xcb_query_tree(c(), m_root), nullptr));
        if (!tree)
            return {};
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        return std::vector<xcb_window_t>(children,
                                         children + xcb_query_tree_children_length(tree.get()));
    }

    xcb_atom_t atom(const char *name) const
    {
        const auto reply = owned(xcb_intern_atom_reply(
            c(), xcb_intern_atom(c(), 1, std::uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    ReplyPtr<xcb_get_property_reply_t> property(xcb_window_t window, xcb_atom_t name,
                                                xcb_atom_t type) const
    {
        return owned(xcb_get_property_reply(
            c(), xcb_get_property(c(), 0, window, name, type, 0, 1 << 16), nullptr));
    }

    template <class Value>
    static std::vector<Value> values(const xcb_get_property_reply_t *reply)
    {
        if (!reply || reply->format != sizeof(Value) * 8)
            return {};
        const auto *begin = static_cast<const Value *>(xcb_get_property_value(reply));
        return std::vector<Value>(begin,
                                  begin + xcb_get_property_value_length(reply) / sizeof(Value));
    }

    static std::string text(const xcb_get_property_reply_t *reply)
    {
        if (!reply || reply->format != 8)
            return {};
        return std::string(static_cast<const char *>(xcb_get_property_value(reply)),
                           std::size_t(xcb_get_property_value_length(reply)));
    }

    Connection m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    xcb_atom_t m_hidden = XCB_ATOM_NONE;
    xcb_atom_t m_name = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
};

} // namespace

std::vector<GameWindow> LinuxGameWindows::List() const
{
    std::vector<GameWindow> list;
    const std::vector<QWindow *> qtWindows = nativeTopLevels();
    const QSet<const QWindow *> library = libraryWindows();
    for (const QWindow *window : qtWindows) {
        if (!library.contains(window))
            list.push_back(describeQt(window));
    }
    if (!list.empty())
        return list;
    // A game that is no Qt program: its X11 windows, the library's Qt windows left out.
    const X11Display display;
    if (!display)
        return list;
    QSet<std::uint64_t> ownQt;
    for (QWindow *window : qtWindows)
        ownQt.insert(window->winId());
    for (const xcb_window_t id : display.ClientsOfThisProcess()) {
        if (ownQt.contains(id))
            continue;
        if (std::optional<GameWindow> entry = display.Describe(id))
            list.push_back(*entry);
    }
    return list;
}

std::optional<GameWindow> LinuxGameWindows::Describe(std::uint64_t handle) const
{
    if (!handle)
        return std::nullopt;
    for (const QWindow *window : nativeTopLevels()) {
        if (window->winId() == handle)
            return describeQt(window);
    }
    if (handle > UINT32_MAX)
        return std::nullopt;
    const X11Display display;
    return display ? display.Describe(xcb_window_t(handle)) : std::nullopt;
}
