/*
 * Drives an X server over one XCB connection, mixing requests that wait for a reply with input
 * events that are only queued. The constructor loads the keyboard table and subscribes to changes
 * below the root window, and the lookups and input calls rely on both. Clicks and typed keys go
 * through fakeInput and end in sync, so the server has handled them on return. WaitForWindow
 * alternates windowsOf with waitForChange: each listing subscribes to the titles of the windows it
 * examines, so a later title change ends the wait.
 */
#include "VirtualPlayer.h"

#include "XcbAtom.h"

#include <xcb/xcbext.h>

#include <poll.h>
#include <sys/uio.h>

#include <QDeadlineTimer>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kWindowDeadlineMs = 60000; // a hang guard, never a wait for an event

// The request of the XTEST extension that fakes one input event (minor opcode 2).
struct FakeInputRequest
{
    std::uint8_t majorOpcode;
    std::uint8_t minorOpcode;
    std::uint16_t length;
    std::uint8_t type;
    std::uint8_t detail;
    std::uint8_t pad0[2];
    std::uint32_t time;
    xcb_window_t root;
    std::uint8_t pad1[8];
    std::int16_t rootX;
    std::int16_t rootY;
    std::uint8_t pad2[7];
    std::uint8_t deviceId;
};
// The struct is sent byte for byte, so its size must match the protocol. A multiple of four also
// means the request needs no padding part.
static_assert(sizeof(FakeInputRequest) == 36, "the request's wire size");

constexpr std::uint8_t kFakeInput = 2;
constexpr std::uint8_t kKeyPress = 2, kKeyRelease = 3, kButtonPress = 4, kButtonRelease = 5,
                       kMotionNotify = 6;
constexpr std::uint8_t kLeftButton = 1;
constexpr xcb_keysym_t kShiftKeysym = 0xffe1;

// XCB allocates replies with malloc and leaves them to the caller, hence free as the deleter. A
// null reply is simply not freed.
template<class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template<class Reply>
Owned<Reply> own(Reply *reply)
{
    return Owned<Reply>(reply, &std::free);
}

// XCB uses this object to look up and cache the extension's opcode per connection, so it is not
// const and outlives the requests.
xcb_extension_t g_xtest = {"XTEST", 0};

} // namespace

VirtualPlayer::VirtualPlayer(const std::string &display)
    : m_connection(xcb_connect(display.c_str(), nullptr))
{
    // xcb_connect returns an object even on failure, so the destructor can disconnect it either
    // way.
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    m_root = xcb_setup_roots_iterator(setup).data->root;
    const auto extension = own(xcb_query_extension_reply(
        m_connection, xcb_query_extension(m_connection, 5, "XTEST"), nullptr));
    if (!extension || !extension->present)
        return;
    m_firstKeycode = setup->min_keycode;
    // Keycodes start at 8 or above, so the count fits a byte: 8 to 255 gives 248.
    const auto count = std::uint8_t(setup->max_keycode - setup->min_keycode + 1);
    const auto mapping = own(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, m_firstKeycode, count), nullptr));
    if (!mapping)
        return;
    m_keysymsPerKey = mapping->keysyms_per_keycode;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // Copied because the reply that holds the keysyms is freed when the constructor ends.
    m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
    // Set only after the keyboard table has loaded, so ready() vouches for that too. fakeInput
    // does not read it.
    m_testOpcode = extension->major_opcode;
    // Maps, unmaps and moves of top-level windows wake waitForChange.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    sync();
}

VirtualPlayer::~VirtualPlayer()
{
    xcb_disconnect(m_connection);
}

std::vector<VirtualPlayer::Window> VirtualPlayer::windowsOf(qint64 pid)
{
    std::vector<Window> found;
    const auto tree = own(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return found;
    const xcb_atom_t pidAtom = internAtom(m_connection, "_NET_WM_PID");
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        const auto attributes = own(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        // A window can vanish after the tree was read; its reply is then null and it is skipped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const auto owner = own(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        // A window without the property yields a length of 0, so the value is read only when
        // exactly four bytes came.
        if (!owner || xcb_get_property_value_length(owner.get()) != 4
            || *static_cast<const std::uint32_t *>(xcb_get_property_value(owner.get())) != pid)
            continue;
        // A change of its title wakes waitForChange as well.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Subscribed before the title is read: a change after the reading then raises an event
        // instead of being missed.
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
        const auto geometry = own(xcb_get_geometry_reply(
            m_connection, xcb_get_geometry(m_connection, window), nullptr));
        if (!geometry)
            continue;
        // The position is relative to the parent, which is the root here, so it is a screen
        // position.
        found.push_back(
            {window, titleOf(window),
             QRect(geometry->x, geometry->y, geometry->width, geometry->height)});
    }
    return found;
}

QString VirtualPlayer::titleOf(xcb_window_t window)
{
    // The length is in units of four bytes, so a title is cut after 1024 bytes.
    const auto title = own(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, internAtom(m_connection, "_NET_WM_NAME"),
                         internAtom(m_connection, "UTF8_STRING"), 0, 256),
        nullptr));
    if (!title)
        return QString();
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(title.get())),
                             xcb_get_property_value_length(title.get()));
}

