// Kit windows: creation from a skin, messages, the modal loop, window timers, the edit overlay.
#include "KitTestSupport.h"

#include "edit.h"
#include "shadow.h"
#include "skin_source.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Tolv_DuiLib;
using kittest::SkinWindow;

namespace {

// The order matters, since the reload test takes the paint layout as kSkin[2]. "broken.xml" leaves
// its elements open so that parsing fails. In "paint.xml" the rows are 20 pixels for the button,
// 20 for the edit and the rest for a control without a colour of its own.
const kittest::SkinFiles kSkin = {
    {"layout/main.xml",
     "<Window size=\"200,120\" caption=\"0,0,0,30\"><VerticalLayout name=\"root\">"
     "<HorizontalLayout height=\"30\"><Control name=\"title\"/><Button name=\"closebtn\" "
     "width=\"30\"/></HorizontalLayout>"
     "<Edit name=\"user\" height=\"30\" tipvalue=\"name\"/><Edit name=\"pwd\" height=\"30\" "
     "password=\"true\"/>"
     "<Button name=\"ok\"/></VerticalLayout></Window>"},
    {"layout/broken.xml", "<Window><VerticalLayout>"},
    {"layout/paint.xml",
     "<Window size=\"100,60\"><VerticalLayout name=\"root\" bkcolor=\"#FF0000FF\">"
     "<Button name=\"b\" height=\"20\" normalimage=\"img/red.png\"/>"
     "<Edit name=\"secret\" height=\"20\" password=\"true\" textcolor=\"#FFFFFFFF\" font=\"0\"/>"
     "<Control name=\"rest\"/></VerticalLayout></Window>"},
    {"img/red.png", kittest::PngBytes(QSize(4, 4), Qt::red)},
};

// The skin is a member, so it is set before a test body runs and cleared after it. TearDown drains
// while the skin is still there, so deletions left over from one test do not run in the next.
class KitWindow : public ::testing::Test
{
protected:
    void TearDown() override { kittest::Drain(); }
    kittest::ScopedSkin m_skin{kSkin};
};

// A payload that counts its releases.
struct Payload
{
    explicit Payload(int &released)
        : released(released)
    {}
    ~Payload() { ++released; }
    int &released;
};

} // namespace

TEST_F(KitWindow, CreationBuildsTheLayoutAndAMissingLayoutClosesTheWindow)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    // CreateOver asks for 200 x 100 by default, and the layout's 200 x 120 replaces it.
    EXPECT_EQ(window.GetWidget()->size(), QSize(200, 120)); // the layout's size wins
    ASSERT_NE(window.Find("ok"), nullptr);
    EXPECT_EQ(CWindowWnd::FromHandle(window.GetHWND()), &window);
    EXPECT_TRUE(CWindowWnd::IsWindow(window.GetHWND()));
    EXPECT_EQ(window.messages.front(), WM_CREATE);
    // Creation builds the controls but does not announce them; "windowinit" comes with the first
    // show.
    EXPECT_FALSE(window.notifications.contains("windowinit:root"));
    window.ShowWindow(true, false);
    EXPECT_EQ(window.notifications.count("windowinit:root"), 1);

    SkinWindow broken("layout/broken.xml");
    // A layout that cannot be built makes creation fail, and the window still gets its final
    // message, once.
    EXPECT_FALSE(broken.CreateOver(0));
    EXPECT_EQ(broken.finalMessages, 1);
}

