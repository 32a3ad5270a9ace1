// The notifications menu over the real notification model and the local server: what opening
// does, the interactive page and its failure page, marking read, and the model's requests.
#include "ControlStyle.h"
#include "CefViewWidget.h"
#include "KivMessageDigest.h"
#include "KivMessageInteractiveWidget.h"
#include "KivNotificationsMenu.h"
#include "KivNotificationsWidget.h"
#include "MainWindow.h"
#include "MenuTest.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyNotifications.h"
#include "NotificationsModel.h"
#include "SaveShot.h"
#include "svgbutton/TitleDockButtons.h"
#include "UserSessionModel.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

namespace {

// Building the menu already loads the interactive page, so the fixture waits for that request
// before the case starts. Cases then emit model signals or click the menu's buttons and read the
// effect from the menu, from signal spies and from the server's request log.
class NotificationsMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        menu = std::make_unique<KivNotificationsMenu>(getMainWindow());
        // The first load of the interactive page, made at construction.
        ASSERT_TRUE(waitUntil([&] { return !server->requestsTo(kInteractive).isEmpty(); }));
    }

    void TearDown() override
    {
        // As in the download fixture, the menu goes before the base teardown delivers the
        // remaining events.
        menu.reset();
        MenuTest::TearDown();
    }

    KivFailedWidget *failedPage() const { return menu->interactivePage()->failedPage(); }

    // Waits until the page was asked `count` times and its view has answered the last load.
    bool loadsAnswered(QSignalSpy &ends, QSignalSpy &errors, int count)
    {
        // Requests are counted since the last server->clear(), signals since the spies were made.
        // Clear the log and make both spies before the load that is to be counted.
        return waitUntil([&] {
            return server->requestsTo(kInteractive).size() >= count
                   && ends.count() + errors.count() >= 1;
        });
    }

    // The unread status with `count` unread interactive messages, as the server gives it.
    bool loadUnread()
    {
        // Waiting for the reply matters: getUnreadCount() reads the model's local counters, which
        // this reply fills.
        bool answered = false;
        notifications->getUnreadRequest([&](ModelResult, auto) { answered = true; });
        return waitUntil([&] { return answered; });
    }

    const std::shared_ptr<NotificationsModel> notifications =
        ModelProvider::getModel<NotificationsModel>();
    const std::shared_ptr<MiscModel> misc = ModelProvider::getModel<MiscModel>();
    std::unique_ptr<KivNotificationsMenu> menu;
};

} // namespace

TEST_F(NotificationsMenuTest, OpeningReloadsTheInteractivePageAndShowsThePlatformTab)
{
    ASSERT_TRUE(loadUnread());
    // 2 is the group of the interactive messages. A count above zero keeps the badge comparison
    // below from passing with nothing unread.
    const int unread = notifications->getUnreadCount(2);
    ASSERT_GT(unread, 0) << "the server's message box has unread interactive messages";
    server->clear();
    QSignalSpy ends(menu->interactivePage()->webView(), &QCefView::loadEnd);
    QSignalSpy errors(menu->interactivePage()->webView(), &QCefView::loadError);
    menu->showMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->size(), QSize(740, 650));
    EXPECT_EQ(menu->interactiveTab()->unreadCount()->text().toInt(), unread);
    ASSERT_TRUE(loadsAnswered(ends, errors, 1));
    EXPECT_TRUE(errors.isEmpty());
    // Opening the menu alone marks nothing as read.
    EXPECT_TRUE(server->requestsTo(kMarkRead).isEmpty());

    // Opened again after the interactive tab: the platform tab shows, the page reloads.
    menu->interactiveTab()->click();
    EXPECT_EQ(menu->currentTab(), 1);
    EXPECT_EQ(menu->pages()->currentIndex(), 1);
    // Showing the interactive tab asks for the unread status. That request is waited for and
    // settled before the next count is taken.
    ASSERT_TRUE(waitUntil([&] { return !server->requestsTo(kUnread).isEmpty(); }));
    settle();
    // The log is not emptied this time, so the reload shows as a rise above this number.
    const int requests = server->requestsTo(kInteractive).size();
    menu->showMenu();
    EXPECT_EQ(menu->currentTab(), 0);
    EXPECT_EQ(menu->pages()->currentIndex(), 0);
    EXPECT_TRUE(menu->platformTab()->isChecked());
    EXPECT_FALSE(menu->interactiveTab()->isChecked());
    EXPECT_TRUE(waitUntil([&] { return server->requestsTo(kInteractive).size() > requests; }));
}

