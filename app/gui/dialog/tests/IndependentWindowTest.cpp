// The independent window: its hit test as a table, and its answers through the non-client layer.
#include "DialogTest.h"
#include "KivIndependentWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Runs the static hit test on a hand-made frame, with no real window, so any pixel ratio can be
// tried. The point is given in logical pixels inside the window and converted to physical screen
// pixels: at ratio 2, (200, 20) becomes (1400, 540).
std::optional<LRESULT> hit(qreal ratio, bool withTitleBar, QPoint logical, QWidget *child = nullptr,
                           bool childIsCaption = false)
{
    KivIndependentWindow::HitFrame frame;
    frame.ratio = ratio;
    // The width and the title bar are in logical pixels, while the window rectangle is physical:
    // 800 by 600 at ratio 2. Mixing the two units would show up only at a ratio other than 1.
    frame.width = 400;
    // The origin is not zero, so a hit test that forgot to subtract the window position would
    // fail.
    frame.window = QRect(1000, 500, int(400 * ratio), int(300 * ratio));
    if (withTitleBar) {
        frame.titleBar = QRect(0, 0, 400, 40);
        // A button at (300, 5, 60, 30) of the title bar.
        frame.childAt = [child](QPoint at) {
            return QRect(300, 5, 60, 30).contains(at) ? child : nullptr;
        };
        // A child in this list counts as part of the caption, although childAt still returns it.
        if (childIsCaption)
            frame.captions << child;
    }
    const QPoint physical
        = frame.window.topLeft() + QPoint(int(logical.x() * ratio), int(logical.y() * ratio));
    return KivIndependentWindow::hitTest(frame, physical);
}

// A window with a title bar (a button inside), as the web windows make it.
class TitledWindow : public KivIndependentWindow
{
public:
    // The stretch comes before the button and pushes it to the right end, which leaves (100, 20)
    // as bare title bar. The tests use that point for drags and double clicks.
    TitledWindow()
    {
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new QWidget;
        bar->setFixedHeight(40);
        auto *barLayout = new QHBoxLayout(bar);
        barLayout->addStretch(1);
        button = new QPushButton("B", bar);
        button->setFixedSize(60, 30);
        barLayout->addWidget(button);
        layout->addWidget(bar);
        layout->addStretch(1);
        setCentralWidget(central);
        setTitleBar(bar);
        setGeometry(200, 150, 500, 350);
    }
    // Both are owned through the widget tree, not by these pointers; deleting bar takes button
    // with it.
    QWidget *bar;
    QPushButton *button;
};

// Holds a shown window and sends mouse events to its QWindow instead of to a child widget, so the
// window itself has to decide between caption and content.
class IndependentWindowTest : public DialogTest
{
protected:
    void SetUp() override
    {
        window.show();
        // The native handle and the window position are relied on from here, so a test does not
        // start until the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWindow *handle() { return window.windowHandle(); }
    // Lets queued move, resize and state events take effect; geometry and window state are read
    // only after this.
    void settle() { QCoreApplication::processEvents(); }

    TitledWindow window;
};

} // namespace

