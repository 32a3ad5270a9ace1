/*
 * Drives a frameless window with simulated mouse input and checks which Windows messages its
 * nativeEvent gets, in which order, and what the answers do to the cursor, the geometry and the
 * window state. The window plays the application: its hit test says whether a point is border,
 * caption or client area, and its other answers swallow messages or rewrite the structures they
 * point to. The fixture installs the layer, shows the window and empties the log before each test.
 * A drag is then press, moveBy and release, which share one global pointer position.
 */
#include "NonClientLayer.h"
#include "FakeMonitors.h"
#include "LeftButtonDowns.h"
#include "QtPrinters.h"
#include "WidgetWindows.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// A frameless window whose nativeEvent records every message and answers the hit test: a 5 px
// left band, a 30 px caption strip above the client area.
class FramelessWindow : public QWidget
{
public:
    // The client widget covers 100 to 199 both ways, so a press at (150, 150) lands in it, while
    // the border and caption presses at (2, 100) and (50, 10) miss it.
    FramelessWindow()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(100, 100, 400, 300);
        client = new QWidget(this);
        client->setGeometry(100, 100, 100, 100);
        client->installEventFilter(&presses);
    }

    // The messages in order of arrival, without those in `skip`. WM_NCCALCSIZE is left out by
    // default because it comes with geometry changes, in numbers the tests do not fix; an empty
    // list keeps everything, which is how count() can count it.
    QVector<UINT> sequence(const QVector<UINT> &skip = {WM_NCCALCSIZE}) const
    {
        QVector<UINT> kept;
        for (const MSG &msg : messages) {
            if (!skip.contains(msg.message))
                kept << msg.message;
        }
        return kept;
    }
    int count(UINT message) const { return int(sequence({}).count(message)); }

    // Asked last, and not for WM_NCHITTEST, which returns before it; a test that wants its own hit
    // test sets `extra`.
    std::function<bool(MSG &msg, long *result)> answer;
    std::function<bool(MSG &msg, long *result)> extra; // asked before the hit-test answer
    QVector<MSG> messages;
    QVector<QByteArray> types;
    QVector<QRect> sizing; // the rectangles of WM_SIZING
    QWidget *client;

    // Counts the presses that get as far as the client widget; returning false lets the widget
    // have them as well.
    struct PressCounter : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                ++count;
            return false;
        }
    } presses;

protected:
    bool nativeEvent(const QByteArray &type, void *message, long *result) override
    {
        MSG &msg = *static_cast<MSG *>(message);
        types << type;
        messages << msg;
        // The log copies the MSG but not what its lParam points to, so the rectangle is saved now.
        // RECT excludes its right and bottom edges and QRect includes them, hence the - 1: left 70
        // and right 500 give x 70 to 499, width 430.
        if (msg.message == WM_SIZING) {
            const RECT &r = *reinterpret_cast<RECT *>(msg.lParam);
            sizing << QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        }
        if (extra && extra(msg, result))
            return true;
        if (msg.message == WM_NCHITTEST) {
            // The message carries screen coordinates. With the window at (100, 100), screen point
            // (150, 110) is local (50, 10) and so caption. The left band is tested first and wins
            // in the corner it shares with the caption.
            const QPoint local
                = QPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)) - geometry().topLeft();
            if (local.x() < 5) {
                *result = HTLEFT;
                return true;
            }
            if (local.y() < 30) {
                *result = HTCAPTION;
                return true;
            }
            return false;
        }
        return answer ? answer(msg, result) : false;
    }
};

class NonClientLayerTest : public ::testing::Test
{
protected:
    // Showing the window causes messages of its own; they are processed and thrown away here, so a
    // test's log starts with what the test does.
    void SetUp() override
    {
        ASSERT_TRUE(NonClientLayer::install(&window));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        window.messages.clear();
    }

    static void settle() { QCoreApplication::processEvents(); }
    QWindow *handle() { return window.windowHandle(); }
    QPoint local(QPoint global) { return global - window.geometry().topLeft(); }

