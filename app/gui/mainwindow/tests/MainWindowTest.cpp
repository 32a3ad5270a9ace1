// The main window: its shape and window-state rules as pure functions, then the real window made
// through test parts (a central window whose scene the test sets, a recording view model, a
// sidebar and the client's logo panel) over the client's real models and the local server.
#include "MainWindow.h"
#include "MainWindowShape.h"

#include "BehaviorModel.h"
#include "ClipWidget.h"
#include "GlobalSignalModel.h"
#include "HeterotypeDialog.h"
#include "Installed.h"
#include "IpcModel.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "MyGameDialogResources.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "ServedDialogTest.h"

#include <QApplication>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// Upper limit in milliseconds for the slower waits. QTest::qWaitFor returns as soon as its
// condition holds, so a long limit costs time only when a test fails.
constexpr int kWait = 30000;

QRegion rectsRegion(std::initializer_list<QRect> rects)
{
    QRegion region;
    for (const QRect &rect : rects)
        region += rect;
    return region;
}

// Each case changes a copy of one base layout and compares the mask with a region built by hand
// from QRegion arithmetic, so a wrong row or column shows up as an inequality.
TEST(MainWindowShape, TheMaskCutsTheStripsAndAddsLogoAndShadowOnlyWhenAllowed)
{
    // The strips fit a 1400 by 900 window: the bottom one starts at 879 = 900 - 21 and the right
    // one at 1387 = 1400 - 13, so a strip moved by one pixel changes the expected region.
    MainWindowShape::Inputs base;
    base.window = QRect(0, 0, 1400, 900);
    base.top = QRect(0, 0, 1400, 82);
    base.left = QRect(0, 0, 50, 797);
    base.side = QRect(0, 0, 84, 797);
    base.bottom = QRect(0, 879, 1400, 21);
    base.right = QRect(1387, 82, 13, 797);
    // An ellipse rather than a rectangle, so a mask that used the logo's bounding box instead of
    // its region would not compare equal.
    base.logo = QRegion(0, 0, 468, 192, QRegion::Ellipse);
    base.shadow = QRect(37, 60, 1363 - 37, 879 - 60);
    base.maskAllowed = true;

    // The strips cut: top without its last row, left moved down by the top's height, the side
    // panel at the right end.
    const QRegion cut = QRegion(base.window) - QRect(0, 879, 1400, 21) - QRect(0, 0, 1400, 81)
                        - QRect(0, 81, 49, 797) - QRect(1400 - 84, 81, 84, 797);
    // Runs the full window height, while base.right covers rows 82 to 878 only. Row 878 shows the
    // difference: the side cut ends at row 877, so there columns 1387 to 1399 survive when the
    // right strip is hidden and vanish when it is visible.
    const QRect rightBand(1387, 0, 13, 900);

    struct Case
    {
        const char *name;
        std::function<void(MainWindowShape::Inputs &)> change;
        // No value means that the window gets no mask at all, which is different from an empty
        // region.
        std::optional<QRegion> expected;
    };
    // The shadow is added last in the expected regions, so it gives back pixels the strips took:
    // the top cut removes rows 0 to 80, yet the shadow restores columns 37 to 1362 from row 60 on.
    // The last three cases each break one condition for having a mask.
    const Case cases[] = {
        {"plain", [](auto &) {}, (cut - rightBand) + base.shadow},
        {"logo shown", [](auto &in) { in.logoShown = true; },
         (cut.united(base.logo) - rightBand) + base.shadow},
        {"right strip hidden", [](auto &in) { in.rightVisible = false; }, cut + base.shadow},
        {"sidebar visible keeps the side panel", [](auto &in) { in.sidebarVisible = true; },
         ((cut + QRect(1400 - 84, 81, 84, 797)) - rightBand) + base.shadow},
        {"maximised", [](auto &in) { in.maximized = true; }, std::nullopt},
        {"animating", [](auto &in) { in.animationIdle = false; }, std::nullopt},
        {"no caption hit yet", [](auto &in) { in.maskAllowed = false; }, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's change out of the next.
        MainWindowShape::Inputs in = base;
        c.change(in);
        const std::optional<QRegion> mask = MainWindowShape::mask(in);
        // Must be an ASSERT: the comparison below dereferences the expected value, which is empty
        // when only the mask is set.
        ASSERT_EQ(mask.has_value(), c.expected.has_value());
        if (mask)
            EXPECT_EQ(*mask, *c.expected);
    }
    // The shadow reaches 13 pixels out at the sides and 21 above and below: x 50 - 13 = 37, y 82 -
    // 21 = 61, width 1202 + 26 = 1228, height 730 + 42 = 772.
    EXPECT_EQ(MainWindowShape::shadowRect(QRect(50, 82, 1202, 730)), QRect(37, 61, 1228, 772));
}

// Checks the reaction to a state number as plain data: the log lines in their order, the maximise
// signal's value if there is one, and whether a page view is recorded.
TEST(MainWindowShape, WindowStatesLogSignalAndRecordAsTheirTableSays)
{
    using Lines = std::vector<std::string>;
    struct Case
    {
        // The bits of Qt::WindowState as a number: 1 minimised, 2 maximised, 4 full screen, 8
        // active, so 6 is maximised and full screen together.
        int state;
        Lines lines;
        // No value means that no maximise signal is due, as for a minimised window; false is a
        // signal of its own, sent on the return to no state.
        std::optional<bool> showMaximize;
        bool recordView;
    };
    // The table goes by the exact number and not by single bits. State 10 is active plus
    // maximised, yet it gives none of the lines of 2 or 8, only the general line with its number,
    // no signal and no page view.
    const Case cases[] = {
        {0, {"[ws] window NoState.", "[ws] window active."}, false, true},
        {1, {"[ws] window minimized."}, std::nullopt, false},
        {2,
         {"[ws] window maximized.", "[ws] window full screen.",
          "[ws] window full or maximized screen."},
         true,
         false},
        {4, {"[ws] window full screen.", "[ws] window full or maximized screen."}, true, false},
        {6, {"[ws] window full or maximized screen."}, true, false},
        {8, {"[ws] window active."}, std::nullopt, true},
        {10, {"[ws] window state: 10"}, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        const MainWindowShape::StateReaction reaction = MainWindowShape::stateReaction(c.state);
        EXPECT_EQ(reaction.lines, c.lines);
        EXPECT_EQ(reaction.showMaximize, c.showMaximize);
        EXPECT_EQ(reaction.recordView, c.recordView);
    }
    // The two bits together make 6. The drop needs both of them, a true second argument and a
    // false third one; the last check shows that full screen alone is left as it is.
    const int both = Qt::WindowFullScreen | Qt::WindowMaximized;
    EXPECT_TRUE(MainWindowShape::dropsFullScreen(both, true, false));
    // Unlike the reaction table, this rule looks at the bits: the additional active bit makes the
    // number 14 and the answer stays true.
    EXPECT_TRUE(MainWindowShape::dropsFullScreen(both | Qt::WindowActive, true, false));
    EXPECT_FALSE(MainWindowShape::dropsFullScreen(both, false, false)) << "primary screen";
    EXPECT_FALSE(MainWindowShape::dropsFullScreen(both, true, true)) << "its own change";
    EXPECT_FALSE(MainWindowShape::dropsFullScreen(Qt::WindowFullScreen, true, false));
}

TEST(MainWindowShape, ASmallScreenKeepsTheMinimumAtTheAreasCorner)
{
    // One dimension below the minimum is enough: 1920 by 700 is wide enough but 51 rows too low,
    // so a corner is returned. An area of exactly 1299 by 751 fits and gives no value.
    const QSize minimum(1299, 751);
    EXPECT_EQ(MainWindow::smallScreenTopLeft(QRect(10, 20, 768, 576), minimum), QPoint(10, 20));
    EXPECT_EQ(MainWindow::smallScreenTopLeft(QRect(0, 0, 1920, 700), minimum), QPoint(0, 0));
    EXPECT_EQ(MainWindow::smallScreenTopLeft(QRect(0, 0, 1299, 751), minimum), std::nullopt);
}

// The central window of the tests: the scene is the test's to set.
class SceneCentral : public MainWindowCentral
{
public:
    using MainWindowCentral::MainWindowCentral;
    // Read anew on each call, so a test can switch the scene by setting the field, with no signal
    // to the window.
    bool isGameScene() const override { return game; }
    void focusToolBar() override { ++focusRequests; }
    bool game = false;
    int focusRequests = 0;
};

// Takes the place of the real view model and does no work of its own, so what the window does in
// these tests comes from the window or from a call the test makes on the delegate.
class RecordingViewModel : public MainWindowModel
{
public:
    void init() override { ++inits; }
    bool downloadToolApp(int toolAppId) override
    {
        // Noted before the answer is given, so a refused id is on record too. Only 5 is accepted,
        // which lets a test see both answers come back through the window.
        asked << toolAppId;
        return toolAppId == 5;
    }
    int inits = 0;
    QList<int> asked;
};

// Hands the window its parts and keeps a pointer to what it made, so a test can reach the same
// objects. The central window and the sidebar belong to their Qt parent, so those raw pointers are
// good only while the window lives.
class TestParts : public MainWindowParts
{
public:
    std::shared_ptr<MainWindowModel> makeViewModel(MainWindowViewModelDelegate &delegate) override
    {
        // The parameter has the member's name, so the member needs "this->". Tests call the window
        // through this pointer, in the view model's place.
        this->delegate = &delegate;
        return viewModel;
    }
    MainWindowCentral *makeCentralWindow(QWidget *parent) override
    {
        return central = new SceneCentral(parent);
    }
    QWidget *makeFriendsSidebar(QWidget *parent) override { return sidebar = new QWidget(parent); }
    // The one part here that is not a substitute: the logo panel test needs the real panel's size
    // and animation.
    QWidget *makeLogoPanel(MainWindow *window) override
    {
        return HeterotypeDialog::newLogoPanel(window);
    }
    QSystemTrayIcon *makeTrayIcon(MainWindow *) override { return nullptr; }
    // Made without a parent, so no parent's destruction would delete it. The QPointer turns null
    // when the dialog is deleted, which the exit test uses to see the release.
    QWidget *makePushDialog() override { return pushDialog = new QWidget; }

    std::shared_ptr<RecordingViewModel> viewModel = std::make_shared<RecordingViewModel>();
    MainWindowViewModelDelegate *delegate = nullptr;
    SceneCentral *central = nullptr;
    QWidget *sidebar = nullptr;
    QPointer<QWidget> pushDialog;
};

class MainWindowTest : public ServedDialogTest
{
public:
    // The server is started once for the whole suite, while the served case is begun and ended
    // around each test.
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }

protected:
    void SetUp() override
    {
        startServedCase(QStringLiteral("home"));
        initMyGameDialogResources();
    }

    // The order matters: the client is closed first, then the tasks it left on the global thread
    // pool are waited for, and only then does the served case end. A task still running could
    // otherwise reach into the next test.
    void TearDown() override
    {
        closeClient();
        QThreadPool::globalInstance()->waitForDone();
        endServedCase();
    }

    // The window, made as the client makes it (so that getMainWindow finds it), shown normal.
    MainWindow *makeWindow(const QSize &size = QSize(1400, 900))
    {
        // The parts are installed only while the window is being created and are taken out again
        // at once, so a window made later without this helper gets none.
        Installed<MainWindowParts>::set(parts);
        views.createWindow(0, {}, nullptr, false);
        Installed<MainWindowParts>::set(nullptr);
        MainWindow *main = getMainWindow();
        // The size is set before the window is shown. The default of 1400 by 900 lies above the
        // minimum of 1299 by 751, so the minimum does not change the figures the geometry test
        // works with.
        main->setGeometry(0, 0, size.width(), size.height());
        main->showNormal();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        return main;
    }

    // GoogleTest makes a new fixture object for each test, so counters and pointers start fresh.
    // TearDown closes the client before this member is destroyed.
    std::shared_ptr<TestParts> parts = std::make_shared<TestParts>();
};

// Creates the window directly and not through makeWindow, so no parts are installed. The queries
// that depend on a part must then answer null or false instead of failing.
TEST_F(MainWindowTest, WithoutPartsTheWindowHasItsStripsAndAnEmptyCentralCell)
{
    views.createWindow(0, {}, nullptr, false);
    MainWindow *main = getMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->centralWindow(), nullptr);
    EXPECT_EQ(main->logoPanel(), nullptr);
    EXPECT_FALSE(main->isGameScene());
    EXPECT_FALSE(main->downloadToolApp(5));
    // The count matches the five strip rectangles of the mask inputs: top, left, side, bottom and
    // right.
    EXPECT_EQ(main->findChildren<ClipWidget *>().size(), 5);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZorvaGames"));
    EXPECT_EQ(main->minimumSize(), QSize(1299, 751));
}

