/*
 * Drives a frameless window through hit testing, dragging, resizing, maximising and size
 * negotiation, and checks the native messages it receives and the geometry it ends with. The
 * border and minimum-size arithmetic is tested on plain numbers through static functions. The
 * other tests use a fixture that shows a window with a title bar and edge widgets, then simulate
 * the mouse or send single messages through NonClientLayer. The window logs its messages, so the
 * log is cleared after showing and again before a press. The coordinates in the window's
 * constructor fix the points the tests aim at.
 */
#include "ControlTestSupport.h"
#include "FakeMonitors.h"
#include "LeftButtonDowns.h"
#include "KivBaseWidget.h"
#include "KivBaseWindow.h"
#include "NonClientLayer.h"
#include "SaveShot.h"
#include "svgbutton/KivButtons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

using platform::NonClientLayer;

namespace {

TEST(KivBaseWindowHitTest, BorderBandsTable)
{
    // A window at (100, 100) of 400 x 300: R = 500, B = 400 (exclusive, as a RECT).
    KivBaseWindow::Frame plain;
    // With no insets set, the left band lies just outside the rectangle: x = 97 answers HTLEFT,
    // while the window's own first column, 100, does not.
    plain.window = QRect(100, 100, 400, 300);
    // The insets move the bands inwards: the left band ends at 100 + 10 - 1 = 109 and the top band
    // at 100 + 30 - 1 = 129, both five pixels deep. The right and bottom bands are four deep, at
    // 482 to 485 (R - 18 to R - 15) and 374 to 377 (B - 26 to B - 23).
    KivBaseWindow::Frame edged = plain;
    edged.leftInset = 10;
    edged.topInset = 30;
    // A cut of 20 shifts the right band to 462 to 465, so 463 hits it and 483 no longer does.
    KivBaseWindow::Frame cut = edged;
    cut.rightCut = 20;
    struct Case
    {
        const char *name;
        KivBaseWindow::Frame frame;
        // A point in two bands at once gives the corner code: (107, 127) is in both the left and
        // the top band, so the answer is HTTOPLEFT.
        QPoint point;
        LRESULT expected;
    } cases[] = {
        {"left-band-first", edged, {105, 250}, HTLEFT},
        {"left-band-last", edged, {109, 250}, HTLEFT},
        {"left-of-the-band", edged, {104, 250}, HTNOWHERE},
        {"right-of-the-left-band", edged, {110, 250}, HTNOWHERE},
        {"top-band-first", edged, {300, 125}, HTTOP},
        {"top-band-last", edged, {300, 129}, HTTOP},
        {"below-the-top-band", edged, {300, 130}, HTNOWHERE},
        {"right-band-4px-first", edged, {482, 250}, HTRIGHT},
        {"right-band-4px-last", edged, {485, 250}, HTRIGHT},
        {"inner-right-column", edged, {481, 250}, HTNOWHERE},
        {"outer-right-column", edged, {486, 250}, HTNOWHERE},
        {"rightmost-13-columns", edged, {493, 250}, HTNOWHERE},
        {"bottom-band-4px-first", edged, {300, 374}, HTBOTTOM},
        {"bottom-band-4px-last", edged, {300, 377}, HTBOTTOM},
        {"outer-bottom-row", edged, {300, 378}, HTNOWHERE},
        {"bottom-21-rows", edged, {300, 390}, HTNOWHERE},
        {"top-left", edged, {107, 127}, HTTOPLEFT},
        {"top-right", edged, {483, 127}, HTTOPRIGHT},
        {"bottom-left", edged, {107, 375}, HTBOTTOMLEFT},
        {"bottom-right", edged, {483, 375}, HTBOTTOMRIGHT},
        {"inside", edged, {300, 250}, HTNOWHERE},
        {"no-edge-widgets-band-outside-the-window", plain, {97, 250}, HTLEFT},
        {"no-edge-widgets-window-edge-is-inside", plain, {100, 250}, HTNOWHERE},
        {"right-cut-moves-the-band", cut, {463, 250}, HTRIGHT},
        {"right-cut-old-band-is-outside", cut, {483, 250}, HTNOWHERE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KivBaseWindow::borderHitTest(c.frame, c.point), c.expected);
    }
}

TEST(KivBaseWindowHitTest, MinimumTrackingSizeScalesWithTheDpi)
{
    // The size is multiplied by dpi / 96: 800 * 144 / 96 = 1200. At 120 the factor is 1.25, so 333
    // x 101 gives 416.25 x 126.25 and comes out as 416 x 126.
    EXPECT_EQ(KivBaseWindow::minTrackSize(QSize(800, 600), 144), QSize(1200, 900));
    EXPECT_EQ(KivBaseWindow::minTrackSize(QSize(800, 600), 96), QSize(800, 600));
    EXPECT_EQ(KivBaseWindow::minTrackSize(QSize(333, 101), 120), QSize(416, 126)) << "rounded";
}

// The main window's shape: a title bar with a caption label (holding a child) and window buttons,
// a left edge widget and a right side panel.
class TestWindow : public KivBaseWindow
{
public:
    TestWindow()
    {
        auto *central = new QWidget;
        central->setObjectName(QStringLiteral("central"));
        central->setStyleSheet(QStringLiteral("#central{background:#1c1d22}"));
        central->setAttribute(Qt::WA_StyledBackground);
        setCentralWidget(central);
        titleBar = new QWidget(central);
        // Placed by fixed coordinates rather than by a layout, so the bar stays at the top left
        // when the window grows and the same points hit the caption after maximising.
        titleBar->setGeometry(0, 0, 500, 40);
        titleBar->setObjectName(QStringLiteral("titleBar"));
        titleBar->setStyleSheet(QStringLiteral("#titleBar{background:#141518}"));
        titleBar->setAttribute(Qt::WA_StyledBackground);
        caption = new QLabel(QStringLiteral("ZorvaGames"), titleBar);
        caption->setStyleSheet(QStringLiteral("color:#f5f5f5"));
        caption->setGeometry(40, 0, 200, 40);
        // Covers x 190 to 209 and y 10 to 29 of the window. It is not registered as a caption
        // widget itself, so (195, 20) shows that lying inside one is not enough.
        captionChild = new QWidget(caption);
        captionChild->setGeometry(150, 10, 20, 20);
        auto *buttons = new QWidget(titleBar);
        auto *row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new KivMinButton);
        row->addWidget(max = new KivMaxButton);
        row->addWidget(new KivCloseButton);
        buttons->setGeometry(380, 6, 100, 28);
        leftEdge = new QWidget(central);
        leftEdge->setGeometry(0, 40, 10, 360);
        rightEdge = new QWidget(central);
        rightEdge->setGeometry(440, 40, 60, 360);
        // While check is off the panel counts as part of the window. Turning it on makes the hit
        // test treat its 60 px as cut away, and makes maximising hide it.
        rightEdge->setProperty("check", false);
        bottomEdge = new QWidget(central);
        bottomEdge->setGeometry(10, 390, 430, 10);
        // The hit test and the hiding on maximise work with the widgets registered here. The label
        // alone is listed as a caption, so the bar's bare background is not draggable.
        setTitleBar(titleBar);
        addCaptionWidget(caption);
        setLeftEdgeWidget(leftEdge);
        setRightEdgeWidget(rightEdge);
        setBottomEdgeWidget(bottomEdge);
        setGeometry(100, 100, 500, 400);
    }

