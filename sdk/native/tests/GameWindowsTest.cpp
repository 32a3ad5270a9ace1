// The game's windows as the Linux layer finds them: the process's own Qt windows but the
// library's, or, for a game that is no Qt program, its X11 client windows.
#include "game_windows.h"
#include "VirtualDisplay.h"
#include "XcbAtom.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

const GameWindow *find(const std::vector<GameWindow> &list, std::uint64_t handle)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [handle](const GameWindow &w) { return w.handle == handle; });
    return found == list.end() ? nullptr : &*found;
}

std::unique_ptr<QWidget> shownWidget(const QString &title, int width, int height)
{
    auto widget = std::make_unique<QWidget>();
    widget->setWindowTitle(title);
    widget->resize(width, height);
    widget->show();
    return widget;
}

} // namespace

TEST(GameWindowsTest, TheProcesssQtWindowsButTheLibrarys)
{
    const std::unique_ptr<QWidget> game = shownWidget(QStringLiteral("Spiel \u2713"), 800, 600);
    const std::unique_ptr<QWidget> library = shownWidget(QStringLiteral("login"), 900, 700);
    library->setProperty(kLibraryWindowProperty, true);
    const std::unique_ptr<QWidget> small = shownWidget(QStringLiteral("tools"), 200, 100);
    small->showMinimized();
    QWidget unshown; // no native window yet: not listed, and listing makes none
    LinuxGameWindows windows;

    const std::vector<GameWindow> list = windows.List();
    ASSERT_EQ(list.size(), 2u);
    const GameWindow *main = find(list, game->winId());
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->visible);
    EXPECT_FALSE(main->minimised);
    EXPECT_EQ(main->frame.size(), game->windowHandle()->frameGeometry().size());
    EXPECT_EQ(main->restored, main->frame);
    EXPECT_EQ(main->caption, "Spiel \xE2\x9C\x93");
    const GameWindow *tools = find(list, small->winId());
    ASSERT_TRUE(tools);
    EXPECT_TRUE(tools->minimised);
    EXPECT_FALSE(find(list, library->winId()));
    EXPECT_FALSE(unshown.windowHandle());

    EXPECT_TRUE(windows.Describe(library->winId())) << "the library's windows are windows too";
    game->hide();
    ASSERT_TRUE(windows.Describe(game->winId()));
    EXPECT_FALSE(windows.Describe(game->winId())->visible);
    const std::uint64_t gone = game->winId();
    game->windowHandle()->destroy();
    EXPECT_FALSE(windows.Describe(gone));
    EXPECT_FALSE(windows.Describe(0));
}

// A game's X11 windows, made through a connection of their own, and the client list a window
// manager keeps on the root window (none when `windowManager` is false).
class X11Game
{
public:
    explicit X11Game(const std::string &display, bool windowManager = true)
        : m_connection(xcb_connect(display.c_str(), nullptr))
        , m_screen(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data)
        , m_windowManager(windowManager)
    {}
    ~X11Game() { xcb_disconnect(m_connection); }

    xcb_window_t create(int x, int y, int width, int height, std::uint32_t pid, const char *name)
    {
        const xcb_window_t id = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, m_screen->root, x, y, width,
                          height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0,
                          nullptr);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_NAME"),
                            atom("UTF8_STRING"), 8, std::uint32_t(std::strlen(name)), name);
        m_clients.push_back(id);
        if (m_windowManager)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_screen->root,
                                atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
                                std::uint32_t(m_clients.size()), m_clients.data());
        return id;
    }
    void map(xcb_window_t id) { xcb_map_window(m_connection, id); }
    void minimise(xcb_window_t id)
    {
        const xcb_atom_t hidden = atom("_NET_WM_STATE_HIDDEN");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 1, &hidden);
    }
    void destroy(xcb_window_t id) { xcb_destroy_window(m_connection, id); }
    void sync() { free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

private:
    xcb_atom_t atom(const char *name) { return internAtom(m_connection, name); }

    xcb_connection_t *m_connection;
    xcb_screen_t *m_screen;
    const bool m_windowManager;
    std::vector<xcb_window_t> m_clients;
};

TEST(GameWindowsTest, AGameWithoutQtWindowsIsFoundThroughItsX11ClientWindows)
{
    LinuxGameWindows windows;
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    EXPECT_TRUE(windows.List().empty()) << "no display, no windows";

    VirtualDisplay display;
    ASSERT_TRUE(display.ready());
    ::setenv("DISPLAY", display.name().c_str(), 1);
    {
        X11Game game(display.name());
        const std::uint32_t self = std::uint32_t(::getpid());
        const xcb_window_t main = game.create(20, 30, 640, 400, self, "Spiel \xE2\x9C\x93");
        const xcb_window_t iconic = game.create(0, 0, 300, 200, self, "tools");
        const xcb_window_t other = game.create(0, 0, 500, 500, self + 1, "another program");
        const xcb_window_t unshown = game.create(0, 0, 100, 100, self, "unshown");
        game.map(main);
        game.map(other);
        game.minimise(iconic);
        game.sync();

        const std::vector<GameWindow> list = windows.List();
        ASSERT_EQ(list.size(), 3u);
        const GameWindow *found = find(list, main);
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->visible);
        EXPECT_FALSE(found->minimised);
        EXPECT_EQ(found->frame, QRect(20, 30, 640, 400));
        EXPECT_EQ(found->caption, "Spiel \xE2\x9C\x93");
        ASSERT_TRUE(find(list, iconic));
        EXPECT_TRUE(find(list, iconic)->minimised);
        EXPECT_TRUE(find(list, iconic)->visible) << "a minimised window counts as shown";
        ASSERT_TRUE(find(list, unshown));
        EXPECT_FALSE(find(list, unshown)->visible);
        EXPECT_FALSE(find(list, other));

        EXPECT_TRUE(windows.Describe(other)) << "any window is a window";
        game.destroy(main);
        game.sync();
        EXPECT_FALSE(windows.Describe(main));
    }
    ::unsetenv("DISPLAY");
}

// A bare X server, as a game's own session may run: no window manager keeps a client list, and the
// game's windows are the root's children.
TEST(GameWindowsTest, WithoutAWindowManagerTheGamesWindowsAreTheRootsChildren)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.ready());
    ::setenv("DISPLAY", display.name().c_str(), 1);
    {
        X11Game game(display.name(), false);
        const std::uint32_t self = std::uint32_t(::getpid());
        const xcb_window_t main = game.create(10, 20, 800, 600, self, "game");
        const xcb_window_t other = game.create(0, 0, 900, 700, self + 1, "another program");
        game.map(main);
        game.map(other);
        game.sync();

        LinuxGameWindows windows;
        const std::vector<GameWindow> list = windows.List();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().handle, main);
        EXPECT_TRUE(list.front().visible);
        EXPECT_EQ(list.front().frame, QRect(10, 20, 800, 600));
    }
    ::unsetenv("DISPLAY");
}
