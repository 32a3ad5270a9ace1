// The hook registry over a scripted source, and the X11 source against a real window on a
// virtual X server of the test's own.
#include "LogPipe.h"
#include "VirtualDisplay.h"
#include "win_event_hook_handler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

struct Posted
{
    std::uint64_t window;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Posted &other) const
    {
        return window == other.window && message == other.message && wParam == other.wParam
               && lParam == other.lParam;
    }
};

void PrintTo(const Posted &posted, std::ostream *out)
{
    *out << "{" << posted.window << ", " << posted.message << ", " << posted.wParam << ", "
         << posted.lParam << "}";
}

// The windows that receive the posted messages.
class RecordingTarget
{
public:
    WinEventHookRegistry::PostMessageFunction post()
    {
        return [this](std::uint64_t window, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam) {
            posted.push_back({window, message, wParam, lParam});
            if (m_loop && posted.size() >= m_awaited)
                m_loop->quit();
            return true;
        };
    }

    // Runs the event loop until `count` messages have arrived in all (or a generous deadline,
    // which fails the test).
    bool waitFor(std::size_t count)
    {
        if (posted.size() >= count)
            return true;
        QEventLoop loop;
        m_loop = &loop;
        m_awaited = count;
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
        return posted.size() >= count;
    }

    std::vector<Posted> posted;

private:
    QEventLoop *m_loop = nullptr;
    std::size_t m_awaited = 0;
};

// Windows that exist, the hooks set on them, and events fired at will.
class ScriptedSource : public WinEventSource
{
public:
    std::set<std::uint64_t> windows;
    // The handle the next SetHook gives; 0 continues the count.
    HookHandle nextHandle = 0;
    std::map<HookHandle, Procedure> hooks;
    std::vector<HookHandle> unhooked;

    bool WindowExists(std::uint64_t window) override { return windows.count(window) != 0; }
    HookHandle SetHook(std::uint32_t, std::uint32_t, std::uint64_t, Procedure procedure) override
    {
        const HookHandle hook = nextHandle ? nextHandle : ++m_count;
        nextHandle = 0;
        hooks.emplace(hook, std::move(procedure));
        return hook;
    }
    void Unhook(HookHandle hook) override
    {
        unhooked.push_back(hook);
        hooks.erase(hook);
    }
    void fire(HookHandle hook, std::uint32_t event, std::uint64_t window, std::int32_t object = 0,
              std::int32_t child = 0)
    {
        const auto found = hooks.find(hook);
        if (found != hooks.end())
            found->second(hook, event, window, object, child);
    }

private:
    HookHandle m_count = 100;
};

constexpr std::uint64_t kGame = 0x500001;
constexpr std::uint64_t kChild = 0x500002;
constexpr std::uint64_t kForm = 0x7001;
constexpr std::uint64_t kOtherForm = 0x7002;

class WinEventHookRegistryTest : public ::testing::Test
{
protected:
    WinEventHookRegistryTest()
    {
        auto owned = std::make_unique<ScriptedSource>();
        source = owned.get();
        source->windows = {kGame, kChild};
        registry = std::make_unique<WinEventHookRegistry>(std::move(owned), target.post());
    }

    RecordingTarget target;
    ScriptedSource *source = nullptr;
    std::unique_ptr<WinEventHookRegistry> registry;
};

TEST_F(WinEventHookRegistryTest, RefusedRegistrationsStoreNothing)
{
    EXPECT_FALSE(registry->AddHook(32779, 32779, 0, kForm));
    EXPECT_FALSE(registry->AddHook(32779, 32779, kGame, 0));
    EXPECT_FALSE(registry->AddHook(32779, 32779, 0x999999, kForm)) << "window gone";
    EXPECT_TRUE(source->hooks.empty());
}

TEST_F(WinEventHookRegistryTest, OnlyEventsOfTheWatchedWindowItselfArePosted)
{
    ASSERT_TRUE(registry->AddHook(32779, 32779, kGame, kForm));
    const auto hook = source->hooks.begin()->first;
    source->fire(hook, 32779, kChild);
    source->fire(hook, 32779, kGame, 1, 0);
    source->fire(hook, 32779, kGame, 0, 3);
    EXPECT_TRUE(target.posted.empty());
    source->fire(hook, 32779, kGame);
    EXPECT_EQ(target.posted, (std::vector<Posted>{{kForm, 1280, 32779, 0}}));
}

TEST_F(WinEventHookRegistryTest, RemovedWindowHearsNothingOthersKeepTheirHooks)
{
    ASSERT_TRUE(registry->AddHook(32779, 32779, kGame, kForm));
    ASSERT_TRUE(registry->AddHook(32770, 32771, kGame, kForm));
    ASSERT_TRUE(registry->AddHook(22, 23, kGame, kOtherForm));
    const std::map<WinEventSource::HookHandle, WinEventSource::Procedure> all = source->hooks;
    registry->RemoveHooksFor(kForm);
    EXPECT_EQ(source->unhooked.size(), 2u);
    for (const auto &[hook, procedure] : all)
        procedure(hook, 22, kGame, 0, 0);
    EXPECT_EQ(target.posted, (std::vector<Posted>{{kOtherForm, 1280, 22, 0}}))
        << "a late event of a removed hook is dropped";
}