TEST_F(MainWindowTest, GeometryFollowsTheSidebarAndTheShadowGrowsTheFloatArea)
{
    MainWindow *main = makeWindow();
    ASSERT_EQ(parts->viewModel->inits, 1) << "the view model's set-up ends the construction";
    auto *shadow = main->findChild<QWidget *>(QStringLiteral("dialogEffectBackground"));
    ASSERT_NE(shadow, nullptr);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Attached after the window is up, so position signals from its construction are not counted.
    QSignalSpy syncs(games.get(), &MyGamesModel::sigSyncPos);

    // The grid: 50 left, 82 top, 21 bottom, 84 side panel, 13 right.
    const QSize centre(1400 - 50 - 84 - 13, 900 - 82 - 21);
    EXPECT_EQ(parts->central->size(), centre);
    EXPECT_FALSE(parts->sidebar->isVisible()) << "the sidebar starts hidden";
    EXPECT_EQ(main->floatWidgetGeometry(), QRect(QPoint(50, 82), centre));
    // The content geometry is in screen coordinates, while the float geometry above is relative to
    // the window; only their sizes can be compared directly.
    EXPECT_EQ(main->contentGeometry(), QRect(parts->central->mapToGlobal(QPoint()), centre));
    // In numbers: (50, 82, 1253, 797) grows to (37, 61, 1279, 839), the same 13 and 21 pixel
    // margins as in MainWindowShape::shadowRect.
    EXPECT_EQ(shadow->geometry(), QRect(QPoint(50, 82), centre).adjusted(-13, -21, 13, 21));

    // True shows the sidebar and false hides it. The checks follow without a wait, so the layout
    // must be up to date when the emit returns.
    emit games->sigFoldFriendList(true);
    EXPECT_TRUE(parts->sidebar->isVisible());
    // The float area takes in the sidebar's 84 columns: 1253 + 84 = 1337 wide, with height and
    // corner unchanged.
    const QRect widened(QPoint(50, 82), centre + QSize(84, 0));
    EXPECT_EQ(main->floatWidgetGeometry(), widened);
    EXPECT_EQ(main->contentGeometry().size(), widened.size());
    EXPECT_EQ(shadow->geometry(), widened.adjusted(-13, -21, 13, 21));
    ASSERT_FALSE(syncs.isEmpty());
    // Only the last signal is compared, since one change may send several; the final one has to
    // carry the settled rectangle in window coordinates.
    EXPECT_EQ(syncs.last().at(0).toRect(), widened);

    emit games->sigFoldFriendList(false);
    EXPECT_FALSE(parts->sidebar->isVisible());
    EXPECT_EQ(main->floatWidgetGeometry(), QRect(QPoint(50, 82), centre));
    EXPECT_EQ(syncs.last().at(0).toRect(), QRect(QPoint(50, 82), centre));
}