    // A press where the pointer already is, so only the press's own messages follow.
    void press(QPoint at)
    {
        QTest::mouseMove(handle(), at);
        window.messages.clear();
        QTest::mousePress(handle(), Qt::LeftButton, {}, at);
        m_pointer = window.geometry().topLeft() + at;
    }
    // The pointer is kept in global coordinates and converted with the window's geometry at the
    // time, because a drag moves the window under it; a kept local position would be wrong after
    // the first step.
    void moveBy(QPoint travel)
    {
        m_pointer += travel;
        QTest::mouseMove(handle(), local(m_pointer));
        settle();
    }
    void release() { QTest::mouseRelease(handle(), Qt::LeftButton, {}, local(m_pointer)); }

    FramelessWindow window;
    QPoint m_pointer; // global
};

} // namespace

TEST_F(NonClientLayerTest, HoverSendsMouseMoveThenHitTestAndTheAnswerSetsTheCursor)
{
    struct Case
    {
        const char *name;
        LRESULT code;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {"left", HTLEFT, Qt::SizeHorCursor},
        {"right", HTRIGHT, Qt::SizeHorCursor},
        {"top", HTTOP, Qt::SizeVerCursor},
        {"bottom", HTBOTTOM, Qt::SizeVerCursor},
        {"top-left", HTTOPLEFT, Qt::SizeFDiagCursor},
        {"bottom-right", HTBOTTOMRIGHT, Qt::SizeFDiagCursor},
        {"top-right", HTTOPRIGHT, Qt::SizeBDiagCursor},
        {"bottom-left", HTBOTTOMLEFT, Qt::SizeBDiagCursor},
        {"caption keeps the widget's cursor", HTCAPTION, Qt::ArrowCursor},
        {"client keeps the widget's cursor", HTCLIENT, Qt::ArrowCursor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the window's own hit test, so one point can play every border in turn.
        window.extra = [&](MSG &msg, long *result) {
            if (msg.message != WM_NCHITTEST)
                return false;
            *result = c.code;
            return true;
        };
        window.messages.clear();
        // A new x for each case, 200 to 209, so that the pointer really moves; all are right of
        // the client widget, over the window itself.
        const QPoint at(200 + int(&c - cases), 150);
        QTest::mouseMove(handle(), at);
        // The move is sent first and the hit test second, one of each for a single hover step.
        ASSERT_EQ(window.sequence(), (QVector<UINT>{WM_MOUSEMOVE, WM_NCHITTEST}));
        EXPECT_EQ(handle()->cursor().shape(), c.cursor);
        const MSG move = window.messages.first();
        EXPECT_EQ(QPoint(GET_X_LPARAM(move.lParam), GET_Y_LPARAM(move.lParam)), at)
            << "client coordinates";
        const MSG hit = window.messages.last();
        EXPECT_EQ(QPoint(GET_X_LPARAM(hit.lParam), GET_Y_LPARAM(hit.lParam)),
                  window.geometry().topLeft() + at)
            << "screen coordinates";
    }
    EXPECT_EQ(window.types.first(), QByteArray("windows_generic_MSG"));
    EXPECT_EQ(window.messages.first().hwnd, WidgetWindows::nativeWindowId(&window));
}

TEST_F(NonClientLayerTest, AnAnsweredMouseMoveDoesNotReachTheWidgets)
{
    int moves = 0;
    struct MoveCounter : QObject
    {
        int *moves;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseMove)
                ++*moves;
            return false;
        }
    } counter;
    counter.moves = &moves;
    // Without tracking, Qt sends a widget moves only while a button is held, and the counter would
    // stay at 0.
    window.client->setMouseTracking(true);
    window.client->installEventFilter(&counter);

    // An unanswered move is delivered first, to show that the counter works; the second move, also
    // inside the client widget, must then leave it at 1.
    QTest::mouseMove(handle(), QPoint(150, 150));
    EXPECT_EQ(moves, 1);
    window.answer = [](MSG &msg, long *result) {
        *result = 0;
        return msg.message == WM_MOUSEMOVE;
    };
    QTest::mouseMove(handle(), QPoint(160, 150));
    EXPECT_EQ(moves, 1);
}