QImage VirtualPlayer::look(const QRect &area)
{
    const auto image = own(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, std::int16_t(area.x()),
                      std::int16_t(area.y()), std::uint16_t(area.width()),
                      std::uint16_t(area.height()), ~0u),
        nullptr));
    // The reply is null when the server refuses the area, for instance one reaching off the
    // screen. The length check keeps the copy below within the data: 100 by 50 pixels need 20000
    // bytes.
    if (!image || xcb_get_image_data_length(image.get()) < area.width() * area.height() * 4)
        return QImage();
    // A 24-bit screen hands out 32-bit pixels, blue first: Qt's RGB32 on this machine.
    QImage picture(area.size(), QImage::Format_RGB32);
    std::memcpy(picture.bits(), xcb_get_image_data(image.get()),
                std::size_t(area.width()) * std::size_t(area.height()) * 4);
    return picture;
}

void VirtualPlayer::fakeInput(std::uint8_t type, std::uint8_t detail, std::int16_t x,
                              std::int16_t y)
{
    FakeInputRequest request{};
    request.type = type;
    request.detail = detail;
    // The root names the screen for a motion; keys and buttons take no window.
    request.root = type == kMotionNotify ? m_root : XCB_NONE;
    request.rootX = x;
    request.rootY = y;
    // XCB fills the opcodes and the length, and needs two free slots before the parts.
    iovec parts[3] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    const xcb_protocol_request_t protocol = {1, &g_xtest, kFakeInput, 1};
    // This only queues the request; the callers' sync pushes it out.
    xcb_send_request(m_connection, 0, parts + 2, &protocol);
}

void VirtualPlayer::click(QPoint at)
{
    // The pointer moves first because a button event lands wherever the pointer is.
    fakeInput(kMotionNotify, 0, std::int16_t(at.x()), std::int16_t(at.y()));
    fakeInput(kButtonPress, kLeftButton);
    fakeInput(kButtonRelease, kLeftButton);
    sync();
}

std::pair<xcb_keycode_t, bool> VirtualPlayer::keyOf(std::uint32_t keysym) const
{
    // The table holds m_keysymsPerKey entries per key, column 0 plain and column 1 with Shift.
    // With first keycode 8 and 4 entries per key, index 121 is column 1 of key 38. The size test
    // also avoids dividing by zero when no table was loaded.
    for (std::size_t i = 0; m_keysymsPerKey > 0 && i < m_keysyms.size(); ++i) {
        const int column = int(i % std::size_t(m_keysymsPerKey));
        if (column < 2 && m_keysyms[i] == keysym)
            return {xcb_keycode_t(m_firstKeycode + i / std::size_t(m_keysymsPerKey)), column == 1};
    }
    return {0, false};
}

bool VirtualPlayer::type(const QString &text)
{
    const xcb_keycode_t shift = keyOf(kShiftKeysym).first;
    for (const QChar character : text) {
        // A printable Latin-1 character's keysym is its code.
        const auto [key, shifted] = keyOf(character.unicode());
        // Characters ahead of a rejected one have already been queued.
        if (!key || character.unicode() < 0x20 || character.unicode() > 0x7e
            || (shifted && !shift))
            return false;
        // Shift encloses the key's press and release, so it applies to this character alone.
        if (shifted)
            fakeInput(kKeyPress, shift);
        fakeInput(kKeyPress, key);
        fakeInput(kKeyRelease, key);
        if (shifted)
            fakeInput(kKeyRelease, shift);
    }
    sync();
    return true;
}

void VirtualPlayer::sync()
{
    // The server handles a connection's requests in order, so a reply to this harmless query
    // proves the earlier ones are done. Waiting for it also flushes the queue.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool VirtualPlayer::waitForChange(int timeoutMs)
{
    // Events that came with the replies of the last look are already read off the connection.
    bool changed = false;
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_connection)) {
        std::free(event);
        changed = true;
    }
    // Sleeping in poll now could miss these events, since their bytes have left the socket.
    if (changed)
        return true;
    xcb_flush(m_connection);
    pollfd connection{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    if (::poll(&connection, 1, timeoutMs) <= 0)
        return false;
    // Drains the whole burst so that it causes one wake-up; the caller looks again rather than
    // reading the events.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
    return true;
}

VirtualPlayer::Window WaitForWindow(VirtualPlayer &player, qint64 pid,
                                    const std::function<bool(const VirtualPlayer::Window &)> &match)
{
    const QDeadlineTimer guard(kWindowDeadlineMs);
    // Looks once before any waiting, so a window already shown is found at once. An expired guard
    // leaves 0 ms, which makes poll return immediately.
    do {
        for (const VirtualPlayer::Window &window : player.windowsOf(pid)) {
            if (match(window))
                return window;
        }
    } while (player.waitForChange(int(guard.remainingTime())));
    return {};
}