    // Leaves out WM_NCCALCSIZE by default, so that size recalculations do not disturb the
    // comparison of a drag's message order.
    QVector<UINT> sequence(const QVector<UINT> &skip = {WM_NCCALCSIZE}) const
    {
        QVector<UINT> kept;
        for (UINT message : messages) {
            if (!skip.contains(message))
                kept << message;
        }
        return kept;
    }

    using KivBaseWindow::maskAllowed;

    QVector<UINT> messages;
    QVector<bool> movingAtExit; // the moving flag when each WM_EXITSIZEMOVE arrived
    int nonClientPresses = 0;
    QWidget *titleBar;
    QLabel *caption;
    QWidget *captionChild;
    KivMaxButton *max;
    QWidget *leftEdge;
    QWidget *rightEdge;
    QWidget *bottomEdge;

protected:
    bool nativeEvent(const QByteArray &type, void *message, long *result) override
    {
        const MSG &msg = *static_cast<const MSG *>(message);
        // Logging comes before the base class handles the message. The moving flag is off once a
        // drag has ended, so it has to be read here, while WM_EXITSIZEMOVE is still unhandled.
        messages << msg.message;
        if (msg.message == WM_EXITSIZEMOVE)
            movingAtExit << isMoving();
        return KivBaseWindow::nativeEvent(type, message, result);
    }
    void onNonClientPress() override { ++nonClientPresses; }
};

class BaseWindowTest : public ControlTest
{
protected:
    // Showing the window creates the native handle that the mouse helpers need and brings messages
    // of its own. Those are processed and dropped, so a test begins with an empty log.
    void SetUp() override
    {
        window = std::make_unique<TestWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        window->messages.clear();
    }

