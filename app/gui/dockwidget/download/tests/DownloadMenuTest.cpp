// The download menu and its list over the real install and library models: which status
// signals add and remove entries, the all-paused flag, the heights and the scroll bar, and how
// the menu hides.
#include "AppRegularModel.h"
#include "ControlStyle.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "KivDownloadMenu.h"
#include "KivMenuDownload.h"
#include "KivMenuDownloadItem.h"
#include "KivProgressBar.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MenuTest.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "SaveShot.h"
#include "svgbutton/TitleDockButtons.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTest>

namespace {

// Each case drives the menu by emitting the models' own signals, so no download has to run. The
// models are fetched when the fixture object is built, before SetUp, while the menu is made in
// SetUp and is new for every case.
class DownloadMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it signs the player in, loads the library records the entries are
        // built from and shows the main window that the menu is given.
        MenuTest::SetUp();
        menu = std::make_unique<KivDownloadMenu>(getMainWindow());
    }

    void TearDown() override
    {
        // Destroyed before the base teardown, so the events that its settle() calls deliver find
        // no menu any more. Left to the member's destructor, the menu would go only after them.
        menu.reset();
        MenuTest::TearDown();
    }

    KivMenuDownload *list() const { return menu->list(); }

    // Waits for the list's next count signal; false after 5 s.
    bool nextCount(QSignalSpy &counts)
    {
        // wait() returns true only for a signal that arrives after the call. Call it right after
        // the emit that starts a timer, with no event loop run in between.
        return counts.wait(5000);
    }

    const std::shared_ptr<GameRegularModel> regular = ModelProvider::getModel<GameRegularModel>();
    const std::shared_ptr<AppRegularModel> apps = ModelProvider::getModel<AppRegularModel>();
    const std::shared_ptr<GameStateModel> state = ModelProvider::getModel<GameStateModel>();
    const std::shared_ptr<MyGamesModel> games = ModelProvider::getModel<MyGamesModel>();
    std::unique_ptr<KivDownloadMenu> menu;
};

} // namespace

TEST_F(DownloadMenuTest, AStartAddsOneEntryBelowTheOthersAndCompletionRemovesItAfterASecond)
{
    QSignalSpy status(menu.get(), &KivDownloadMenu::sigMenuStatus);
    QSignalSpy counts(list(), &KivMenuDownload::sigDownloadStatusUpdate);
    EXPECT_TRUE(menu->isEmpty());
    // Status 1 is a start. Three starts for two ids leave two entries, because an id already in
    // the map is not added again.
    emit regular->sigUpdateStatus(42, 1);
    emit regular->sigUpdateStatus(42, 1);
    emit apps->sigUpdateStatus(208, 1);
    ASSERT_NE(list()->item(42), nullptr);
    EXPECT_EQ(list()->item(42)->nameLabel()->text(), games->getDownloadItemInfo(42).name);
    ASSERT_NE(list()->item(208), nullptr);
    EXPECT_TRUE(list()->item(208)->isToolApp());
    EXPECT_EQ(list()->loadingCount(), 2) << "a second start of 42 adds nothing";
    // The layout is reached through the entry's parent, so the indexes checked below are the
    // positions inside the scrolled list.
    QLayout *entries = list()->item(42)->parentWidget()->layout();
    EXPECT_EQ(entries->indexOf(list()->item(42)), 0);
    EXPECT_EQ(entries->indexOf(list()->item(208)), 1) << "new entries go below";
    // One status signal per added entry and none for the repeated start. Its argument is the empty
    // flag: false here, true again once the last entry has gone.
    EXPECT_EQ(status.count(), 2);
    EXPECT_FALSE(status.last().at(0).toBool());
    EXPECT_FALSE(menu->isEmpty());
    EXPECT_EQ(menu->pages()->currentIndex(), 1);

    // Completion: out of the map at once, out of the layout when the timer fires; a new start
    // meanwhile gets an entry beside the leaving one.
    counts.clear();
    // Status 11 is the completion. item() looks in the map and loadingCount() counts what is still
    // in the layout, so the two disagree until the timer fires: the count goes 2 (leaving 42,
    // 208), 3 with the new 42, then 2.
    emit regular->sigUpdateStatus(42, 11);
    EXPECT_EQ(list()->item(42), nullptr);
    EXPECT_EQ(list()->loadingCount(), 2);
    EXPECT_TRUE(counts.isEmpty());
    emit regular->sigUpdateStatus(42, 1);
    EXPECT_EQ(list()->loadingCount(), 3);
    KivMenuDownloadItem *second = list()->item(42);
    ASSERT_NE(second, nullptr);
    // Emptied again after the start, so the wait and last() below see the signal of the completion
    // timer and nothing older.
    counts.clear();
    ASSERT_TRUE(nextCount(counts));
    EXPECT_EQ(counts.last().at(0).toInt(), 2);
    EXPECT_EQ(list()->item(42), second) << "the new entry stays";

    // Cancel and uninstall leave at once; an error after a second.
    counts.clear();
    // Status 12 is the cancel. Even a timer of 0 ms needs a pass of the event loop, so the count
    // is still 2 right after the emit and drops to 1 inside the wait.
    emit regular->sigUpdateStatus(42, 12);
    EXPECT_EQ(list()->loadingCount(), 2) << "the timer of 0 ms has not fired yet";
    ASSERT_TRUE(nextCount(counts));
    EXPECT_EQ(list()->loadingCount(), 1);
    emit regular->sigUpdateStatus(60, 1);
    counts.clear();
    emit state->sigUpdateStatus(60, 13);
    ASSERT_TRUE(nextCount(counts));
    EXPECT_EQ(list()->item(60), nullptr);
    counts.clear();
    // The id is the second argument. With 42 and 60 gone, 208 is the last entry: it leaves the map
    // at once, and when its timer fires the count sent is 0 and the menu turns back to page 0, the
    // empty page.
    emit state->sigError(32, 208, 0);
    EXPECT_EQ(list()->item(208), nullptr);
    ASSERT_TRUE(nextCount(counts));
    EXPECT_EQ(counts.last().at(0).toInt(), 0);
    EXPECT_TRUE(menu->isEmpty());
    EXPECT_TRUE(status.last().at(0).toBool());
    EXPECT_EQ(menu->pages()->currentIndex(), 0);
    EXPECT_EQ(menu->height(), 392);
}