TEST_F(NonClientLayerTest, ACaptionDragMovesTheWindowInsideTheSizeMoveLoop)
{
    LeftButtonDowns downs;
    const QRect before = window.geometry();
    press(QPoint(50, 10));
    moveBy(QPoint(30, 20));
    moveBy(QPoint(10, 5));
    release();

    // During the drag there are no mouse moves or hit tests, only one WM_MOVING for each step, and
    // the button-up follows the end of the loop.
    EXPECT_EQ(window.sequence(),
              (QVector<UINT>{WM_NCHITTEST, WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_MOVING, WM_MOVING,
                             WM_EXITSIZEMOVE, WM_NCLBUTTONUP}));
    // The two steps add up: 30 + 10 across and 20 + 5 down.
    EXPECT_EQ(window.geometry(), before.translated(40, 25));
    EXPECT_GT(window.count(WM_NCCALCSIZE), 0) << "every geometry change";
    // The log is unfiltered here, but no geometry has changed before the press, so index 1 is
    // WM_NCLBUTTONDOWN, whose wParam holds the hit-test code.
    EXPECT_EQ(window.messages[1].wParam, WPARAM(HTCAPTION));
    EXPECT_EQ(downs.count, 0) << "a non-client press is no WM_LBUTTONDOWN";
    EXPECT_EQ(window.presses.count, 0);
}

TEST_F(NonClientLayerTest, AClientPressReachesTheFiltersAndTheWidgets)
{
    LeftButtonDowns downs;
    press(QPoint(150, 150));
    release();
    // WM_LBUTTONDOWN is missing from the window's own log because it goes through the
    // application's event filters, where `downs` counts it.
    EXPECT_EQ(window.sequence(), (QVector<UINT>{WM_NCHITTEST, WM_LBUTTONUP}));
    EXPECT_EQ(downs.count, 1);
    EXPECT_EQ(window.presses.count, 1);
}

TEST_F(NonClientLayerTest, AnAnsweredNonClientPressStartsNoDrag)
{
    const QRect before = window.geometry();
    window.answer = [](MSG &msg, long *result) {
        *result = 0;
        return msg.message == WM_NCLBUTTONDOWN;
    };
    press(QPoint(50, 10));
    moveBy(QPoint(30, 20));
    release();
    // With no drag running, the move is an ordinary hover and brings its own messages, which are
    // skipped here together with the press's hit test.
    EXPECT_EQ(window.sequence({WM_NCCALCSIZE, WM_MOUSEMOVE, WM_NCHITTEST}),
              (QVector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP}));
    EXPECT_EQ(window.geometry(), before);
}

TEST_F(NonClientLayerTest, ALeftBorderDragResizesWithinTheTrackingLimits)
{
    window.answer = [](MSG &msg, long *) {
        if (msg.message != WM_GETMINMAXINFO)
            return false;
        // The limits are written into the structure the message points to; only the minimum size
        // is changed.
        reinterpret_cast<MINMAXINFO *>(msg.lParam)->ptMinTrackSize = POINT{350, 200};
        return true;
    };
    const QRect before = window.geometry();
    press(QPoint(2, 100));
    moveBy(QPoint(-30, 0));
    EXPECT_EQ(window.geometry(), QRect(before.left() - 30, before.top(), 430, 300));
    moveBy(QPoint(130, 0));
    release();

    // The window spans x 100 to 499. The steps of -30 and +130 put the left edge at 200, which
    // would leave a width of 300; the minimum of 350 puts it back to 500 - 350 = 150, and the
    // right edge stays.
    EXPECT_EQ(window.geometry(), QRect(before.right() + 1 - 350, before.top(), 350, 300))
        << "the minimum tracking width holds the right edge";
    // The limits are asked for once, after the loop is entered and before the first WM_SIZING, and
    // hold for both steps.
    EXPECT_EQ(window.sequence(),
              (QVector<UINT>{WM_NCHITTEST, WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_GETMINMAXINFO,
                             WM_SIZING, WM_SIZING, WM_EXITSIZEMOVE, WM_NCLBUTTONUP}));
    ASSERT_EQ(window.sizing.size(), 2);
    EXPECT_EQ(window.sizing.first(), QRect(before.left() - 30, before.top(), 430, 300));
    for (const MSG &msg : window.messages) {
        if (msg.message == WM_SIZING) {
            EXPECT_EQ(msg.wParam, WMSZ_LEFT);
        }
    }
}