TEST(IndependentWindowHitTest, BordersTitleBarAndChildrenAtBothRatios)
{
    // Never shown; only its address matters, as the child that childAt reports.
    QPushButton button;
    // An empty result means the hit test claims nothing and the point is left to the ordinary
    // client area.
    const std::optional<LRESULT> client;
    struct Row
    {
        const char *name;
        bool titleBar;
        QPoint at; // logical, in the window
        bool onChild;
        bool childIsCaption;
        std::optional<LRESULT> code;
    };
    // The far-edge points lie 2 logical pixels inside the 400 by 300 window: x 398 is 4 physical
    // pixels from the right edge at ratio 2, and y 298 is 4 from the bottom. The point (320, 20)
    // falls inside the button rectangle, which spans x 300 to 359 and y 5 to 34.
    const Row rows[] = {
        {"left edge", true, {1, 150}, false, false, HTLEFT},
        {"top-left corner", true, {1, 1}, false, false, HTTOPLEFT},
        {"top-right corner", true, {398, 1}, false, false, HTTOPRIGHT},
        {"right edge", true, {398, 150}, false, false, HTRIGHT},
        {"bottom edge", true, {200, 298}, false, false, HTBOTTOM},
        {"bottom-left corner", false, {1, 298}, false, false, HTBOTTOMLEFT},
        {"bottom-right corner", false, {398, 298}, false, false, HTBOTTOMRIGHT},
        {"top strip of the title bar", true, {200, 2}, false, false, HTTOP},
        {"title bar background", true, {200, 20}, false, false, HTCAPTION},
        {"a button in the title bar", true, {320, 20}, true, false, client},
        {"the button in the caption list", true, {320, 20}, true, true, HTCAPTION},
        {"below the title bar", true, {200, 150}, false, false, client},
        {"no title bar", false, {200, 20}, false, false, client},
        {"no title bar, top edge", false, {200, 1}, false, false, HTTOP},
    };
    // The expected codes are the same at both ratios, so a border or title bar measured in the
    // wrong unit shows up as a row failing at 2 only.
    for (const qreal ratio : {1.0, 2.0}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + " at ratio " + std::to_string(ratio));
            EXPECT_EQ(hit(ratio, row.titleBar, row.at, row.onChild ? &button : nullptr,
                          row.childIsCaption),
                      row.code);
        }
    }
    // Past the 5 physical pixel border at ratio 2, the title bar's own top strip and corners.
    EXPECT_EQ(hit(2.0, true, {1, 2}), std::optional<LRESULT>(HTTOPLEFT))
        << "within 3 of the corner";
    EXPECT_EQ(hit(2.0, true, {200, 2}), std::optional<LRESULT>(HTTOP));
    EXPECT_EQ(hit(2.0, true, {398, 2}), std::optional<LRESULT>(HTTOPRIGHT));
}

TEST_F(IndependentWindowTest, TheTitleBarDragsAndItsButtonClicks)
{
    const QPoint before = window.pos();
    QTest::mouseMove(handle(), QPoint(100, 20));
    QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(100, 20));
    QTest::mouseMove(handle(), QPoint(130, 45));
    settle();
    // The pointer now sits where it pressed, in the moved window.
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(100, 20));
    settle();
    // The pointer went from (100, 20) to (130, 45), so the window has to follow by (30, 25).
    EXPECT_EQ(window.pos(), before + QPoint(30, 25));

    QSignalSpy clicked(window.button, &QPushButton::clicked);
    // The events go to the whole window, so the button's centre is converted from its own
    // coordinates first.
    const QPoint onButton = window.button->mapTo(&window, window.button->rect().center());
    QTest::mouseMove(handle(), onButton);
    QTest::mouseClick(handle(), Qt::LeftButton, {}, onButton);
    settle();
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(IndependentWindowTest, TheCaptionFlagDecidesWhatADoubleClickDoes)
{
    // The refusing case runs first, while the window is still in its normal state, so a wrong
    // maximise is visible at once.
    window.setCaptionMaximizeFlag(false);
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(100, 20));
    settle();
    EXPECT_FALSE(window.isMaximized());

    window.setCaptionMaximizeFlag(true);
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(100, 20));
    settle();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.contentsMargins(), QMargins());
    // The same double click on a maximised window restores it, so the gesture is a toggle.
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, QPoint(100, 20));
    settle();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.contentsMargins(), QMargins());
}

TEST_F(IndependentWindowTest, MaximisedRestoredAndFullScreenKeepZeroMargins)
{
    window.showMaximized();
    settle();
    EXPECT_EQ(window.contentsMargins(), QMargins());
    // Entered straight from the maximised state, so the change between two special states is
    // covered, not only the way in from normal.
    window.showFullScreen();
    settle();
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(window.contentsMargins(), QMargins());
    window.showNormal();
    settle();
    EXPECT_EQ(window.contentsMargins(), QMargins());
}

TEST_F(IndependentWindowTest, ADestroyedTitleBarIsForgotten)
{
    // The title bar is deleted behind the window's back; titleBar() has to give null afterwards,
    // not a dangling pointer.
    delete window.bar;
    EXPECT_EQ(window.titleBar(), nullptr);
    const QPoint before = window.pos();
    // The same gesture as in the drag test, so the only difference is the missing title bar.
    QTest::mouseMove(handle(), QPoint(100, 20));
    QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(100, 20));
    QTest::mouseMove(handle(), QPoint(130, 45));
    settle();
    // The window is expected to stay put, so the pointer is still at (130, 45) in it; in the drag
    // test the window had moved along and the release was at (100, 20).
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(130, 45));
    settle();
    EXPECT_EQ(window.pos(), before) << "no caption where the title bar was";
}
