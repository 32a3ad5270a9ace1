/*
 * Checks that bus windows mirror their widgets, and that messages from a peer and events of the
 * desktop reach the native event filters in the expected form. The fixture shows a main window and
 * keeps its bus handle. A BusPeer with its own process id sends or posts to that handle, while a
 * RecordingFilter logs each message it sees and may consume it. Bus traffic is handled in the
 * event loop, so a test runs the loop before it looks at results or at the peer's reply.
 */
#include "WidgetWindows.h"
#include "BusPeer.h"
#include "QtPrinters.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using platform::WidgetWindows;
using platform::WindowBus;

namespace {

// Registered with the application from construction to destruction, so it must exist before the
// action whose messages a test wants; earlier ones are not logged.
class RecordingFilter : public QAbstractNativeEventFilter
{
public:
    RecordingFilter() { qApp->installNativeEventFilter(this); }
    ~RecordingFilter() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override
    {
        const MSG msg = *static_cast<const MSG *>(message);
        types << eventType;
        seen << msg;
        // The message is logged before either callback runs, so a wait that `onMessage` ends finds
        // it in `seen`.
        const bool consumed = decide ? decide(msg, result) : false;
        if (onMessage)
            onMessage(msg);
        return consumed;
    }

    // Runs the event loop until a message `message` has been seen; false after 10 s.
    bool waitFor(UINT message)
    {
        const auto has = [&] {
            for (const MSG &msg : seen) {
                if (msg.message == message)
                    return true;
            }
            return false;
        };
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // The quit goes through a zero timer, so the loop ends only after the filter has returned
        // and the message's default action has had its turn. Quitting directly could let a test
        // look before WM_CLOSE has closed the widget.
        onMessage = [&](const MSG &msg) {
            if (msg.message == message)
                QTimer::singleShot(0, &loop, &QEventLoop::quit);
        };
        // The message may have come before the call; no further one would then end the loop, and
        // the wait would last the full 10 s.
        if (!has())
            loop.exec();
        // The callback refers to the local loop and must be gone before the loop is.
        onMessage = {};
        return has();
    }

    // The newest message of that kind, or an empty MSG when none was seen.
    MSG last(UINT message) const
    {
        for (int i = seen.size() - 1; i >= 0; --i) {
            if (seen[i].message == message)
                return seen[i];
        }
        return {};
    }

    std::function<bool(const MSG &, long *)> decide;
    std::function<void(const MSG &)> onMessage;
    QList<QByteArray> types;
    QList<MSG> seen;
};

class WidgetWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetWindows::install();
        window.setWindowTitle(QStringLiteral("main"));
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        hwnd = WidgetWindows::nativeWindowId(&window);
        ASSERT_NE(hwnd, 0u);
    }

    QWidget window;
    HWND hwnd = 0;
};

} // namespace

TEST_F(WidgetWindowsTest, TheHandleIsStableFindableAndFollowsTheWidget)
{
    EXPECT_EQ(WidgetWindows::nativeWindowId(&window), hwnd);
    QWidget child(&window);
    // A child widget has no handle of its own and answers with that of its window.
    EXPECT_EQ(WidgetWindows::nativeWindowId(&child), hwnd);
    EXPECT_EQ(WindowBus::findWindow(platform::WindowKind::TopLevel,
                                    QStringLiteral("Qt5QWindowIcon"), QStringLiteral("main")),
              hwnd);

    window.setWindowTitle(QStringLiteral("renamed"));
    window.showMinimized();
    // Polled, because the bus window may follow the widget only after events have been processed.
    QTRY_COMPARE_WITH_TIMEOUT(WindowBus::windowInfo(hwnd)->title, QStringLiteral("renamed"), 5000);
    EXPECT_TRUE(WindowBus::windowInfo(hwnd)->visible) << "minimised counts as visible";
    window.hide();
    QTRY_VERIFY_WITH_TIMEOUT(!WindowBus::windowInfo(hwnd)->visible, 5000);

    QDialog dialog(&window);
    dialog.show();
    const auto owned = WindowBus::windowInfo(WidgetWindows::nativeWindowId(&dialog));
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->parent, hwnd);
    EXPECT_EQ(WindowBus::rootOwner(owned->hwnd), hwnd);

    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    menu.popup(QPoint(10, 10));
    EXPECT_EQ(WidgetWindows::nativeWindowId(&menu), 0u) << "pop-ups are no bus windows";

    auto *transient = new QWidget;
    transient->show();
    const HWND gone = WidgetWindows::nativeWindowId(transient);
    ASSERT_NE(gone, 0u);
    EXPECT_TRUE(WindowBus::isWindow(gone));
    delete transient;
    // Checked with no event loop in between: the bus window has to go during the delete itself.
    EXPECT_FALSE(WindowBus::isWindow(gone)) << "the bus window goes with the widget";
}