TEST_F(KitWindow, PostsArriveInOrderAndAPostToAClosedWindowReleasesItsPayload)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    // The handle is kept in a local because the checks after the close need its value.
    const WindowHandle hwnd = window.GetHWND();
    int released = 0;
    // Five messages are queued, each with a callback that frees its payload if the message is
    // never handled.
    for (UINT message = WM_USER + 10; message < WM_USER + 15; ++message) {
        auto *payload = new Payload(released);
        ASSERT_TRUE(tkit::PostMessage(hwnd, message, 0, reinterpret_cast<LPARAM>(payload),
                                      [payload] { delete payload; }));
    }
    // Drops WM_CREATE and whatever else creation sent, so the comparison below can be exact.
    window.messages.clear();
    // Close() queues its message behind the five posts and does not act at once, which is why the
    // next post is still accepted.
    window.Close(3);
    auto *behind = new Payload(released);
    ASSERT_TRUE(tkit::PostMessage(hwnd, WM_USER + 99, 0, 0, [behind] { delete behind; }));
    kittest::Drain();

    // WM_USER + 99 must be absent: the close is handled first, and what stands behind it is
    // discarded.
    EXPECT_EQ(window.messages,
              std::vector<UINT>({WM_USER + 10, WM_USER + 11, WM_USER + 12, WM_USER + 13,
                                 WM_USER + 14, WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(window.closeCodes, std::vector<WPARAM>({3}));
    EXPECT_EQ(window.finalMessages, 1);
    // Handled messages leave their payload to the handler (these were never freed by it);
    // the one queued behind the close was released unhandled.
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(CWindowWnd::IsWindow(hwnd));
    auto *late = new Payload(released);
    // The refused post runs its callback before it returns, so `released` goes from 1 to 2 without
    // another drain.
    EXPECT_FALSE(tkit::PostMessage(hwnd, WM_USER, 0, 0, [late] { delete late; }));
    EXPECT_EQ(released, 2);
}

TEST_F(KitWindow, ModalLoopReturnsTheCloseCode)
{
    QWidget game;
    game.resize(400, 300);
    game.show();
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(WindowHandle(game.winId())));
    bool ownerDisabledInside = false;
    // ShowModal() blocks, so the close is scheduled ahead of it. The zero timer fires inside the
    // modal loop, the one place where the disabled owner can be seen.
    QTimer::singleShot(0, &game, [&] {
        ownerDisabledInside = !game.isEnabled();
        window.Close(7);
    });
    // The result is the code given to Close(), and the owner must be enabled again by the time the
    // call returns.
    EXPECT_EQ(window.ShowModal(), 7);
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(game.isEnabled());
    EXPECT_EQ(window.finalMessages, 1);
}

TEST_F(KitWindow, ModalLoopWithADisabledOwnerClosesAtOnce)
{
    QWidget game;
    game.show();
    game.setEnabled(false);
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(WindowHandle(game.winId())));
    // Nothing is scheduled to close this window, so the call must end by itself. It reports -1 and
    // still goes through one close and one final message.
    EXPECT_EQ(window.ShowModal(), -1);
    EXPECT_EQ(window.closeCodes.size(), 1u);
    EXPECT_EQ(window.finalMessages, 1);
    // The owner was disabled before the call, so the modal loop must not enable it on the way out.
    EXPECT_FALSE(game.isEnabled());
}

TEST_F(KitWindow, AsynchronousModalShowReturnsAtOnceAndReportsTheCloseCode)
{
    QWidget game;
    game.show();
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(WindowHandle(game.winId())));
    std::vector<int> codes;
    // The completion checks the owner from inside, because a handler may open the next window over
    // it and would be turned away by a disabled owner.
    window.ShowModalAsync([&](int code) {
        codes.push_back(code);
        EXPECT_TRUE(game.isEnabled()) << "the owner is enabled again before the completion";
    });
    EXPECT_TRUE(window.GetWidget()->isVisible());
    EXPECT_FALSE(game.isEnabled());
    // The call has returned with the window open, so no code may have been reported yet.
    EXPECT_TRUE(codes.empty());
    window.Close(4);
    // Delivers the queued close without running an event loop.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(codes, std::vector<int>{4});
    EXPECT_TRUE(game.isEnabled());
    EXPECT_EQ(window.finalMessages, 1);
}