TEST_F(NotificationsMenuTest, AFailingInteractivePageShowsTheFailurePageAndRetryReloadsIt)
{
    // Set before showMenu(), whose reload is the load that has to fail; the one made at
    // construction was still answered normally.
    server->command({{"cmd", "web.interactive"}, {"failing", true}});
    QSignalSpy errors(menu->interactivePage()->webView(), &QCefView::loadError);
    menu->showMenu();
    menu->interactiveTab()->click();
    ASSERT_TRUE(errors.wait(30000));
    EXPECT_TRUE(failedPage()->isVisible());
    EXPECT_EQ(failedPage()->retryButton()->text(), kivTr("retry-connect"));
    EXPECT_TRUE(saveShot(menu.get(), QStringLiteral("notifications_menu_failed_page")));

    // The server answers again before the click, so the retry is the first load that can succeed.
    server->command({{"cmd", "web.interactive"}, {"failing", false}});
    QSignalSpy ends(menu->interactivePage()->webView(), &QCefView::loadEnd);
    const int requests = server->requestsTo(kInteractive).size();
    failedPage()->retryButton()->click();
    // The failure page goes at the click, before the reload has ended. The same check after
    // loadEnd shows that it does not come back.
    EXPECT_FALSE(failedPage()->isVisible());
    ASSERT_TRUE(ends.wait(30000));
    EXPECT_GT(server->requestsTo(kInteractive).size(), requests);
    EXPECT_FALSE(failedPage()->isVisible());
}

TEST_F(NotificationsMenuTest, LeavingTheInteractiveTabMarksNothingByGroupAndAsksTheUnreadStatus)
{
    ASSERT_TRUE(loadUnread());
    menu->showMenu();
    menu->interactiveTab()->click();
    ASSERT_TRUE(waitUntil([&] { return server->requestsTo(kUnread).size() >= 1; }));
    settle();
    // Emptied after the tab's own status request has settled, so the single request counted below
    // is the one made by leaving the tab.
    server->clear();
    QSignalSpy updates(notifications.get(), &NotificationsModel::sigUpdateNotification);
    const int before = notifications->getUnreadCount(2);

    menu->menuCloseButton()->click();
    EXPECT_FALSE(menu->isVisible());
    // Closing from the interactive tab lowers the local counter by one and stops at zero: 3
    // becomes 2, and 0 stays 0.
    EXPECT_EQ(notifications->getUnreadCount(2), std::max(0, before - 1));
    EXPECT_EQ(updates.count(), 1) << "at once, from the local counter";
    ASSERT_TRUE(waitUntil([&] { return updates.count() == 2; })) << "and on the status reply";
    EXPECT_EQ(server->requestsTo(kUnread).size(), 1);
    EXPECT_TRUE(server->requestsTo(kMarkRead).isEmpty()) << "no group number as a message id";

    // On the platform tab hiding only clears that badge.
    menu->showMenu();
    // showMenu() has gone back to the platform tab, so the hide below leaves from there. Its own
    // requests end before the log is emptied.
    settle();
    server->clear();
    menu->hideMenu();
    // Without this a late request could still be on its way, and the empty log would prove
    // nothing.
    settle();
    EXPECT_TRUE(server->requestsTo(kUnread).isEmpty());
}

TEST_F(NotificationsMenuTest, AMessageOpensInTheMessageCentreOnlineAndClosesTheMenuOffline)
{
    QSignalSpy jumps(notifications.get(), &NotificationsModel::sigJumpByDialog);
    QSignalSpy networkErrors(misc.get(), &MiscModel::sigNetworkError);
    menu->showMenu();
    emit notifications->sigGotoMessageDetail(42, "https://example.org/m/1");
    ASSERT_EQ(jumps.count(), 1);
    // The third argument carries the message group, the same 2 that getUnreadCount() takes.
    EXPECT_EQ(jumps.last().at(2).toInt(), 2);
    EXPECT_TRUE(menu->isVisible());

    // The value runs against the signal's name: 1 puts the menu in the offline state and 0 brings
    // it back online. Offline, the message makes no second jump; it reports one network error and
    // hides the menu.
    emit misc->sigWebNetworkOnline(1);
    emit notifications->sigGotoMessageDetail(42, "https://example.org/m/2");
    EXPECT_EQ(jumps.count(), 1);
    EXPECT_EQ(networkErrors.count(), 1);
    EXPECT_FALSE(menu->isVisible());
    // The menu is hidden by now, so staying hidden shows that the request to open it was refused.
    emit notifications->sigJumpToMessageCenter();
    EXPECT_FALSE(menu->isVisible()) << "the message centre does not open offline";

    emit misc->sigWebNetworkOnline(0);
    emit notifications->sigJumpToMessageCenter();
    EXPECT_TRUE(menu->isVisible()) << "the store's Messages button opens it";
}