TEST_F(DownloadMenuTest, TheEmulatorAndTheLaunchersToolsNeverGetEntriesButTheEmulatorLeavesOnUninstall)
{
    QSignalSpy counts(list(), &KivMenuDownload::sigDownloadStatusUpdate);
    // A start and a cancel from one model and a completion from the other are all ignored for
    // these ids, so not even a count signal goes out.
    for (int id : {36, 37, 49, 101}) {
        SCOPED_TRACE(id);
        emit regular->sigUpdateStatus(id, 1);
        emit regular->sigUpdateStatus(id, 12);
        emit state->sigUpdateStatus(id, 11);
    }
    EXPECT_EQ(list()->loadingCount(), 0);
    EXPECT_TRUE(counts.isEmpty());
    for (int id : {36, 37, 49})
        emit state->sigUpdateStatus(id, 13);
    EXPECT_TRUE(counts.isEmpty());
    // 101 is the one id of the four whose status 13 gets through to the list. As no entry has to
    // leave, the count is sent during the emit, which is why no wait is needed here.
    emit state->sigUpdateStatus(101, 13);
    EXPECT_EQ(counts.count(), 1) << "13 removes 101 (nothing listed: the count is sent)";
}

TEST_F(DownloadMenuTest, AnUnknownIdGetsNoEntryAndNoSignal)
{
    QSignalSpy counts(list(), &KivMenuDownload::sigDownloadStatusUpdate);
    // Must exist before the emit, since the message is written while the signal is being handled.
    LogCapture log;
    emit regular->sigUpdateStatus(987654, 1);
    EXPECT_EQ(list()->loadingCount(), 0);
    EXPECT_TRUE(counts.isEmpty());
    EXPECT_TRUE(log.contains("[td] no app id found in download info 987654")) << log.text();
}