TEST_F(KitWindow, AsynchronousModalShowFollowsTheOwnerRules)
{
    QWidget game;
    game.show();
    {
        SCOPED_TRACE("owner disabled already");
        game.setEnabled(false);
        SkinWindow window("layout/main.xml");
        ASSERT_TRUE(window.CreateOver(WindowHandle(game.winId())));
        std::vector<int> codes;
        window.ShowModalAsync([&](int code) { codes.push_back(code); });
        // Checked without handling any events: with a disabled owner the completion has run before
        // ShowModalAsync() returns.
        EXPECT_EQ(codes, std::vector<int>{-1});
        EXPECT_EQ(window.finalMessages, 1);
        EXPECT_FALSE(game.isEnabled());
        // The blocks below share this owner and need it enabled.
        game.setEnabled(true);
    }
    {
        SCOPED_TRACE("owner kept enabled");
        SkinWindow window("layout/main.xml");
        ASSERT_TRUE(window.CreateOver(WindowHandle(game.winId())));
        // No completion is given, and `true` asks for the owner to stay enabled while the window
        // is open.
        window.ShowModalAsync(nullptr, true);
        EXPECT_TRUE(game.isEnabled());
        window.Close(0);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(window.finalMessages, 1);
    }
    {
        SCOPED_TRACE("object deleted while open");
        // Declared before the window, so the list is still alive when the window's destruction
        // calls the completion.
        std::vector<int> codes;
        auto window = std::make_unique<SkinWindow>("layout/main.xml");
        ASSERT_TRUE(window->CreateOver(WindowHandle(game.winId())));
        window->ShowModalAsync([&](int code) { codes.push_back(code); });
        // Deleting the object counts as a close without a code: the completion gets -1 and the
        // owner is enabled again.
        window.reset();
        EXPECT_EQ(codes, std::vector<int>{-1});
        EXPECT_TRUE(game.isEnabled());
    }
}

TEST_F(KitWindow, AnApplicationQuitEndsTheModalLoopAndIsPostedAgain)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    // The quit arrives while the modal loop is running, so that loop is the first to end.
    QTimer::singleShot(0, [] { QCoreApplication::exit(5); });
    // A quit is not a close, so the result is -1 and the window stays open.
    EXPECT_EQ(window.ShowModal(), -1);
    EXPECT_TRUE(CWindowWnd::IsWindow(window.GetHWND()));
    // The outer loop sees the quit; a deadline keeps a missing re-post from hanging the test.
    QTimer deadline;
    deadline.setSingleShot(true);
    // The code differs from 5, so a timeout fails the comparison below instead of passing for the
    // expected quit.
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(-99); });
    deadline.start(30000);
    EXPECT_EQ(QCoreApplication::exec(), 5);
}

TEST_F(KitWindow, AConsumedShowWindowCancelsTheKitsHide)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    window.ShowWindow(true, false);
    // The window's handler now answers the hide itself, and the kit must take that as a veto.
    window.consumeHide = true;
    window.ShowWindow(false);
    EXPECT_TRUE(window.GetWidget()->isVisible());
    window.consumeHide = false;
    // The same call with the flag off shows that the handler was what kept the window visible.
    window.ShowWindow(false);
    EXPECT_FALSE(window.GetWidget()->isVisible());
}

TEST_F(KitWindow, WindowTimersArriveAsWmTimerAndStopWithTheWindow)
{
    kittest::ScopedManualTimers timers;
    auto *window = new SkinWindow("layout/main.xml");
    ASSERT_TRUE(window->CreateOver(0));
    ASSERT_TRUE(window->SetTimer(1001, 500));
    // A period of 0 is raised to the minimum of 10 ms, which gives 500 / 10 = 50 ticks in the step
    // below.
    ASSERT_TRUE(window->SetTimer(120, 0));
    timers.Advance(500);
    EXPECT_EQ(window->timers.count(120), 50);
    EXPECT_EQ(window->timers.count(1001), 1);
    // Both fall due at 500: the one started first fires first.
    EXPECT_EQ(window->timers.mid(window->timers.size() - 2), QList<int>({1001, 120}));
    // SendMessage delivers the close before it returns, so the timers can be checked without a
    // drain.
    window->SendMessage(WM_CLOSE, 0, 0);
    // The cast matters: the key holds the address of the CWindowWnd base, which need not equal
    // that of the whole object.
    EXPECT_FALSE(timers.IsRunning({static_cast<CWindowWnd *>(window), 1001}));
    delete window;
}

