/*
 * Checks the monitor queries against the real screens, in physical pixels, and against a fake with
 * several monitors, failures and DPI answers. A FakeMonitorsScope changes what Monitors::source()
 * answers for as long as it lives, and the screens return when it ends. Only the first test shows
 * a window.
 */
#include "Monitors.h"
#include "FakeMonitors.h"
#include "QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace platform;

TEST(Monitors, TheScreensAreTheMonitorsInPhysicalPixels)
{
    ScreenMonitors screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    ASSERT_TRUE(primary);
    const qreal ratio = primary->devicePixelRatio();
    // Only the size is scaled: at ratio 2 a 1920 x 1080 screen at (0, 0) becomes 3840 x 2160 at
    // the same origin.
    const QRect physical(primary->geometry().topLeft(), primary->geometry().size() * ratio);

    const auto inside = screens.monitorFromPoint(physical.center());
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->name, primary->name());
    EXPECT_EQ(inside->rect, physical);
    EXPECT_EQ(inside->dpi, qRound(96 * ratio));
    const auto far = screens.monitorFromPoint(QPoint(-100000, 100000));
    ASSERT_TRUE(far) << "the nearest monitor answers";
    EXPECT_EQ(far->name, primary->name());

    QWidget widget;
    widget.setGeometry(40, 50, 200, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QWindow *window = widget.windowHandle();
    EXPECT_EQ(screens.dpiForWindow(window), qRound(96 * ratio));
    EXPECT_EQ(screens.windowRect(window).size(), widget.frameGeometry().size() * ratio);
    // The request is in physical pixels and the widget must end at the logical 300 x 150; the
    // check polls because the window system may apply it later.
    ASSERT_TRUE(screens.resizeWindow(window, QSize(300, 150) * ratio));
    QTRY_COMPARE_WITH_TIMEOUT(widget.size(), QSize(300, 150), 5000);
}

TEST(Monitors, TheFakeAnswersTheNearestOfSeveralAndCanFail)
{
    FakeMonitorsScope fake;
    fake->monitors
        = {{QStringLiteral("A"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 96},
           {QStringLiteral("B"), QRect(1920, 0, 2560, 1440), QRect(1920, 0, 2560, 1400), 144}};
    MonitorSource &source = Monitors::source();
    struct Case
    {
        QPoint point;
        const char *name;
    };
    // A ends at x 1919 and B starts at 1920. (5000, 5000) and (-50, 500) lie on neither, so the
    // nearer one answers.
    for (const Case &c : {Case{{10, 10}, "A"}, Case{{2000, 10}, "B"}, Case{{1919, 1079}, "A"},
                          Case{{5000, 5000}, "B"}, Case{{-50, 500}, "A"}}) {
        SCOPED_TRACE(c.name);
        const auto monitor = source.monitorFromPoint(c.point);
        ASSERT_TRUE(monitor);
        EXPECT_EQ(monitor->name, QString::fromLatin1(c.name));
    }
    fake->failQueries = true;
    EXPECT_FALSE(source.monitorFromPoint({10, 10}));
}

TEST(Monitors, AMissingOrZeroWindowDpiIs96)
{
    FakeMonitorsScope fake;
    struct Case
    {
        std::optional<int> answer;
        int dpi;
    };
    // No answer and an answer of 0 both fall back to 96; other values pass unchanged.
    for (const Case &c : {Case{std::nullopt, 96}, Case{0, 96}, Case{144, 144}, Case{120, 120}}) {
        fake->dpi = c.answer;
        EXPECT_EQ(Monitors::windowDpi(nullptr), c.dpi);
    }
}

TEST(Monitors, RemovingTheFakeBringsBackTheScreens)
{
    {
        FakeMonitorsScope fake;
        fake->failQueries = true;
        EXPECT_FALSE(Monitors::source().monitorFromPoint({0, 0}));
    }
    EXPECT_TRUE(Monitors::source().monitorFromPoint({0, 0}));
}
