// The game main window and the DPI of the library's windows, over scripted game windows and a
// scripted screen.
#include "CoreHarness.h"
#include "fake_native_layers.h"
#include "hardware_info.h"
#include "init_parameters.h"
#include "main_window_rule.h"

namespace {

GameWindow window(std::uint64_t handle, int width, int height, bool visible = true)
{
    GameWindow entry;
    entry.handle = handle;
    entry.visible = visible;
    entry.frame = entry.restored = QRect(0, 0, width, height);
    return entry;
}

GameWindow minimised(std::uint64_t handle, int width, int height)
{
    GameWindow entry = window(handle, 160, 28);
    entry.minimised = true;
    entry.restored = QRect(40, 40, width, height);
    return entry;
}

struct RuleRow
{
    const char *name;
    std::vector<GameWindow> windows;
    bool hiddenAllowed;
    std::uint64_t expected;
};

} // namespace

TEST(LargestGameWindowTest, TakesTheLargestQualifyingWindow)
{
    const RuleRow rows[] = {
        {"no windows", {}, false, 0},
        {"378 x 378 is not above the least area", {window(1, 378, 378)}, false, 0},
        {"379 x 378 is", {window(1, 379, 378)}, false, 1},
        {"the larger of two", {window(1, 400, 400), window(2, 800, 600)}, false, 2},
        {"ties keep the first", {window(1, 800, 600), window(2, 600, 800)}, false, 1},
        {"a minimised window is measured restored",
         {window(1, 400, 400), minimised(2, 1024, 768)}, false, 2},
        {"a hidden window only with hidden windows allowed",
         {window(1, 400, 400), window(2, 1024, 768, false)}, false, 1},
        {"hidden allowed", {window(1, 400, 400), window(2, 1024, 768, false)}, true, 2},
    };
    for (const RuleRow &row : rows)
        EXPECT_EQ(LargestGameWindow(row.windows, row.hiddenAllowed), row.expected) << row.name;
}

class MainWindowTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_TRUE(init(&game)); // the log lines reach the hook from init on
        clearLoggedLines();
    }
    void TearDown() override
    {
        CoreTest::TearDown();
        ModifyInitParameters([](InitParameters &p) { p.parent_window = 0; });
    }
    void setParentOption(std::uintptr_t handle)
    {
        core.SetOption("tolv_option_parent_hwnd", &handle);
    }

    ScopedGameWindows windows;
};

TEST_F(MainWindowTest, TheSearchKeepsItsWindowWhileItIsShown)
{
    windows->SetWindows({window(0x51, 400, 400), window(0x52, 1024, 768)});
    EXPECT_EQ(core.FindGameMainWindow(), 0x52u);
    EXPECT_TRUE(logged("search main wnd [0], form_style=0"));
    EXPECT_TRUE(logged("main wnd [52]"));
    EXPECT_EQ(GetInitParameters().parent_window, 0x52u);
    EXPECT_EQ(GetGameWindowHandle()->load(), 0x52u) << "the window kit's game window";

    clearLoggedLines();
    windows->SetWindows({window(0x51, 1920, 1080), window(0x52, 1024, 768)});
    EXPECT_EQ(core.FindGameMainWindow(), 0x52u) << "a known window stays while shown";
    EXPECT_TRUE(logged("use db main wnd [52], form_style=0"));

    clearLoggedLines();
    windows->SetWindows({window(0x51, 1920, 1080), window(0x52, 1024, 768, false)});
    EXPECT_EQ(core.FindGameMainWindow(), 0x51u);
    EXPECT_TRUE(logged("main wnd invalid [52], form_style=0"));
    EXPECT_TRUE(logged("search main wnd [52], form_style=0"));
}

// The style and enable-parent of the last window request are that game's: a later init, maybe
// another game's, searches with none.
TEST_F(MainWindowTest, AReleaseForgetsTheLastWindowRequestsStyle)
{
    core.UserCenter(1, 8);
    ASSERT_EQ(core.GetFormStyle(), 8);
    core.Release();
    ASSERT_TRUE(init(&game));
    EXPECT_EQ(core.GetFormStyle(), 0);
    EXPECT_FALSE(core.GetEnableParent());
    windows->SetWindows({window(0x52, 1024, 768, false)});
    EXPECT_EQ(core.FindGameMainWindow(), 0u) << "a hidden window only with style bit 8";
}

TEST_F(MainWindowTest, TheOptionsWindowIsKeptWhileItIsAWindow)
{
    windows->SetWindows({window(0x51, 1920, 1080), window(0x60, 300, 200)});
    setParentOption(0x60);
    EXPECT_EQ(core.FindGameMainWindow(), 0x60u) << "the option's window, however small";

    windows->SetWindows({window(0x51, 1920, 1080)});
    EXPECT_EQ(core.FindGameMainWindow(), 0x51u) << "gone: the search takes over";

    windows->SetWindows({window(0x53, 378, 378)});
    clearLoggedLines();
    EXPECT_EQ(core.FindGameMainWindow(), 0u);
    EXPECT_TRUE(logged("main wnd [0]"));
    EXPECT_FALSE(logged("main wnd name"));
}

TEST_F(MainWindowTest, TheCaptionIsLoggedInUtf8UpTo259Characters)
{
    GameWindow game = window(0x52, 1024, 768);
    game.caption = "Spiel \xE2\x9C\x93 " + std::string(300, 'x');
    windows->SetWindows({game});
    core.FindGameMainWindow();
    EXPECT_TRUE(logged("main wnd name [Spiel \xE2\x9C\x93 " + std::string(251, 'x') + "]"));
    EXPECT_FALSE(logged(std::string(252, 'x')));
}

// A zoom of 126 gives 120.96, rounded to 121 (the next step 144), not cut to 120.
TEST_F(CoreTest, TheDpiSnapsToTheWindowSteps)
{
    ScopedDpiSource screen;
    struct Row
    {
        int dpi;
        int zoom;
        int expected;
    } const rows[]
        = {{110, 100, 120}, {96, 250, 192}, {96, 100, 96},  {200, 100, 192},      {96, 0, 96},
           {144, 100, 144}, {97, 100, 120}, {96, 126, 144}, {96, 2147483647, 192}};
    for (const Row &row : rows) {
        screen->SetDpi(row.dpi);
        core.SetOption("__tolv_option_force_zoom", std::to_string(row.zoom).c_str());
        EXPECT_EQ(core.GetDpi(), row.expected) << row.dpi << " dpi, zoom " << row.zoom;
    }
    core.SetOption("__tolv_option_force_zoom", "100");
}

TEST_F(CoreTest, AThreadWithoutComFailsInitAndReleaseStillRuns)
{
    ScopedFailingCom com;
    EXPECT_FALSE(init(&game));
    EXPECT_EQ(com->Attempts(), 2) << "apartment-threaded, then multithreaded";
    EXPECT_TRUE(logged("COM initialization failed for apartment-threaded, result:-2147417850, "
                       "will retry init  for multithreaded object concurrency"));
    EXPECT_TRUE(logged("COM initialization failed for multi-thread, result:-2147417850"));
    EXPECT_FALSE(core.PostToUiThread([] {})) << "no worker window";
    core.Release();
    EXPECT_EQ(com->Uninitialized(), 0) << "COM was never entered";
}