// A test installs hand-driven timers while a window's Qt timer runs: the window's end stops
// that timer too, else its tick reaches the deleted window.
TEST_F(KitWindow, TimersStartedBeforeAnotherSourceStopWithTheWindowAndWithKillTimer)
{
    // Both ways of stopping a timer are tried, each with a window of its own.
    for (const bool byKillTimer : {false, true}) {
        SCOPED_TRACE(byKillTimer ? "KillTimer" : "the window's end");
        auto *window = new SkinWindow("layout/main.xml");
        ASSERT_TRUE(window->CreateOver(0));
        // A minute is long enough that the timer does not tick during the test; what counts is
        // whether it still runs.
        ASSERT_TRUE(window->SetTimer(7, 60000));
        // Built while the window exists, because the key is needed after the delete and converting
        // the pointer then would not be valid.
        const TimerSource::Key key{static_cast<CWindowWnd *>(window), 7};
        {
            // Installed after SetTimer, so the current source is no longer the one that holds the
            // timer. Stopping it must reach the earlier source as well.
            kittest::ScopedManualTimers timers;
            if (byKillTimer)
                EXPECT_TRUE(window->KillTimer(7));
            window->SendMessage(WM_CLOSE, 0, 0);
            delete window;
        }
        // The inner scope has ended and the default source is current again, so this asks the
        // source that started the timer.
        EXPECT_FALSE(CurrentTimerSource().IsRunning(key));
    }
}

TEST_F(KitWindow, MaximiseRequestsBecomeScMaximize)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    window.ShowWindow(true, false);
    // Only messages caused by the state change below should be searched.
    window.messages.clear();
    // The request comes from the Qt side, as a window manager's would, and has to reach the window
    // as a system command.
    window.GetWidget()->setWindowState(Qt::WindowMaximized);
    EXPECT_NE(std::find(window.messages.begin(), window.messages.end(), WM_SYSCOMMAND),
              window.messages.end());
}

TEST_F(KitWindow, ChildWindowsLiveInTheParentsWidget)
{
    SkinWindow parent("layout/main.xml");
    ASSERT_TRUE(parent.CreateOver(0));
    SkinWindow child("layout/main.xml");
    // The parent's handle together with WS_CHILD makes the new widget a child of the parent's
    // widget instead of a top-level window.
    ASSERT_NE(child.Create(parent.GetHWND(), "child", WS_CHILD | WS_CLIPSIBLINGS, 0), 0u);
    EXPECT_EQ(child.GetWidget()->parentWidget(), parent.GetWidget());
    EXPECT_EQ(child.GetStyle() & WS_CLIPSIBLINGS, std::uint32_t(WS_CLIPSIBLINGS));
    child.CenterWindow();
    // Both windows are 200 x 120, so centring leaves an offset of (200 - 200) / 2 and (120 - 120)
    // / 2. The position is relative to the parent.
    EXPECT_EQ(child.GetWidget()->pos(), QPoint(0, 0)); // same size as the parent
}

TEST_F(KitWindow, TopmostIsAFlagOfTheWindowAndOfItsShadow)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    CWndShadow shadow;
    ASSERT_TRUE(shadow.Create(&window));
    shadow.SetSize(15);
    shadow.SetSharpness(20);
    shadow.SetPosition(0, 0);
    shadow.SetDarkness(50);
    // The flag is set on the window alone. The shadow keeps its own and does not follow until
    // SetTopmost() is called on it.
    window.SetExStyle(WS_EX_TOPMOST);
    EXPECT_TRUE(window.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(shadow.GetExStyle() & WS_EX_TOPMOST);
    shadow.SetTopmost(true);
    EXPECT_TRUE(shadow.GetExStyle() & WS_EX_TOPMOST);
    // Showing the window must bring up its shadow too, with no separate call.
    window.ShowWindow(true, false);
    EXPECT_TRUE(shadow.GetWidget()->isVisible());
    // The 35 pixels on each side equal the size of 15 plus the sharpness of 20, and the position
    // of (0, 0) shifts nothing.
    EXPECT_EQ(shadow.GetWidget()->geometry(),
              window.GetWidget()->geometry().adjusted(-35, -35, 35, 35));
}