    static void settle() { QCoreApplication::processEvents(); }
    QWindow *handle() const { return window->windowHandle(); }

    // A press where the pointer already is, so only the press's own messages follow.
    void press(QPoint at)
    {
        QTest::mouseMove(handle(), at);
        window->messages.clear();
        QTest::mousePress(handle(), Qt::LeftButton, {}, at);
        // Kept in screen coordinates because a drag moves the window under the pointer, which
        // would make a stored local point stale.
        m_pointer = window->geometry().topLeft() + at;
    }
    void moveBy(QPoint travel)
    {
        // Converts back with the window's current position. After a press at (60, 20) in a window
        // at (100, 100), a travel of (30, 20) puts the pointer at (190, 140), local (90, 40). Once
        // the window has followed to (130, 120), that pointer is local (60, 20) again.
        m_pointer += travel;
        QTest::mouseMove(handle(), m_pointer - window->geometry().topLeft());
        settle();
    }
    void release()
    {
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, m_pointer - window->geometry().topLeft());
    }
    // The answer to a hit test at a point of the window.
    std::pair<bool, LRESULT> hitTestAt(QPoint local)
    {
        // WM_NCHITTEST takes screen coordinates, so the window's position is added. The code
        // starts as HTNOWHERE, which is what the tables expect together with an unanswered test.
        const QPoint global = window->geometry().topLeft() + local;
        LRESULT code = HTNOWHERE;
        const bool answered = NonClientLayer::send(window.get(), WM_NCHITTEST, 0,
                                                   MAKELPARAM_POINT(global.x(), global.y()), &code);
        return {answered, code};
    }

    std::unique_ptr<TestWindow> window;
    QPoint m_pointer; // global
};