TEST_F(MainWindowTest, WindowStateChangesReachTheHubAndTheUsageEvents)
{
    enableUsageEvents();
    MainWindow *main = makeWindow();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    QSignalSpy states(hub.get(), &GlobalSignalModel::sigWindowState);
    QSignalSpy maximize(hub.get(), &GlobalSignalModel::sigWindowShowMaximize);
    // Capture starts after the first show, so a "NoState" line logged back then cannot satisfy the
    // wait further down.
    LogCapture log;

    main->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("[ws] window minimized."); }));
    // The scene is switched while the window is still minimised, because the page name is taken
    // from the scene at the moment the window returns to no state.
    parts->central->game = true;
    main->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("[ws] window NoState."); }));
    ASSERT_FALSE(states.isEmpty());
    // Tests the bit and not the whole number, since the state may carry other bits beside the
    // minimised one.
    EXPECT_TRUE(states.first().at(0).toInt() & Qt::WindowMinimized);
    ASSERT_FALSE(maximize.isEmpty());
    EXPECT_FALSE(maximize.last().at(0).toBool());

    // Collects the page names of the view events recorded so far. It is called afresh on each poll
    // below, because the events arrive some time after the state change.
    const auto viewsOf = [&] {
        QStringList pages;
        for (const QJsonObject &event : usageEvents()) {
            if (event.value("event").toString() == QLatin1String("clientUiView"))
                pages << event.value("fields").toObject().value("page_name").toString();
        }
        return pages;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewsOf().contains("mygame"); }, kWait))
        << "the game scene's name is recorded on the return to no state";
}