TEST_F(KitWindow, EditOverlayRaisesItsNotificationsInOrder)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    window.ShowWindow(true, true);
    QApplication::setActiveWindow(window.GetWidget());
    auto *user = static_cast<CEditUI *>(window.Find("user"));
    auto *pwd = static_cast<CEditUI *>(window.Find("pwd"));
    // Cleared so that the list below starts with the focus change and can be compared as a whole.
    window.notifications.clear();

    // Focus creates the line edit that lies over the control; it exists only while the control has
    // the focus.
    pwd->SetFocus();
    QLineEdit *line = pwd->GetEditWindow();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(line->styleSheet().contains("8226"));
    EXPECT_EQ(line->geometry(), pwd->GetPos());
    // Each typed character raises its own "textchanged", so "ab" gives two. The paste is announced
    // before the single change it makes.
    QTest::keyClicks(line, "ab");
    QApplication::clipboard()->setText("cd");
    QTest::keySequence(line, QKeySequence::Paste);
    // Return is reported but does not end the editing, as the Up key still reaches the same line
    // edit.
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Up);
    // Moving the focus destroys the first overlay before "killfocus" is raised, and the second
    // control's notifications come after both.
    user->SetFocus();

    EXPECT_EQ(
        window.notifications,
        QStringList({"setfocus:pwd", "editwndinit:pwd", "textchanged:pwd", "textchanged:pwd",
                     "editwndwmpaste:pwd", "textchanged:pwd", "return:pwd", "vkup:pwd",
                     "editwnddestroy:pwd", "killfocus:pwd", "setfocus:user", "editwndinit:user"}));
    // The typed and pasted text has been carried into the control, so it survives the overlay.
    EXPECT_EQ(pwd->GetText(), "abcd");
    EXPECT_EQ(pwd->GetEditWindow(), nullptr);
}

TEST_F(KitWindow, EditSwitchesBlockPasteAndKeepTheSelection)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    window.ShowWindow(true, true);
    auto *user = static_cast<CEditUI *>(window.Find("user"));
    user->SetText("hello");
    user->SetEnablePaste(false);
    // Set before any overlay exists, so the control has to remember the range. Start 1 and end 3
    // of "hello" select "el", with the end not included.
    user->SetSel(1, 3);
    user->SetFocus();
    QLineEdit *line = user->GetEditWindow();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->selectedText(), "el");
    window.notifications.clear();
    QApplication::clipboard()->setText("XX");
    QTest::keySequence(line, QKeySequence::Paste);
    // A paste that got through would have replaced the selection and given "hXXlo".
    EXPECT_EQ(line->text(), "hello");
    // With paste switched off the attempt is not even announced.
    EXPECT_FALSE(window.notifications.contains("editwndwmpaste:user"));
}

TEST_F(KitWindow, ClicksReachButtonsAndTheCloseButtonClosesWithCodeOne)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    window.ShowWindow(true, true);
    // The window has to be active first, because a press that activates it is not passed on as a
    // click.
    QApplication::setActiveWindow(window.GetWidget());
    window.notifications.clear();
    CControlUI *ok = window.Find("ok");
    QTest::mouseClick(window.GetWidget(), Qt::LeftButton, {}, ok->GetPos().center());
    EXPECT_TRUE(window.notifications.contains("click:ok"));
    CControlUI *close = window.Find("closebtn");
    QTest::mouseClick(window.GetWidget(), Qt::LeftButton, {}, close->GetPos().center());
    // The click only queues the close, so the queue is drained before the code is checked.
    kittest::Drain();
    // Code 1 comes from the kit's handling of the button named "closebtn"; the test itself never
    // calls Close().
    EXPECT_EQ(window.closeCodes, std::vector<WPARAM>({1}));
    EXPECT_EQ(window.finalMessages, 1);
}

