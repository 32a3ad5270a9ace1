#include "game_window.h"

#include "XcbAtom.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>

GameWindow::GameWindow(int width, int height, std::string &error)
    : m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection)) {
        error = "no display";
        return;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0,
                      std::uint16_t(width), std::uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    static constexpr char kTitle[] = "tolvgame";
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window,
                        internAtom(m_connection, "_NET_WM_NAME"),
                        internAtom(m_connection, "UTF8_STRING"), 8, sizeof kTitle - 1, kTitle);
    const std::uint32_t pid = std::uint32_t(::getpid());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window,
                        internAtom(m_connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_map_window(m_connection, m_window);
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

GameWindow::~GameWindow()
{
    xcb_disconnect(m_connection);
}

void GameWindow::drain()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
}