TEST_F(WinEventHookRegistryTest, DuplicateHandleIsLoggedAndKeepsTheEarlierEntry)
{
    ASSERT_TRUE(registry->AddHook(32779, 32779, kGame, kForm));
    const auto hook = source->hooks.begin()->first;
    LogPipe log(6);
    source->nextHandle = hook;
    EXPECT_TRUE(registry->AddHook(32770, 32771, kGame, kOtherForm));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[ERROR]duplicate hookid of SetWinEventHook\r\n"}));
    source->fire(hook, 32770, kGame);
    EXPECT_EQ(target.posted, (std::vector<Posted>{{kForm, 1280, 32770, 0}}));
}

// A top-level window on the display, driven by its own connection as the game would.
class GameWindow
{
public:
    explicit GameWindow(const std::string &display)
        : m_connection(xcb_connect(display.c_str(), nullptr))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 10, 10, 200,
                          100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, m_window);
        sync();
        m_state = atom("_NET_WM_STATE");
        m_hidden = atom("_NET_WM_STATE_HIDDEN");
        m_above = atom("_NET_WM_STATE_ABOVE");
    }
    ~GameWindow() { xcb_disconnect(m_connection); }

    std::uint64_t id() const { return m_window; }
    void move(std::int32_t x, std::int32_t y)
    {
        const std::uint32_t values[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
        xcb_configure_window(m_connection, m_window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             values);
        sync();
    }
    void unmap() { xcb_unmap_window(m_connection, m_window), sync(); }
    void map() { xcb_map_window(m_connection, m_window), sync(); }
    void setState(std::vector<xcb_atom_t> atoms)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_state, XCB_ATOM_ATOM,
                            32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
        sync();
    }
    xcb_atom_t hidden() const { return m_hidden; }
    xcb_atom_t above() const { return m_above; }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t *m_connection;
    xcb_window_t m_window = 0;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    xcb_atom_t m_hidden = XCB_ATOM_NONE;
    xcb_atom_t m_above = XCB_ATOM_NONE;
};

TEST(XcbWinEventSource, RealWindowMovesHidesShowsAndMinimises)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.ready());
    ::setenv("DISPLAY", display.name().c_str(), 1);
    GameWindow game(display.name());

    RecordingTarget target;
    WinEventHookRegistry registry(CreateXcbWinEventSource(), target.post());
    ASSERT_TRUE(registry.AddHook(32779, 32779, game.id(), kForm));
    ASSERT_TRUE(registry.AddHook(32770, 32771, game.id(), kForm));
    ASSERT_TRUE(registry.AddHook(22, 23, game.id(), kForm));
    EXPECT_FALSE(registry.AddHook(32779, 32779, game.id() + 0x1000, kForm)) << "no such window";

    game.move(50, 60);
    ASSERT_TRUE(target.waitFor(1));
    game.unmap();
    ASSERT_TRUE(target.waitFor(2));
    game.map();
    ASSERT_TRUE(target.waitFor(3));
    game.setState({game.above()});
    game.setState({game.above(), game.hidden()});
    ASSERT_TRUE(target.waitFor(4));
    game.setState({game.hidden()});
    game.setState({});
    ASSERT_TRUE(target.waitFor(5));

    std::vector<std::uintptr_t> events;
    for (const Posted &posted : target.posted) {
        EXPECT_EQ(posted.window, kForm);
        EXPECT_EQ(posted.message, 1280u);
        events.push_back(posted.wParam);
    }
    EXPECT_EQ(events, (std::vector<std::uintptr_t>{32779, 32771, 32770, 22, 23}));

    registry.RemoveHooksFor(kForm);
    game.move(70, 80);
    game.unmap();
    // Something the test can wait for after the removed hooks would have fired.
    ASSERT_TRUE(registry.AddHook(32770, 32771, game.id(), kOtherForm));
    game.map();
    ASSERT_TRUE(target.waitFor(6));
    EXPECT_EQ(target.posted.back(), (Posted{kOtherForm, 1280, 32770, 0}));
    EXPECT_EQ(target.posted.size(), 6u);
}

TEST(XcbWinEventSource, WithoutADisplayNoHookIsSet)
{
    ::unsetenv("DISPLAY");
    RecordingTarget target;
    WinEventHookRegistry registry(CreateXcbWinEventSource(), target.post());
    EXPECT_FALSE(registry.AddHook(32779, 32779, 0x200001, kForm));
}

} // namespace