TEST_F(KitWindow, AnActivatingPressIsNotDelivered)
{
    QWidget other;
    other.show();
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    window.ShowWindow(true, false);
    // Another window becomes active so that the click below has to activate this one. The
    // assertion that follows guards this condition, without which the test would prove nothing.
    QApplication::setActiveWindow(&other);
    ASSERT_FALSE(window.GetWidget()->isActiveWindow());
    window.messages.clear();
    window.notifications.clear();
    const QPoint ok = window.Find("ok")->GetPos().center();
    QTest::mouseClick(window.GetWidget(), Qt::LeftButton, {}, ok);
    // The press has two sides: the activation must be seen, and neither the button message nor a
    // "click" may follow from it.
    EXPECT_NE(std::find(window.messages.begin(), window.messages.end(), WM_ACTIVATE),
              window.messages.end());
    EXPECT_EQ(std::find(window.messages.begin(), window.messages.end(), WM_LBUTTONDOWN),
              window.messages.end());
    EXPECT_FALSE(window.notifications.contains("click:ok"));
}

TEST_F(KitWindow, TheCaptionMovesTheWindowWhereThePlatformCannot)
{
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    window.ShowWindow(true, true);
    QApplication::setActiveWindow(window.GetWidget());
    // Moves the window off its starting place, so that the drag is measured from a known position.
    window.MoveWindow(100, 100);
    QWidget *widget = window.GetWidget();
    const QPoint start = widget->pos();
    // The layout's caption is 30 pixels high, so a press at (10, 10) falls into it. Moving to (30,
    // 25) must shift the window by the difference, (20, 15).
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(widget, QPoint(30, 25));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(30, 25));
    EXPECT_EQ(widget->pos(), start + QPoint(20, 15));
    // The press in the caption arrives as a non-client message.
    EXPECT_NE(std::find(window.messages.begin(), window.messages.end(), WM_NCLBUTTONDOWN),
              window.messages.end());
    // The close button inside the caption is a button, not the caption.
    window.notifications.clear();
    QTest::mouseClick(widget, Qt::LeftButton, {}, window.Find("closebtn")->GetPos().center());
    EXPECT_TRUE(window.notifications.contains("click:closebtn"));
}

TEST_F(KitWindow, PaintsColoursImagesAndPasswordDots)
{
    SkinWindow window("layout/paint.xml");
    ASSERT_TRUE(window.CreateOver(0));
    auto *secret = static_cast<CEditUI *>(window.Find("secret"));
    secret->SetText("abc");
    // grab() renders the widget without it being shown.
    const QImage plain = window.GetWidget()->grab().toImage();
    EXPECT_EQ(plain.size(), QSize(100, 60));
    // Row 10 lies in the button, whose 4 x 4 image must fill all of it to reach column 50.
    EXPECT_EQ(plain.pixelColor(50, 10), QColor(Qt::red));  // the button's image, stretched
    // Row 50 lies in the last control, which has no colour, so the root's background shows
    // through.
    EXPECT_EQ(plain.pixelColor(50, 50), QColor(Qt::blue)); // the layout's colour
    // Counts bright pixels in rows 20 to 39, the edit's. Pure blue has a lightness of 127 and
    // white one of 255, so the limit of 200 lets the white text count and not the background.
    int white = 0;
    for (int x = 0; x < 100; ++x) {
        for (int y = 20; y < 40; ++y)
            white += plain.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    }
    EXPECT_GT(white, 0); // the dots of the password
    // 144 DPI is 1.5 times 96, so the button's height of 20 becomes 30. The layout is brought up
    // to date before the position is read.
    window.GetPaintManager().SetDPI(144);
    window.GetPaintManager().LayoutIfNeeded();
    EXPECT_EQ(window.Find("b")->GetPos().height(), 30);
}