TEST_F(NotificationsMenuTest, AnInteractivePagesDialogHidesTheMenuUntilItCloses)
{
    menu->showMenu();
    emit notifications->sigCloseDialog();
    EXPECT_TRUE(menu->isVisible());
    menu->hideMenu();
    // Hidden by hideMenu() and not by the page, so no flag is set and the closing dialog does not
    // bring the menu back.
    emit notifications->sigCloseDialog();
    EXPECT_FALSE(menu->isVisible()) << "only after the page asked";

    menu->showMenu();
    // Hides the menu and sets the flag that lets the next sigCloseDialog show it. That signal uses
    // the flag up, so after another hideMenu() a further one changes nothing.
    emit notifications->sigCloseMessageMenuDialogByInteractive();
    EXPECT_FALSE(menu->isVisible());
    emit notifications->sigCloseDialog();
    EXPECT_TRUE(menu->isVisible());
    menu->hideMenu();
    emit notifications->sigCloseDialog();
    EXPECT_FALSE(menu->isVisible()) << "the flag went with the first";
}

TEST_F(NotificationsMenuTest, ALoadedMessagePageClosesTheMenuRestoringAMinimisedWindowFirst)
{
    MainWindow *main = getMainWindow();
    menu->showMenu();
    main->showMinimized();
    // Minimising goes through the window system and may take effect later. Without the wait the
    // window might not be minimised yet, and the restore would go untested.
    ASSERT_TRUE(waitUntil([&] { return main->isMinimized(); }));
    emit notifications->sigCloseMessageMenuDialog();
    EXPECT_FALSE(main->isMinimized());
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(NotificationsMenuTest, TheMenuAsksNoUnreadStatusOfItsOwnAtASignIn)
{
    // The fixture signed in before the menu was built, so the menu did not see that sign-in; the
    // signal is sent again by hand.
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogin(false, false);
    settle();
    EXPECT_TRUE(server->requestsTo(kUnread).isEmpty())
        << "the title dock's view model asks once per sign-in";
}

TEST_F(NotificationsMenuTest, PicturesOfBothTabs)
{
    ASSERT_TRUE(loadUnread());
    // The list fills from the model's first page, as the title dock's refresh asks for it.
    MyNotifications::requestDefaultNotificationList({});
    QSignalSpy ends(menu->interactivePage()->webView(), &QCefView::loadEnd);
    menu->showMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    // The digests are built from the list reply, so the first one to appear shows that the
    // platform page has something to draw.
    ASSERT_TRUE(waitUntil(
        [&] { return !menu->platformPage()->findChildren<KivMessageDigest *>().isEmpty(); }));
    settle();
    EXPECT_TRUE(saveShot(menu.get(), QStringLiteral("notifications_menu_platform")));
    menu->interactiveTab()->click();
    // The load may have ended during the waits above, and wait() sees only later signals, so the
    // count is looked at first.
    ASSERT_TRUE(ends.count() > 0 || ends.wait(30000));
    // The web engine paints its first frame some time after the load: wait for the page's text.
    CefViewWidget *view = menu->interactivePage()->webView();
    // The page's text is lighter than its background, so a grey value above 160 means that text is
    // drawn: white gives 255 and passes, a dark frame without text does not. Looking at every
    // second row and column reads about a quarter of the pixels at each try.
    ASSERT_TRUE(waitUntil([&] {
        const QImage picture = view->grab().toImage();
        for (int y = 0; y < picture.height(); y += 2) {
            for (int x = 0; x < picture.width(); x += 2) {
                if (qGray(picture.pixel(x, y)) > 160)
                    return true;
            }
        }
        return false;
    }));
    EXPECT_TRUE(saveShot(menu.get(), QStringLiteral("notifications_menu_interactive")));
}