TEST_F(BaseWindowTest, ConstructionGivesAFramelessTranslucentWindowWithTheDefaults)
{
    KivBaseWindow plain;
    EXPECT_TRUE(plain.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(plain.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(plain.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(plain.isWindow());
    EXPECT_TRUE(plain.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(plain.isVisible());
    EXPECT_NE(NonClientLayer::of(&plain), nullptr);
    EXPECT_EQ(plain.borderWidth(), 5);
    // Widths below 1 are raised to 1, so 0 and -3 both read back as 1, while 8 is kept as given.
    for (int width : {0, -3}) {
        plain.setBorderWidth(width);
        EXPECT_EQ(plain.borderWidth(), 1) << width;
    }
    plain.setBorderWidth(8);
    EXPECT_EQ(plain.borderWidth(), 8);

    KivBaseWidget widget(nullptr, {{QStringLiteral("gameId"), QStringLiteral("12")}});
    EXPECT_EQ(widget.params().value(QStringLiteral("gameId")), QStringLiteral("12"));
}

TEST_F(BaseWindowTest, HitTestAnswersCaptionOnlyOnListedCaptionWidgets)
{
    // The left edge widget is 10 wide, so its band covers x 5 to 9 and 7 hits it. For the child,
    // the bar's background and the buttons the message stays unanswered, so they are not taken for
    // a caption.
    struct Case
    {
        const char *name;
        QPoint point;
        bool answered;
        LRESULT code;
    } cases[] = {
        {"caption-widget", {60, 20}, true, HTCAPTION},
        {"child-of-the-caption", {195, 20}, false, HTNOWHERE},
        {"title-bar-background", {300, 20}, false, HTNOWHERE},
        {"window-button", {440, 20}, false, HTNOWHERE},
        {"left-band", {7, 200}, true, HTLEFT},
        {"client-area", {200, 200}, false, HTNOWHERE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hitTestAt(c.point), std::make_pair(c.answered, c.code));
    }
    EXPECT_TRUE(window->maskAllowed()) << "the caption stage was reached";

    // The right band normally lies at x 482 to 485 of the 500 px window. Cutting the 60 px panel
    // moves it to 422 to 425, so 425 is its last column.
    window->rightEdge->setProperty("check", true);
    EXPECT_EQ(hitTestAt({425, 200}), std::make_pair(true, HTRIGHT)) << "the side panel is cut";
    window->rightEdge->setProperty("check", false);
    EXPECT_EQ(hitTestAt({425, 200}), std::make_pair(false, HTNOWHERE));

    // This also deletes the caption label, its child and the window buttons, so the test window's
    // pointers to them dangle from here on. The left edge belongs to the central widget and still
    // gives its band.
    delete window->titleBar; // the window forgets it
    EXPECT_EQ(hitTestAt({60, 20}), std::make_pair(false, HTNOWHERE)) << "border codes only";
    EXPECT_EQ(hitTestAt({7, 200}), std::make_pair(true, HTLEFT));
}

TEST_F(BaseWindowTest, MouseMovesOverACaptionWidgetAreAnswered)
{
    LRESULT code = -1;
    // WM_MOUSEMOVE carries client coordinates, so the points go in as they are, without the window
    // position that a hit test needs.
    EXPECT_TRUE(
        NonClientLayer::send(window.get(), WM_MOUSEMOVE, 0, MAKELPARAM_POINT(60, 20), &code));
    EXPECT_EQ(code, HTCAPTION);
    EXPECT_FALSE(NonClientLayer::send(window.get(), WM_MOUSEMOVE, 0, MAKELPARAM_POINT(195, 20)));
    EXPECT_FALSE(NonClientLayer::send(window.get(), WM_MOUSEMOVE, 0, MAKELPARAM_POINT(60, 200)));
}

TEST_F(BaseWindowTest, ACaptionDragMovesTheWindowByTheTravel)
{
    LeftButtonDowns downs;
    const QRect before = window->geometry();
    press(QPoint(60, 20));
    EXPECT_EQ(window->nonClientPresses, 1);
    moveBy(QPoint(30, 20));
    EXPECT_TRUE(window->isMoving());
    moveBy(QPoint(10, 5));
    release();

    // One hit test for the press, then one WM_MOVING for each of the two moves. The window ends at
    // the sum of the travels, (30 + 10, 20 + 5) = (40, 25), so a step lost or counted twice would
    // show in the geometry.
    EXPECT_EQ(window->sequence(),
              (QVector<UINT>{WM_NCHITTEST, WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_MOVING, WM_MOVING,
                             WM_EXITSIZEMOVE, WM_NCLBUTTONUP}));
    EXPECT_EQ(window->movingAtExit, QVector<bool>{true});
    EXPECT_FALSE(window->isMoving());
    EXPECT_EQ(window->geometry(), before.translated(40, 25));
    EXPECT_EQ(downs.count, 0) << "a non-client press is no WM_LBUTTONDOWN";

    // The counter does see a press in the client area, which shows that the zero above comes from
    // the caption and not from a counter that sees nothing.
    press(QPoint(200, 200));
    release();
    EXPECT_EQ(downs.count, 1) << "a client-area press";
    EXPECT_EQ(window->nonClientPresses, 1);
}

TEST_F(BaseWindowTest, ALeftBandDragResizesAndReportsTheOuterSize)
{
    QSignalSpy sizes(window.get(), &KivBaseWindow::sigSizeChanging);
    const QRect before = window->geometry();
    // A hit test on the caption sets the flag first. Without it, the later check that a resize
    // clears the flag could pass with nothing having been cleared.
    hitTestAt({60, 20});
    ASSERT_TRUE(window->maskAllowed());
    press(QPoint(7, 200));
    moveBy(QPoint(-30, 0));
    release();

    // The left edge moves by -30 and the right edge stays put, so the width grows from 500 to 530.
    // One move gives one signal, carrying the size of the whole window.
    EXPECT_EQ(window->geometry(), QRect(before.left() - 30, before.top(), 530, 400));
    ASSERT_EQ(sizes.count(), 1);
    EXPECT_EQ(sizes.first().first().toSize(), QSize(530, 400));
    EXPECT_FALSE(window->maskAllowed()) << "a resize clears the caption flag";
    EXPECT_EQ(window->nonClientPresses, 1);
}

TEST_F(BaseWindowTest, ACaptionDoubleClickMaximisesAndRestoresUnlessBlocked)
{
    struct Case
    {
        const char *name;
        bool check;
    } cases[] = {{"side-panel-unchecked-stays", false}, {"side-panel-checked-hides", true}};
    // A round ends with the window restored, which the next one relies on. The left and bottom
    // edges are hidden in both cases, the right panel just when its check is on, and restoring
    // brings all three back.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->rightEdge->setProperty("check", c.check);
        QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(60, 20));
        settle();
        ASSERT_TRUE(window->isMaximized());
        EXPECT_TRUE(window->leftEdge->isHidden());
        EXPECT_TRUE(window->bottomEdge->isHidden());
        EXPECT_EQ(window->rightEdge->isHidden(), c.check);

        QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(60, 20));
        settle();
        EXPECT_FALSE(window->isMaximized());
        EXPECT_FALSE(window->leftEdge->isHidden());
        EXPECT_FALSE(window->bottomEdge->isHidden());
        EXPECT_FALSE(window->rightEdge->isHidden());
    }

    // With this flag set the double click is still answered, so it does not reach the default
    // handling that could maximise the window, but state and geometry stay as they were.
    window->setShownFlag(true);
    const QRect before = window->geometry();
    LRESULT code = -1;
    EXPECT_TRUE(NonClientLayer::send(window.get(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0, &code))
        << "consumed";
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(60, 20));
    settle();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->geometry(), before);
}