TEST_F(KitWindow, ReloadingTheSkinRepaintsOpenWindowsWithTheNewImages)
{
    SkinWindow window("layout/paint.xml");
    ASSERT_TRUE(window.CreateOver(0));
    CPaintManagerUI &pm = window.GetPaintManager();
    // Handed over as bytes under a name that no skin file has, so a reload could not read it
    // again.
    ASSERT_TRUE(pm.AddImage("given", kittest::PngBytes(QSize(2, 2), Qt::yellow)));
    EXPECT_EQ(window.GetWidget()->grab().toImage().pixelColor(50, 10), QColor(Qt::red));
    // Asks for the image while it is missing, so that the failed lookup comes before the reload
    // and could wrongly be remembered.
    EXPECT_EQ(pm.GetImage("img/green.png"), nullptr) << "missing from the first skin";
    {
        // A window that has painted and ended before the reload: ReloadSkin() names no window, and
        // must reach the open ones without stumbling over this one.
        SkinWindow closed("layout/paint.xml");
        ASSERT_TRUE(closed.CreateOver(0));
        closed.GetWidget()->grab();
    }
    kittest::Drain();

    QTemporaryDir other;
    // The new folder reuses the paint layout and puts a green picture under the old name
    // "img/red.png", so a change of colour can only come from reading the file again.
    kittest::WriteFolder(other.path(),
                         {kSkin[2],
                          {"img/red.png", kittest::PngBytes(QSize(4, 4), Qt::green)},
                          {"img/green.png", kittest::PngBytes(QSize(3, 3), Qt::green)}});
    SkinSource::Current().SetFolder(other.path());
    // Changing the source does not touch images already loaded, so the old red is still painted
    // until the reload.
    EXPECT_EQ(window.GetWidget()->grab().toImage().pixelColor(50, 10), QColor(Qt::red))
        << "the window keeps the images it read";

    CPaintManagerUI::ReloadSkin();
    // No call asks the window to load anything; painting it after the reload must pick up the new
    // picture.
    EXPECT_EQ(window.GetWidget()->grab().toImage().pixelColor(50, 10), QColor(Qt::green));
    ASSERT_NE(pm.GetImage("img/green.png"), nullptr) << "a miss of the old skin is forgotten";
    ASSERT_NE(pm.GetImage("given"), nullptr) << "an image given to the window stays";
    EXPECT_EQ(pm.GetImage("given")->toImage().pixelColor(0, 0), QColor(Qt::yellow));
}

TEST_F(KitWindow, TaskMessagesRunOnTheWindowAndAreReleasedUnrunAfterItCloses)
{
    // Counts runs and releases apart, to tell a task that ran from one that was merely deleted.
    // Plain integers do, since posting and draining happen on one thread.
    class Counting : public qbase::Task
    {
    public:
        Counting(int &runs, int &released)
            : m_runs(runs)
            , m_released(released)
        {}
        ~Counting() override { ++m_released; }
        void Run() override { ++m_runs; }

    private:
        int &m_runs;
        int &m_released;
    };
    SkinWindow window("layout/main.xml");
    ASSERT_TRUE(window.CreateOver(0));
    int runs = 0;
    int released = 0;
    ASSERT_TRUE(tkit::PostTaskMessage(window.GetHWND(), new Counting(runs, released)));
    window.Close(0);
    // Still accepted, because the close is waiting in the queue and the window exists until the
    // drain.
    ASSERT_TRUE(tkit::PostTaskMessage(window.GetHWND(), new Counting(runs, released)));
    kittest::Drain();
    EXPECT_EQ(runs, 1);
    // The first task is released after its run and the second without one, so the two counters end
    // at 1 and 2.
    EXPECT_EQ(released, 2);
}