TEST_F(MainWindowTest, BackgroundVideoAndWebVisibilityFollowSceneGameStageAndWindow)
{
    MainWindow *main = makeWindow();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto ipc = ModelProvider::getModel<IpcModel>();
    struct Case
    {
        const char *name;
        bool game;
        int stage;
        bool minimized;
        bool running;
        int lastGame;
        int asked;
        bool video;
    };
    // The row "the shown game" is the one that plays, and each refusing row differs from it in a
    // single field, so a failure points at one condition. Ids 1 and 81 count as the same game in
    // both directions.
    const Case cases[] = {
        {"game 0", true, 4, false, false, 12, 0, false},
        {"store scene", false, 4, false, false, 12, 12, false},
        {"a game runs", true, 4, false, true, 12, 12, false},
        {"minimised", true, 4, true, false, 12, 12, false},
        {"loading stage", true, 2, false, false, 12, 12, false},
        {"the shown game", true, 4, false, false, 12, 12, true},
        {"81 asked, 1 shown", true, 4, false, false, 1, 81, true},
        {"1 asked, 81 shown", true, 4, false, false, 81, 1, true},
        {"another game", true, 4, false, false, 12, 13, false},
    };
    // The models keep their values from row to row, so each row sets the scene, stage, last game,
    // run state and window state again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        parts->central->game = c.game;
        games->setGamePageStage(c.stage);
        repository->setLastGameId(c.lastGame);
        // Status 0 counts as running and 2 does not. Game 40 is neither asked for nor shown in
        // these rows, so the test shows that a different game's run also stops the video.
        ipc->updateGameStatus(40, c.running ? 0 : 2);
        if (c.minimized)
            main->showMinimized();
        else
            main->showNormal();
        // The window state changes through events, so the question may be asked only once the
        // window reports the state of the row.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMinimized() == c.minimized; }));
        EXPECT_EQ(main->canPlayBackgroundVideo(c.asked), c.video);
    }
    main->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isMinimized(); }));
    games->setGamePageStage(4);
    LogCapture log;
    parts->central->game = false;
    // Type 0 is visible in the store scene and type 1 in the game scene, never both. Another
    // number is answered with false and a log line.
    EXPECT_TRUE(main->isWebVisible(0));
    EXPECT_FALSE(main->isWebVisible(1));
    parts->central->game = true;
    EXPECT_FALSE(main->isWebVisible(0));
    EXPECT_TRUE(main->isWebVisible(1));
    EXPECT_FALSE(main->isWebVisible(2));
    EXPECT_TRUE(log.contains("isWebVisible webtype param unacceptable"));

    EXPECT_TRUE(main->downloadToolApp(5));
    EXPECT_FALSE(main->downloadToolApp(6));
    // Both ids reached the view model, so the refusal of 6 is the view model's answer passed on
    // and not a filter in the window.
    EXPECT_EQ(parts->viewModel->asked, (QList<int>{5, 6}));
    EXPECT_TRUE(log.contains("[td] will download tool app, tool app id: 6"));
}