TEST_F(WidgetWindowsTest, ABusMessageReachesTheNativeFiltersAndTheConsumedResultReturns)
{
    RecordingFilter filter;
    filter.decide = [](const MSG &msg, long *result) {
        if (msg.message != 0x8001)
            return false;
        *result = 55;
        return true;
    };
    BusPeer peer({QStringLiteral("--send=%1,0x8001,7,9").arg(hwnd), QStringLiteral("--no-serve")});
    // The peer's sent message is answered from this process's event loop, so the loop runs first
    // and the peer's line with the result 55 is read afterwards.
    ASSERT_TRUE(filter.waitFor(0x8001));
    EXPECT_EQ(filter.types.last(), QByteArray("windows_generic_MSG"));
    const MSG msg = filter.last(0x8001);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 9);
    EXPECT_EQ(msg.senderPid, peer.pid());
    EXPECT_EQ(peerField(peer.waitForLine(QStringLiteral("send")), QStringLiteral("result")),
              QStringLiteral("55"));
}

TEST_F(WidgetWindowsTest, QuitFromThePeerEndsExec)
{
    BusPeer peer(
        {QStringLiteral("--post=%1,%2,0,0").arg(hwnd).arg(WM_QUIT), QStringLiteral("--no-serve")});
    bool guardFired = false;
    QTimer::singleShot(10000, [&] {
        guardFired = true;
        QCoreApplication::exit(3);
    });
    // The 0 tells the peer's quit from the guard, which would end the loop with 3.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(guardFired);
}

TEST_F(WidgetWindowsTest, AWindowManagerClosePassesTheFiltersAsCloseAndAConsumedOneIsRefused)
{
    RecordingFilter filter;
    // Consuming WM_CLOSE is the refusal, so the window must still be visible after the first
    // close.
    filter.decide = [](const MSG &msg, long *) {
        return msg.message == WM_CLOSE;
    };
    window.windowHandle()->close();
    ASSERT_EQ(filter.seen.size() > 0 ? filter.last(WM_CLOSE).hwnd : 0u, hwnd);
    EXPECT_TRUE(window.isVisible());

    // The filter stays installed and goes on logging but consumes nothing, so the second close
    // takes its default course.
    filter.decide = {};
    window.windowHandle()->close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WidgetWindowsTest, AnUnconsumedCloseFromThePeerClosesTheWidget)
{
    RecordingFilter filter;
    BusPeer peer(
        {QStringLiteral("--send=%1,%2,0,0").arg(hwnd).arg(WM_CLOSE), QStringLiteral("--no-serve")});
    ASSERT_TRUE(filter.waitFor(WM_CLOSE));
    // The filter only watched, so the default action closed the widget, and the peer still gets a
    // successful reply.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(peerField(peer.waitForLine(QStringLiteral("send")), QStringLiteral("ok")),
              QStringLiteral("1"));
}

TEST_F(WidgetWindowsTest, DesktopEventsArriveAsTheirWindowsMessages)
{
    RecordingFilter filter;
    WidgetWindows::setMainWindowLocator([this] { return &window; });

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(12, 34));
    const MSG click = filter.last(WM_LBUTTONDOWN);
    EXPECT_EQ(click.hwnd, hwnd);
    // x is in the low 16 bits and y above them: 12 + 34 * 65536 = 2228236.
    EXPECT_EQ(click.lParam, 12 | (34 << 16));

    // Consumed, because an unconsumed query after SIGTERM would quit the application that runs the
    // tests.
    filter.decide = [](const MSG &msg, long *result) {
        if (msg.message != WM_QUERYENDSESSION)
            return false;
        *result = 1;
        return true;
    };
    std::raise(SIGTERM);
    ASSERT_TRUE(filter.waitFor(WM_QUERYENDSESSION));
    EXPECT_EQ(filter.last(WM_QUERYENDSESSION).hwnd, hwnd);

    QScreen *screen = QGuiApplication::primaryScreen();
    // The signal is emitted by hand and the screen itself does not change, so its present depth
    // and size are the values to expect. A 1920 x 1080 screen gives 1920 + 1080 * 65536 =
    // 70780800.
    emit qApp->primaryScreenChanged(screen);
    ASSERT_TRUE(filter.waitFor(WM_DISPLAYCHANGE));
    const MSG display = filter.last(WM_DISPLAYCHANGE);
    EXPECT_EQ(display.wParam, WPARAM(screen->depth()));
    EXPECT_EQ(display.lParam, LPARAM(screen->size().width() | (screen->size().height() << 16)));
    // The locator refers to this fixture but is set for the whole process, so it is emptied before
    // the fixture goes.
    WidgetWindows::setMainWindowLocator({});
}
