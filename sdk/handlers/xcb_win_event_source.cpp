// The X11 window-event source over xcb.
#include "win_event_source.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kLocationChange = 32779;
constexpr std::uint32_t kShow = 32770;
constexpr std::uint32_t kHide = 32771;
constexpr std::uint32_t kMinimizeStart = 22;
constexpr std::uint32_t kMinimizeEnd = 23;

template<typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

class XcbWinEventSource : public WinEventSource
{
public:
    XcbWinEventSource()
    {
        if (!std::getenv("DISPLAY"))
            return;
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return;
        }
        m_connection = connection;
        m_wmState = atom("_NET_WM_STATE");
        m_hidden = atom("_NET_WM_STATE_HIDDEN");
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                       QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { readEvents(); });
    }

    ~XcbWinEventSource() override
    {
        m_notifier.reset();
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    bool WindowExists(std::uint64_t window) override
    {
        if (!m_connection || window == 0 || window > UINT32_MAX)
            return false;
        ReplyPointer<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(
                m_connection,
                xcb_get_window_attributes(m_connection, static_cast<xcb_window_t>(window)),
                nullptr),
            std::free);
        readQueuedEvents();
        return reply != nullptr;
    }

    HookHandle SetHook(std::uint32_t first, std::uint32_t last, std::uint64_t window,
                       Procedure procedure) override
    {
        if (!m_connection || window == 0 || window > UINT32_MAX)
            return 0;
        const auto id = static_cast<xcb_window_t>(window);
        if (!select(id, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE))
            return 0;
        if (m_windows.count(id) == 0)
            m_windows[id] = isHidden(id);
        const HookHandle hook = ++m_lastHook;
        m_hooks[hook] = {first, last, id, std::move(procedure)};
        readQueuedEvents();
        return hook;
    }

    void Unhook(HookHandle hook) override
    {
        const auto found = m_hooks.find(hook);
        if (found == m_hooks.end())
            return;
        const xcb_window_t window = found->second.window;
        m_hooks.erase(found);
        for (const auto &entry : m_hooks) {
            if (entry.second.window == window)
                return;
        }
        m_windows.erase(window);
        select(window, 0);
        readQueuedEvents();
    }

private:
    struct Hook
    {
        std::uint32_t first;
        std::uint32_t last;
        xcb_window_t window;
        Procedure procedure;
    };

    xcb_atom_t atom(const char *name)
    {
        ReplyPointer<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, 0,
                                                  static_cast<std::uint16_t>(strlen(name)), name),
                                  nullptr),
            std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Sets this connection's event mask on the window; waits until the server has applied it.
    bool select(xcb_window_t window, std::uint32_t mask)
    {
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, window,
                                                               XCB_CW_EVENT_MASK, &mask));
        std::free(error);
        return error == nullptr;
    }

    bool isHidden(xcb_window_t window)
    {
        ReplyPointer<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, m_wmState,
                                                    XCB_ATOM_ATOM, 0, 1024),
                                   nullptr),
            std::free);
        if (!reply || reply->format != 32)
            return false;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == m_hidden)
                return true;
        }
        return false;
    }

    // A round trip may have queued events inside xcb without the socket becoming readable
    // again; they are read on the next turn of the event loop.
    void readQueuedEvents()
    {
        QMetaObject::invokeMethod(
            m_notifier.get(), [this] { readEvents(); }, Qt::QueuedConnection);
    }

    void readEvents()
    {
        while (xcb_generic_event_t *raw = xcb_poll_for_event(m_connection)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, std::free);
            xcb_window_t window = XCB_WINDOW_NONE;
            std::uint32_t id = 0;
            switch (event->response_type & 0x7F) {
            case XCB_CONFIGURE_NOTIFY: {
                const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(raw);
                if (configure->event == configure->window) {
                    window = configure->window;
                    id = kLocationChange;
                }
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(raw);
                if (map->event == map->window) {
                    window = map->window;
                    id = kShow;
                }
                break;
            }
            case XCB_UNMAP_NOTIFY: {
                const auto *unmap = reinterpret_cast<xcb_unmap_notify_event_t *>(raw);
                if (unmap->event == unmap->window) {
                    window = unmap->window;
                    id = kHide;
                }
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto *property = reinterpret_cast<xcb_property_notify_event_t *>(raw);
                const auto known = m_windows.find(property->window);
                if (property->atom != m_wmState || known == m_windows.end())
                    break;
                const bool hidden = isHidden(property->window);
                if (hidden != known->second) {
                    known->second = hidden;
                    window = property->window;
                    id = hidden ? kMinimizeStart : kMinimizeEnd;
                }
                break;
            }
            default:
                break;
            }
            if (id != 0)
                deliver(window, id);
        }
    }

    // A procedure may unhook (its own or another hook), so each hook is looked up again.
    void deliver(xcb_window_t window, std::uint32_t id)
    {
        std::vector<HookHandle> hooks;
        for (const auto &entry : m_hooks) {
            if (entry.second.window == window && id >= entry.second.first && id <= entry.second.last)
                hooks.push_back(entry.first);
        }
        for (const HookHandle hook : hooks) {
            const auto found = m_hooks.find(hook);
            if (found != m_hooks.end()) {
                const Procedure procedure = found->second.procedure;
                procedure(hook, id, window, 0, 0);
            }
        }
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
    xcb_atom_t m_hidden = XCB_ATOM_NONE;
    std::unique_ptr<QSocketNotifier> m_notifier;
    HookHandle m_lastHook = 0;
    std::map<HookHandle, Hook> m_hooks;
    std::map<xcb_window_t, bool> m_windows; // watched window -> hidden
};

} // namespace

std::unique_ptr<WinEventSource> CreateXcbWinEventSource()
{
    return std::make_unique<XcbWinEventSource>();
}