// Drives the size signal by hand and the exit through the delegate, then reads what the repository
// holds after each.
TEST_F(MainWindowTest, AUserResizeIsStoredOnlyWithinTheScreenAndExitStoresBothSizes)
{
    MainWindow *main = makeWindow();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QSize available = main->screen()->availableSize();
    // A known starting value, so that "not stored" can be told from "stored".
    repository->setWindowSizeChanged(QSize(1300, 760));

    // Only the width is too large, by 10 pixels, and that is enough to refuse the size.
    emit main->sigSizeChanging(available + QSize(10, 0));
    // Waits for the pool before reading; without this an unchanged value could merely mean that
    // the write had not happened yet.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(repository->windowSizeChanged(), QSize(1300, 760)) << "larger than the screen";

    const QSize fitting = available - QSize(10, 10);
    emit main->sigSizeChanging(fitting);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(repository->windowSizeChanged(), fitting);

    // The offscreen screen is smaller than the window's minimum: exit stores the size limited
    // to the screen.
    QPointer<QWidget> push = parts->pushDialog;
    ASSERT_NE(push, nullptr);
    parts->delegate->prepareForExit();
    // boundedTo takes the smaller value for width and height separately, so a window larger than
    // the screen is stored at the screen's size in the dimension that is too large.
    const QSize stored = main->size().boundedTo(available);
    EXPECT_EQ(repository->windowDefaultSize(), stored);
    EXPECT_EQ(repository->windowSizeChanged(), stored);
    EXPECT_EQ(main->pushDialog(), nullptr);
    // An object released with deleteLater goes away only when its DeferredDelete event is
    // delivered. No event loop runs here, so the event is sent by hand before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(push, nullptr) << "the push pop-up is released";

    // Differs from what the first exit stored, so the last check can tell that the second exit
    // left the default size alone.
    repository->setWindowDefaultSize(QSize(1400, 800));
    // The offscreen screen is smaller than the minimum, which would undo the maximising.
    main->setMinimumSize(400, 300);
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMaximized(); }));
    parts->delegate->prepareForExit();
    EXPECT_EQ(repository->windowDefaultSize(), QSize(1400, 800)) << "a maximised size is not kept";
}