TEST_F(BaseWindowTest, MaximizeAndRestoreFollowTheSidePanelsCheck)
{
    // The same hiding rules, reached through the direct calls instead of a double click. The check
    // is switched while the window is restored, so the next maximise is what picks it up.
    window->maximize();
    settle();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->leftEdge->isHidden());
    EXPECT_FALSE(window->rightEdge->isHidden()) << "unchecked: not cut, not hidden";
    window->restore();
    settle();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(window->leftEdge->isHidden());

    window->rightEdge->setProperty("check", true);
    window->maximize();
    settle();
    EXPECT_TRUE(window->rightEdge->isHidden());
    window->restore();
    settle();
    EXPECT_FALSE(window->rightEdge->isHidden());
}

TEST_F(BaseWindowTest, MinMaxInfoGivesTheWorkAreaAndTheScaledMinimum)
{
    platform::FakeMonitorsScope monitors;
    monitors->monitors
        = {{QStringLiteral("left"), QRect(0, 0, 800, 600), QRect(0, 0, 800, 560)},
           {QStringLiteral("right"), QRect(800, 0, 800, 600), QRect(860, 0, 740, 600)}};
    // Places the window on the right monitor, although its real position (100, 100) would fall on
    // the left one. The maximised position is therefore 860 - 800 = 60 and the size that monitor's
    // work area, 740 x 600; the left one would give 0 and 800 x 560.
    monitors->windowRects.insert(handle(), QRect(900, 100, 500, 400));
    window->setMinimumSize(800, 600);
    struct Case
    {
        const char *name;
        std::optional<int> dpi;
        POINT minTrack;
    } cases[] = {
        {"144-dpi", 144, {1200, 900}},
        {"dpi-function-missing", std::nullopt, {800, 600}},
        {"dpi-zero", 0, {800, 600}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A missing or zero dpi falls back to a factor of 1 and keeps the 800 x 600 minimum, while
        // 144 gives a factor of 1.5.
        monitors->dpi = c.dpi;
        MINMAXINFO info = {};
        LRESULT result = -1;
        ASSERT_TRUE(
            NonClientLayer::send(window.get(), WM_GETMINMAXINFO, 0, LPARAM(&info), &result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(info.ptMinTrackSize.x, c.minTrack.x);
        EXPECT_EQ(info.ptMinTrackSize.y, c.minTrack.y);
        EXPECT_EQ(info.ptMaxPosition.x, 60) << "relative to the monitor";
        EXPECT_EQ(info.ptMaxPosition.y, 0);
        EXPECT_EQ(info.ptMaxSize.x, 740);
        EXPECT_EQ(info.ptMaxTrackSize.y, 600);
    }
    // When the monitor queries fail there is no work area to report, so the message is left
    // unanswered.
    monitors->failQueries = true;
    MINMAXINFO info = {};
    EXPECT_FALSE(NonClientLayer::send(window.get(), WM_GETMINMAXINFO, 0, LPARAM(&info)))
        << "passed on";
}

TEST_F(BaseWindowTest, SizeCalculationTakesAPixelOffANonZeroTop)
{
    NCCALCSIZE_PARAMS params = {};
    // With wParam 1, lParam points to a structure whose first rectangle is the proposed window
    // rectangle. A top of 20 becomes 19, while a top of 0 is left alone and does not turn into -1.
    params.rgrc[0] = RECT{10, 20, 510, 420};
    LRESULT result = 0;
    EXPECT_TRUE(NonClientLayer::send(window.get(), WM_NCCALCSIZE, 1, LPARAM(&params), &result));
    EXPECT_EQ(result, WVR_REDRAW);
    EXPECT_EQ(params.rgrc[0].top, 19);
    params.rgrc[0].top = 0;
    NonClientLayer::send(window.get(), WM_NCCALCSIZE, 1, LPARAM(&params));
    EXPECT_EQ(params.rgrc[0].top, 0);
}

TEST_F(BaseWindowTest, Gallery)
{
    // Sets the property on the button directly, so the shot has the button in its maximised state
    // while the window itself keeps its normal size.
    setMaximizedProperty(window->max, true);
    EXPECT_TRUE(saveShot(window.get(), QStringLiteral("KivBaseWindow_titlebar_window_buttons")));
}

} // namespace
