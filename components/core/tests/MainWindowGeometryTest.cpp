/*
 * Tables of rectangles check the two pure functions with exact numbers, without needing a window.
 * The last test then drives a real widget through the installed input source and compares it with
 * what those functions return for the actual primary screen, so it does not depend on a fixed
 * resolution.
 */
#include "MainWindowGeometry.h"
#include "QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QSize kPreferred(1427, 823);
const QSize kFloor(1299, 751);

} // namespace

TEST(MainWindowGeometry, InitialGeometryFitsNinetyPercentOfTheAreaAboveTheFloor)
{
    struct Case
    {
        const char *name;
        QRect available;
        QSize preferred;
        QRect expected;
    };
    // The small screen shows the top limit: y is (728 - 751) / 2 - 41 = -52, raised to 0, while x
    // is 33 + 17 = 50. The second screen gives the full-hd result moved by its origin, 263 + 1920
    // and 67 + 40.
    const Case cases[] = {
        {"full-hd", {0, 0, 1920, 1040}, kPreferred, {263, 67, 1427, 823}},
        {"small-screen-raised-to-floor", {0, 0, 1366, 728}, kPreferred, {50, 0, 1299, 751}},
        {"preferred-below-floor", {0, 0, 1920, 1040}, {800, 600}, {327, 103, 1299, 751}},
        {"second-screen-offset", {1920, 40, 1920, 1040}, kPreferred, {2183, 107, 1427, 823}},
        {"area-smaller-than-floor", {0, 0, 1024, 700}, kPreferred, {0, 0, 1299, 751}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindowGeometry::initialGeometry(c.available, c.preferred, kFloor),
                  c.expected);
    }
}

TEST(MainWindowGeometry, ClampKeepsAFittingWindowInPlaceAndCentresOneThatSticksOut)
{
    struct Case
    {
        const char *name;
        QRect available;
        QPoint frame;
        QSize current;
        QSize size;
        QPoint topLeft;
    };
    // Clamping centres without the 17 and 41 pixel shift: (1920 - 1400) / 2 = 260 and (1040 - 800)
    // / 2 = 120. "touches-the-edges" ends exactly at 192 + 1728 = 1920 and 104 + 936 = 1040 and
    // still counts as inside. "resized-still-fits" would stick out at 1900 wide from x = 10 but
    // fits at 1728.
    const Case cases[] = {
        {"fits", {0, 0, 1920, 1040}, {100, 50}, {1400, 800}, {1400, 800}, {100, 50}},
        {"resized-still-fits", {0, 0, 1920, 1040}, {10, 10}, {1900, 1000}, {1728, 936}, {10, 10}},
        {"touches-the-edges", {0, 0, 1920, 1040}, {192, 104}, {1728, 936}, {1728, 936}, {192, 104}},
        {"sticks-out-right", {0, 0, 1920, 1040}, {700, 50}, {1400, 800}, {1400, 800}, {260, 120}},
        {"sticks-out-above", {0, 0, 1920, 1040}, {100, -5}, {1400, 800}, {1400, 800}, {260, 120}},
        {"area-below-floor", {0, 0, 1024, 700}, {0, 0}, {1400, 800}, {1299, 751}, {-137, -25}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto clamp
            = MainWindowGeometry::clampedGeometry(c.available, c.frame, c.current, kFloor);
        EXPECT_EQ(clamp.size, c.size);
        EXPECT_EQ(clamp.topLeft, c.topLeft);
    }
}

TEST(MainWindowGeometry, WidgetOperationsUseTheScreenAndLeaveAMaximisedWindowAlone)
{
    QWidget window;
    MainWindowGeometry::setInputSource([&] {
        return MainWindowGeometry::Inputs{&window, kPreferred, kFloor};
    });
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);

    MainWindowGeometry::applyInitialGeometry();
    const QRect expected
        = MainWindowGeometry::initialGeometry(screen->availableGeometry(), kPreferred, kFloor);
    EXPECT_EQ(window.size(), expected.size());
    EXPECT_EQ(window.frameGeometry().topLeft(), expected.topLeft());

    // Far enough out that the fitted rectangle leaves the available area, which forces the
    // centring branch.
    window.move(5000, 5000);
    MainWindowGeometry::clampToCurrentScreen(screen);
    const auto clamp = MainWindowGeometry::clampedGeometry(screen->availableGeometry(),
                                                           {5000, 5000}, expected.size(), kFloor);
    EXPECT_EQ(window.frameGeometry().topLeft(), clamp.topLeft);

    // The geometry is recorded after maximising, so any resize or move by the clamp would show up.
    window.showMaximized();
    const QRect maximised = window.geometry();
    MainWindowGeometry::clampToCurrentScreen(screen);
    EXPECT_EQ(window.geometry(), maximised);
    MainWindowGeometry::clampToCurrentScreen(nullptr);
    // The source refers to the local window but is kept in a static, so it is cleared before the
    // window goes out of scope.
    MainWindowGeometry::setInputSource({});
}