TEST_F(MainWindowTest, OnAScreenBelowTheMinimumTheWindowKeepsItsMinimumAtTheCorner)
{
    MainWindow *main = makeWindow();
    const QRect available = main->screen()->availableGeometry();
    // The rest of the test means something only on a screen narrower than the minimum, so it stops
    // here if the platform plugin offers a larger one.
    ASSERT_LT(available.width(), 1299) << "the offscreen screen is the small one";
    // Moves the window away first, so that its arrival in the corner is the work of
    // restoreAndActivate.
    main->move(300, 200);
    main->restoreAndActivate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->pos() == available.topLeft(); }));
    EXPECT_GE(main->width(), 1299);
    EXPECT_GE(main->height(), 751);
}

// Follows one panel through its stages in sequence: shown at once, folded, expanded with
// animation, then left alone while maximised and for another game. Each step starts from the state
// the one before it left.
TEST_F(MainWindowTest, TheLogoPanelSlidesForGame37Only)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Game id and flag are set before the window is made, so the panel starts hidden under the
    // conditions in which it may later slide.
    repository->setLastGameId(37);
    games->setHideMoreGames(true);
    MainWindow *main = makeWindow();
    QWidget *panel = main->logoPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());
    MainWindowViewModelDelegate *delegate = parts->delegate;

    // First sight: shown at once at its full size, no animation.
    games->setGamePageStage(4);
    delegate->animate(true);
    EXPECT_TRUE(main->isLogoPanelShown());
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 468, 192));
    EXPECT_TRUE(main->isAnimationIdle());
    EXPECT_TRUE(main->shownFlag());
    EXPECT_TRUE(saveShot(main, QStringLiteral("main-window-logo-panel-expanded")));

    {
        // The repeated expand is expected to do nothing but warn, and the warning is announced
        // here so that it is taken as expected.
        QTest::ignoreMessage(QtWarningMsg, "MainWindow: already expand.");
        delegate->animate(true);
    }
    // Another stage folds through the animation; idle is false while it runs.
    games->setGamePageStage(3);
    delegate->animate(false);
    // Not idle directly after the call, so the fold has started but not finished. During this time
    // the mask rules above give no mask.
    EXPECT_FALSE(main->isAnimationIdle());
    EXPECT_FALSE(panel->isHidden()) << "shown while it folds";
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isAnimationIdle(); }, kWait));
    // The panel is hidden at the end of the animation and not at its start, as the check before
    // the wait shows.
    EXPECT_TRUE(panel->isHidden());

    // Loading goes on with its log line and expands animated.
    games->setGamePageStage(2);
    LogCapture log;
    delegate->animate(true);
    EXPECT_TRUE(log.contains("animate: loading now."));
    EXPECT_FALSE(main->isAnimationIdle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isAnimationIdle(); }, kWait));
    // The animated way must end at the same rectangle as the immediate one.
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 468, 192));

    // Maximised: ignored. (The offscreen screen is smaller than the minimum, which would undo
    // the maximising.)
    main->setMinimumSize(400, 300);
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMaximized(); }));
    // Asks for a fold that would work in a normal window, so the panel staying shown proves that
    // the maximised state is what stops it.
    delegate->animate(false);
    EXPECT_TRUE(main->isLogoPanelShown());
    delegate->setRolledUp(true);
    EXPECT_FALSE(main->shownFlag()) << "a roll-up while maximised leaves the flag false";

    // Another game: nothing.
    main->showNormal();
    // The window must have left the maximised state first; otherwise that rule would ignore the
    // call and the check of the game id would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isMaximized(); }));
    repository->setLastGameId(12);
    delegate->animate(false);
    EXPECT_TRUE(main->isLogoPanelShown());
}

TEST_F(MainWindowTest, AChangedTitleIsSetBack)
{
    MainWindow *main = makeWindow();
    LogCapture log;
    // The title is put back before this call returns, so the next line reads it without a wait.
    // The log line carries the refused title and not the restored one.
    main->setWindowTitle(QStringLiteral("Other"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZorvaGames"));
    EXPECT_TRUE(log.contains("MainWindow: window title changed to Other"));
}

} // namespace