TEST_F(DownloadMenuTest, TheAllPausedFlagFollowsTheEntries)
{
    // The flag is sent through the library model, so the spy sits there and not on the menu. True
    // means that every listed download is paused.
    QSignalSpy paused(games.get(), &MyGamesModel::sigSyncPauseStatus);
    emit regular->sigUpdateStatus(42, 1);
    ASSERT_EQ(paused.count(), 1);
    EXPECT_FALSE(paused.last().at(0).toBool()) << "adding clears it";

    // A pause is status 4 on both models, the regular one first; the resume of 42 below sends 7 in
    // the same order.
    const auto pause = [&](int id) {
        emit regular->sigUpdateStatus(id, 4);
        emit state->sigUpdateStatus(id, 4);
    };
    pause(42);
    EXPECT_TRUE(paused.last().at(0).toBool()) << "the only download paused";
    emit regular->sigUpdateStatus(60, 1);
    pause(60);
    EXPECT_TRUE(paused.last().at(0).toBool());
    emit regular->sigUpdateStatus(42, 7);
    emit state->sigUpdateStatus(42, 7);
    EXPECT_FALSE(paused.last().at(0).toBool());
    // 60 is paused already. Repeating it shows that the flag is worked out from all entries and
    // not copied from the latest status: 42 is running, so it stays false.
    pause(60);
    EXPECT_FALSE(paused.last().at(0).toBool()) << "42 runs again";
}

