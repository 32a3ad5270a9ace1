#include "TrayHost.h"

#include "XcbAtom.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::uint32_t kRequestDock = 0;
constexpr std::uint32_t kEmbeddedNotify = 0;

void sendMessage(xcb_connection_t *connection, xcb_window_t to, xcb_atom_t type,
                 std::uint32_t eventMask, std::initializer_list<std::uint32_t> data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = to;
    message.type = type;
    int i = 0;
    for (std::uint32_t value : data)
        message.data.data32[i++] = value;
    xcb_send_event(connection, 0, to, eventMask, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace

TrayHost::TrayHost(const QString &display, QPoint at) : m_at(at)
{
    m_connection = xcb_connect(display.toUtf8().constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const xcb_atom_t selection = internAtom(m_connection, "_NET_SYSTEM_TRAY_S0");
    const xcb_atom_t manager = internAtom(m_connection, "MANAGER");
    m_opcode = internAtom(m_connection, "_NET_SYSTEM_TRAY_OPCODE");
    m_xembed = internAtom(m_connection, "_XEMBED");
    m_stop = internAtom(m_connection, "ZG_TRAY_HOST_STOP");

    // A panel strip of its own, outside any window manager's reach.
    const xcb_window_t window = xcb_generate_id(m_connection);
    const std::uint32_t values[] = {0x2b2d31, 1, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, std::int16_t(at.x()),
                      std::int16_t(at.y()), 8 * kIconSize, kIconSize, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(m_connection, window);
    xcb_set_selection_owner(m_connection, window, selection, XCB_CURRENT_TIME);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(m_connection,
                                      xcb_get_selection_owner(m_connection, selection), nullptr),
        &std::free);
    if (!owner || owner->owner != window)
        return;
    // Programs already running learn of the new tray from the root window.
    sendMessage(m_connection, screen->root, manager, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                {XCB_CURRENT_TIME, selection, window, 0, 0});
    m_window = window;
    m_thread = std::thread([this] { run(); });
}

TrayHost::~TrayHost()
{
    if (m_thread.joinable()) {
        sendMessage(m_connection, m_window, m_stop, 0, {0, 0, 0, 0, 0});
        m_thread.join();
    }
    xcb_disconnect(m_connection);
}

QRect TrayHost::firstIcon() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto docked = std::find_if(m_icons.begin(), m_icons.end(),
                                     [](xcb_window_t icon) { return icon != 0; });
    if (docked == m_icons.end())
        return {};
    return QRect(m_at + QPoint(int(docked - m_icons.begin()) * kIconSize, 0),
                 QSize(kIconSize, kIconSize));
}

void TrayHost::run()
{
    while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> held(event, &std::free);
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
            undock(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (message->type == m_stop)
            return;
        if (message->type == m_opcode && message->data.data32[1] == kRequestDock)
            dock(message->data.data32[2]);
    }
}

void TrayHost::dock(xcb_window_t icon)
{
    // The first free place: an icon whose program ended left its place.
    int index = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto free = std::find(m_icons.begin(), m_icons.end(), xcb_window_t(0));
        index = int(free - m_icons.begin());
        if (free == m_icons.end())
            m_icons.push_back(0);
    }
    const std::uint32_t size[] = {kIconSize, kIconSize};
    xcb_reparent_window(m_connection, icon, m_window, std::int16_t(index * kIconSize), 0);
    xcb_configure_window(m_connection, icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         size);
    xcb_map_window(m_connection, icon);
    sendMessage(m_connection, icon, m_xembed, 0,
                {XCB_CURRENT_TIME, kEmbeddedNotify, 0, m_window, 0});
    std::lock_guard<std::mutex> lock(m_mutex);
    m_icons[std::size_t(index)] = icon;
}

void TrayHost::undock(xcb_window_t icon)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::replace(m_icons.begin(), m_icons.end(), icon, xcb_window_t(0));
}
