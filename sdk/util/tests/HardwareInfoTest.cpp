// The disk serial's readers and strategies, monitor scales and the host version.
#include "FakeHost.h"
#include "hardware_info.h"
#include "system_util.h"

#include <gtest/gtest.h>

namespace {

TEST(HardDriveSerial, StrategiesAndFailureRules)
{
    struct Case
    {
        const char *name;
        std::map<int, FakeDrive> drives;
        int strategy;
        std::string expected;
    };
    const Case cases[] = {
        {"descriptor-leading-blanks-kept", {{0, {{}, "  S1234XYZ   ", {}}}}, 1, "  S1234XYZ"},
        {"descriptor-hex-pairs", {{0, {{}, "35333032", {}}}}, 1, "5302"},
        {"strategy-three-reads-nothing",
         {{0, {identifyWithSerial("K1"), "D1", identifyWithSerial("A1")}}}, 3, ""},
        {"identify-first", {{0, {identifyWithSerial("K1"), "D1", {}}}}, 0, "K1"},
        {"answering-drive-without-usable-serial-ends-the-query",
         {{0, {identifyWithSerial("   "), {}, {}}}, {1, {{}, "D1", {}}}}, 0, ""},
        {"no-identify-answer-falls-to-descriptor", {{3, {{}, "D3", identifyWithSerial("A3")}}},
         0, "D3"},
        {"unusable-descriptor-falls-to-ata", {{0, {{}, "--", identifyWithSerial("A0")}}}, 1,
         "A0"},
        {"later-drive-serial", {{0, {{}, "", {}}}, {5, {{}, "D5", {}}}}, 1, "D5"},
        {"no-drives", {}, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.drives.drives = c.drives;
        EXPECT_EQ(GetHardDriveSerial(c.strategy), c.expected);
    }
}

TEST(Monitors, ScaleOfTheListedMonitorHoldingTheWindow)
{
    FakeHost host;
    MonitorInfo scaled;
    scaled.handle = 11;
    scaled.rect = {0, 0, 1280, 720};
    scaled.modeWidth = 1920;
    scaled.modeHeight = 1080;
    host.monitors.list = {scaled};
    host.monitors.windows = {{100, 11}, {200, 22}};
    EnumMonitors();
    EXPECT_FLOAT_EQ(GetWindowMonitorScale(100), 1.5f);
    EXPECT_FLOAT_EQ(GetWindowMonitorScale(200), 1.0f) << "its monitor was not listed";
    EXPECT_FLOAT_EQ(GetWindowMonitorScale(300), 1.0f) << "no monitor";

    MonitorInfo later = scaled;
    later.handle = 22;
    later.modeWidth = 2560;
    host.monitors.list.push_back(later);
    EXPECT_FLOAT_EQ(GetWindowMonitorScale(200), 1.0f) << "listed only by the next EnumMonitors";
    EnumMonitors();
    EXPECT_FLOAT_EQ(GetWindowMonitorScale(200), 2.0f);

    host.monitors.list.clear();
    EnumMonitors();
    EXPECT_FLOAT_EQ(GetWindowMonitorScale(100), 1.0f);
}

TEST(Monitors, OffscreenApplicationWithoutAnXWindow)
{
    EnumMonitors();
    EXPECT_FLOAT_EQ(GetWindowMonitorScale(0x1234567), 1.0f);
}

TEST(HostVersion, ProgramNoteElseZero)
{
    EXPECT_EQ(GetHostVersion().fileVersion, "5.6.7.8");
    EXPECT_EQ(GetHostVersion().productVersion, "5.6.7.8");
    EXPECT_EQ(GetGameVersionText(), "5.6.7.8");
    const HostVersion none = ReadHostVersion(u"/proc/self/cmdline");
    EXPECT_EQ(none.fileVersion, "");
    EXPECT_EQ(none.productVersion, "");
}

TEST(GameWindowHandle, OneProcessWideHandle)
{
    EXPECT_EQ(GetGameWindowHandle(), GetGameWindowHandle());
    GetGameWindowHandle()->store(42);
    EXPECT_EQ(GetGameWindowHandle()->load(), 42u);
}

} // namespace