TEST_F(DownloadMenuTest, TheHeightGrowsWithTheEntriesUpToTheScreenWhereTheScrollBarTakesOver)
{
    const int available = getMainWindow()->screen()->availableGeometry().height();
    // Each id needs a library or tool record, because an unknown one gets no entry; the count
    // check in the loop stops the case at the first id without one.
    const QList<int> ids = {42, 60, 69, 12, 201, 203, 204, 205, 206, 207};
    QScrollBar *bar = list()->scrollArea()->verticalScrollBar();
    for (int n = 1; n <= ids.size(); ++n) {
        SCOPED_TRACE(n);
        emit regular->sigUpdateStatus(ids.at(n - 1), 1);
        ASSERT_EQ(list()->loadingCount(), n);
        // 140 px per entry and 160 px for the rest: 300 for one entry, 720 for four, 860 for five.
        // With 1040 px available, six entries (1000) still fit and seven (1140) are cut to 1040.
        const int designed = 140 * n + 160;
        EXPECT_EQ(menu->height(), std::min(designed, available));
        // From the fifth entry the bar is on even where the screen has room. Below that it comes
        // on only when the screen is too low, as with four entries (720) on 700 px.
        const bool scrolls = n >= 5 || designed > available;
        EXPECT_EQ(bar->isEnabled(), scrolls);
        EXPECT_EQ(list()->scrollArea()->verticalScrollBarPolicy(),
                  scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    EXPECT_LE(menu->height(), available) << "ten entries (1560 px) stay on the screen";

    // Reachable: the last entry scrolls into view.
    menu->popupAt(getMainWindow()->mapToGlobal(QPoint(400, 60)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    KivMenuDownloadItem *last = list()->item(207);
    list()->scrollArea()->ensureWidgetVisible(last);
    // The entry's rectangle in viewport coordinates. contains() asks for the whole entry, so one
    // that is cut at an edge fails.
    const QRect shown(last->mapTo(list()->scrollArea()->viewport(), QPoint()), last->size());
    EXPECT_TRUE(list()->scrollArea()->viewport()->rect().contains(shown));
    EXPECT_LE(menu->geometry().bottom(), menu->screen()->geometry().bottom());
}

TEST_F(DownloadMenuTest, TheMenuStaysWhereItOpenedAndHidesWhenAnotherWindowIsActivated)
{
    const QPoint at = getMainWindow()->mapToGlobal(QPoint(300, 60));
    menu->popupAt(at);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    // Read after the window is exposed, so that a move made by the window system while showing it
    // is not taken for a drag.
    const QPoint placed = menu->pos();
    const QPoint title = menu->titleBar()->mapTo(menu.get(), QPoint(40, 20));
    QTest::mousePress(menu.get(), Qt::LeftButton, {}, title);
    // QTest::mouseMove takes no button, so the move with the left button held, which a drag needs,
    // is built by hand.
    QMouseEvent move(QEvent::MouseMove, title + QPoint(120, 80), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &move);
    QTest::mouseRelease(menu.get(), Qt::LeftButton, {}, title + QPoint(120, 80));
    EXPECT_EQ(menu->pos(), placed) << "not draggable";

    QSignalSpy hidden(menu.get(), &KivDownloadMenu::sigHide);
    QApplication::setActiveWindow(menu.get());
    // Activation is asynchronous. The menu has to be the active window first, or activating the
    // main window would take nothing away from it and no hide would follow.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == menu.get(); }));
    QApplication::setActiveWindow(getMainWindow());
    ASSERT_TRUE(waitUntil([&] { return !hidden.isEmpty(); }));
    EXPECT_FALSE(menu->isVisible());

    // The library's request hides it the same way; a click outside only hides.
    menu->popupAt(at);
    // Cleared after reopening, so the single sigHide counted below belongs to the library's
    // request.
    hidden.clear();
    emit games->sigHideDownloadMenu();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(hidden.count(), 1);
}

TEST_F(DownloadMenuTest, PicturesOfTheEmptyMenuAndOfEntriesInEachState)
{
    menu->popupAt(getMainWindow()->mapToGlobal(QPoint(300, 60)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    EXPECT_TRUE(saveShot(menu.get(), QStringLiteral("download_menu_empty")));

    for (int id : {42, 60, 69, 12})
        emit regular->sigUpdateStatus(id, 1);
    emit state->sigDownloadProgress(42, "37%", "1.2 GB", "3.3 GB", "12.4 MB/s", "");
    emit state->sigDownloadProgress(60, "64%", "640 MB", "1.0 GB", "8.0 MB/s", "");
    emit regular->sigUpdateStatus(60, 4);
    // Called on the entry itself: sigError would take 69 out of the map at once, and item(69)
    // below would be null.
    list()->item(69)->showError(2); // the entry of a failed download, before it leaves
    emit state->sigDownloadVerifyProgress(12, 42.5f);
    menu->popupAt(getMainWindow()->mapToGlobal(QPoint(300, 60)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    EXPECT_EQ(list()->item(69)->statusLabel()->text(), kivTr("downloader-download-timeout"));
    for (int id : {42, 60, 69, 12}) {
        KivMenuDownloadItem *entry = list()->item(id);
        EXPECT_EQ(entry->size(), QSize(463, 134)) << id;
        // The two widgets may sit in different parents, so both points go through global
        // coordinates into the entry's. An icon with its top at y = 20 asks for a bar at 84 or
        // lower.
        EXPECT_GE(entry->mapFromGlobal(entry->progressBar()->mapToGlobal(QPoint())).y(),
                  entry->mapFromGlobal(entry->iconButton()->mapToGlobal(QPoint(0, 64))).y())
            << id << " the bar under the icon";
        // Uses the size the text asks for and not the size the label was given; a squeezed label
        // would otherwise pass although its text is cut.
        const QRect speed(entry->downloadSpeedLabel()->mapTo(entry, QPoint()),
                          entry->downloadSpeedLabel()->sizeHint());
        EXPECT_TRUE(entry->rect().contains(speed)) << id << " speed row cut";
        EXPECT_GE(entry->downloadSpeedLabel()->height(),
                  entry->downloadSpeedLabel()->sizeHint().height())
            << id;
        EXPECT_GE(entry->statusLabel()->y(), entry->nameLabel()->geometry().bottom()) << id;
    }
    EXPECT_TRUE(saveShot(menu.get(), QStringLiteral("download_menu_downloading_paused_failed")));
    // Four entries need 720 px. On a screen with that height 12 is in view already; on a lower one
    // this scrolls to it.
    list()->scrollArea()->ensureWidgetVisible(list()->item(12));
    EXPECT_TRUE(saveShot(menu.get(), QStringLiteral("download_menu_scrolled_to_verifying")));
}

TEST_F(DownloadMenuTest, EveryPictureTheMenusNameExistsAndDecodes)
{
    for (const char *path : {":/svg/svg/download/ic_inbox-archive.svg",
                             ":/svg/svg/download/ic_download_tips.svg",
                             ":/svg/svg/download/ic_disk_tips.svg",
                             ":/svg/svg/download/download_button_download.svg",
                             ":/svg/svg/download/download_button_pause.svg",
                             ":/svg/svg/download/download_button_finished.svg",
                             ":/svg/svg/general/fail.svg"}) {
        SCOPED_TRACE(path);
        // isValid() is false for a missing resource as well as for one that does not parse, so one
        // check covers both, and the trace names the path.
        EXPECT_TRUE(QSvgRenderer(QString::fromLatin1(path)).isValid());
    }
}