TEST_F(NonClientLayerTest, TheSizingAnswerIsTheRectangleApplied)
{
    window.answer = [](MSG &msg, long *) {
        // The rectangle is edited in place and the message is still reported as unanswered, so the
        // edit counts whatever nativeEvent returns. The height goes from 300 to 250 and the width
        // from 400 to 410.
        if (msg.message == WM_SIZING)
            reinterpret_cast<RECT *>(msg.lParam)->bottom -= 50;
        return false;
    };
    const QRect before = window.geometry();
    press(QPoint(2, 100));
    moveBy(QPoint(-10, 0));
    release();
    EXPECT_EQ(window.geometry(), QRect(before.left() - 10, before.top(), 410, 250));
}

TEST_F(NonClientLayerTest, ACaptionDoubleClickTogglesMaximiseUnlessAnswered)
{
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(50, 10));
    settle();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.count(WM_NCLBUTTONDBLCLK), 1);
    EXPECT_GE(window.count(WM_GETMINMAXINFO), 1) << "before the maximise";

    // The same point is still caption when maximised, since the hit test works from the current
    // geometry.
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(50, 10));
    settle();
    EXPECT_FALSE(window.isMaximized());

    window.answer = [](MSG &msg, long *) {
        return msg.message == WM_NCLBUTTONDBLCLK;
    };
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(50, 10));
    settle();
    EXPECT_FALSE(window.isMaximized());
    // One message for each double click; the answered one is logged too but no longer toggles the
    // state.
    EXPECT_EQ(window.count(WM_NCLBUTTONDBLCLK), 3);
}

TEST_F(NonClientLayerTest, TheMinMaxAnswerPlacesTheMaximisedWindow)
{
    FakeMonitorsScope monitors;
    monitors->monitors
        = {{QStringLiteral("left"), QRect(0, 0, 800, 600), QRect(0, 0, 800, 560)},
           {QStringLiteral("right"), QRect(800, 0, 800, 600), QRect(800, 0, 800, 600)}};
    // The window lies on the left monitor, whose work area is only 560 high. That monitor starts
    // at (0, 0), so the position (10, 20) is also the screen position expected below.
    window.answer = [](MSG &msg, long *) {
        if (msg.message != WM_GETMINMAXINFO)
            return false;
        auto *info = reinterpret_cast<MINMAXINFO *>(msg.lParam);
        EXPECT_EQ(info->ptMaxSize.x, 800) << "Windows' default: the whole monitor";
        info->ptMaxPosition = POINT{10, 20};
        info->ptMaxSize = POINT{700, 500};
        return true;
    };
    window.showMaximized();
    settle();
    EXPECT_EQ(window.geometry(), QRect(10, 20, 700, 500));
}

TEST_F(NonClientLayerTest, APostedMessageArrivesQueuedAndDiesWithTheWindow)
{
    NonClientLayer::post(&window, WM_APP + 7, 3, 4);
    // Nothing has arrived yet: post() returns before delivery, so a handler that posts to its own
    // window is not entered again from inside the call.
    EXPECT_EQ(window.count(WM_APP + 7), 0);
    settle();
    ASSERT_EQ(window.count(WM_APP + 7), 1);
    EXPECT_EQ(window.messages.last().wParam, 3u);
    EXPECT_EQ(window.messages.last().lParam, 4);

    auto *doomed = new FramelessWindow;
    NonClientLayer::post(doomed, WM_APP + 7, 0, 0);
    delete doomed;
    settle(); // nothing to deliver to: no crash
}

TEST_F(NonClientLayerTest, InstallIsIdempotentAndOnlyForWindows)
{
    // A second install returns the layer already there and does not stack another, which would
    // double the messages.
    EXPECT_EQ(NonClientLayer::install(&window), NonClientLayer::of(&window));
    EXPECT_EQ(NonClientLayer::install(window.client), nullptr);
    EXPECT_EQ(NonClientLayer::of(window.client), nullptr);
}
